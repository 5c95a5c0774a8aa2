#pragma once
// Texts compared in upper case, as the monitor's filters and searches and the
// user-defined reports compare them: ASCII letters directly, any other text
// through Unicode case mapping.
#include <string>
#include <string_view>

std::string UpperText(std::string_view str);

// True when the upper-cased strText contains strUpperValue, which the caller
// has upper-cased once with UpperText.
bool ContainsUpper(std::string_view strText, std::string_view strUpperValue);
