// Text made safe for HTML: the pages the service exports and the pages the
// viewer builds escape every value they insert.
#pragma once

#include <string>
#include <string_view>

// Text made safe for HTML element content and attribute values: "&", "<",
// ">", '"' and "'" become character references.
std::string HtmlEscape(std::string_view str);
void AppendHtmlEscaped(std::string& strOut, std::string_view str);
