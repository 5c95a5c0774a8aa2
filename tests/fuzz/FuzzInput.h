// How a fuzz input is read: the first byte chooses the data file's name
// (its low three bits) and whether the bytes are read from memory or streamed
// from a file (bit 3); the rest is the archive. Targets that take several
// texts read them one after another, each ended by a zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline const char* const g_apszFuzzFileNames[] = {"Zandrel.db",  "Zandrel.log", "Zandrel.eml", "Zandrel.sdl",
                                                  "Zandrel.dsm", "Zandrel.stf", "Zandrel.hps", "Zandrel.db.log"};
inline constexpr uint8_t g_nFuzzStreamBit = 8;

// The next text of the input up to a zero byte (or the end), taken off it.
inline std::string NextFuzzText(std::string_view& strInput)
{
    const size_t nZero = strInput.find('\0');
    std::string strText(strInput.substr(0, nZero));
    strInput.remove_prefix(nZero == std::string_view::npos ? strInput.size() : nZero + 1);
    return strText;
}
