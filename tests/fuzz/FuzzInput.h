// How a fuzz input is read: the first byte chooses the data file's name
// (its low three bits) and whether the bytes are read from memory or streamed
// from a file (bit 3); the rest is the archive.
#pragma once

#include <cstddef>
#include <cstdint>

inline const char* const g_apszFuzzFileNames[] = {"Zandrel.db",  "Zandrel.log", "Zandrel.eml", "Zandrel.sdl",
                                                  "Zandrel.dsm", "Zandrel.stf", "Zandrel.hps", "Zandrel.db.log"};
inline constexpr uint8_t g_nFuzzStreamBit = 8;
