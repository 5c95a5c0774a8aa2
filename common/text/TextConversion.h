// Conversion of the UTF-16 texts that archives may carry.
#pragma once

#include <cstddef>
#include <string>

// nChars UTF-16LE code units at p as UTF-8; an unpaired surrogate becomes
// U+FFFD.
std::string Utf16LeToUtf8(const unsigned char* p, size_t nChars);
