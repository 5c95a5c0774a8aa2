#pragma once
// Base64 (RFC 4648, standard alphabet) as the mail session's logins use it.
#include <string>
#include <string_view>

// The bytes encoded with "=" padding and no line breaks.
std::string EncodeBase64(std::string_view strData);

// Decodes up to the first "=", the first character outside the alphabet, or
// the end: each full group of four gives three bytes, a last group of two or
// three characters one or two bytes (a lone last character gives none).
std::string DecodeBase64(std::string_view strText);

// Letters, digits, "+" and "/".
bool IsBase64Char(char c);
