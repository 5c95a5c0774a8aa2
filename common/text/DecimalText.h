// Decimal texts of the data files (times "%ld", counts, percentages), read
// and written without the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads the text as the C library's atol does: leading blanks, an optional
// sign, then digits up to the first other character. A text without digits
// (an empty one included) reads as 0; a number beyond the 64-bit range reads
// as the nearest limit.
int64_t ReadDecimal(std::string_view str);

// Reads the text as the C library's atof does, without the locale: leading
// blanks, an optional sign, then the longest number. A text without one
// reads as 0; a number beyond the range reads as infinity with its sign, one
// too small to show as 0 (with its sign) or the nearest tiny value.
double ReadNumber(std::string_view str);

// "%ld" of n.
std::string FormatDecimal(int64_t n);

// "%g" of d, as the C locale writes it.
std::string FormatGeneral(double d);

// "%.Nf" of d with N = nDecimals.
std::string FormatFixed(double d, int nDecimals);
