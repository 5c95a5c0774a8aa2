#pragma once
// Which value of an agent is a device key.
#include <string>
#include <string_view>

// The device key that an agent's address value gives: the value (as the
// query object gives a MAC column, hexadecimal digits) in upper case when it
// is a 6-byte address other than all zeros, 12 hexadecimal digits; empty
// for anything else (a longer or shorter value, text, no value).
std::string DeviceKeyOf(std::string_view strValue);
