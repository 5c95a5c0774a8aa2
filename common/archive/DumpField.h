// One "name = value" line of an object's dump: texts quoted, with control
// characters, quotes and backslashes escaped so every value stays on its line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

void DumpField(std::ostream& out, const char* pszName, std::string_view str);
void DumpField(std::ostream& out, const char* pszName, int32_t n);

// Text in double quotes with the escapes above.
std::string QuoteText(std::string_view str);
