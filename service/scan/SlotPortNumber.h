#pragma once
// The port number of a row of the slot-and-port chassis' tables (the vendor
// forwarding table, the port VLAN table): slot * 1024 + port, of the two
// values read as atol reads them. The values are the agent's: a number
// beyond the 64-bit range, which no integer of an agent holds, names no port.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/text/DecimalText.h"

inline std::optional<std::string> SlotPortNumber(std::string_view strSlot, std::string_view strPort)
{
    int64_t n = 0;
    if (__builtin_mul_overflow(ReadDecimal(strSlot), int64_t {1024}, &n)
        || __builtin_add_overflow(n, ReadDecimal(strPort), &n))
        return std::nullopt;
    return FormatDecimal(n);
}
