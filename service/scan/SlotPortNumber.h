#pragma once
// The port number of a row of the slot-and-port chassis' tables (the vendor
// forwarding table, the port VLAN table): slot * 1024 + port, of the two
// values read as atol reads them. The values are the agent's: a number
// beyond the 64-bit range, which no integer of an agent holds, names no port.
// The sum is worked out wide, so that a product past the range brought back
// into it by a negative port still names its port.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "common/text/DecimalText.h"

inline std::optional<std::string> SlotPortNumber(std::string_view strSlot, std::string_view strPort)
{
    const __int128 n = static_cast<__int128>(ReadDecimal(strSlot)) * 1024 + ReadDecimal(strPort);
    if (n < std::numeric_limits<int64_t>::min() || n > std::numeric_limits<int64_t>::max())
        return std::nullopt;
    return FormatDecimal(static_cast<int64_t>(n));
}
