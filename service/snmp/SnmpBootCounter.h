#pragma once
// The SNMPv3 engine's boot counter file "snmpv3_boot_counter": comment lines
// beginning with "#", then one line per engine with the engine identifier in
// hexadecimal, a blank and the counter.
#include <cstdint>
#include <string>
#include <string_view>

// Reads the counter of the engine (bytes strEngineId) from the file at path,
// adds 1 and writes the file back atomically, keeping its other lines; a
// missing file (or an engine not listed) counts as 0 and is created with a
// comment header. The file is never opened through a symbolic link.
// Returns true with nBoots set, or false with strError saying why (a line of
// the engine without a valid counter, a file that cannot be read or written).
bool RaiseBootCounter(const std::string& path, std::string_view strEngineId, uint32_t& nBoots, std::string& strError);
