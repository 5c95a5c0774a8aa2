// Text made safe for HTML and for the scripts of a page: the pages the service exports and the pages the
// viewer builds escape every value they insert.
#pragma once

#include <string>
#include <string_view>

// Text made safe for HTML element content and attribute values: "&", "<",
// ">", '"' and "'" become character references.
std::string HtmlEscape(std::string_view str);
void AppendHtmlEscaped(std::string& strOut, std::string_view str);

// Text as a single-quoted script string literal, quotes included. The
// backslash, both quotes, "<", ">", "&", control characters and the two
// Unicode line separators are written as escapes, as JSON writes them, so
// the literal can neither end the string nor the script element.
void AppendScriptString(std::string& strOut, std::string_view str);
