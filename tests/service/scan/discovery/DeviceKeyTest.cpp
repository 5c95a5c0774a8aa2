// Which values of an agent are a device key: a 6-byte address only.
#include "service/scan/discovery/DeviceKey.h"

#include <gtest/gtest.h>

TEST(DeviceKey, OnlyASixByteAddressIsAKey)
{
    const struct {
        const char* pszValue;
        const char* pszKey;
    } cases[] = {
        {"0016E3000100", "0016E3000100"},
        {"0016e3abcdef", "0016E3ABCDEF"},
        {"000000000000", ""},      // no address
        {"6261636B73746570", ""},  // eight bytes: the text "backstep"
        {"0016E30001", ""},        // five bytes
        {"0016E300010", ""},       // an odd digit
        {"0016E300010G", ""},      // not hexadecimal
        {"backst", ""},            // six printable bytes, as text
        {"00:16:E3:00:01:00", ""}, // a text form
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceKeyOf(c.pszValue), c.pszKey) << c.pszValue;
}
