// libFuzzer target for the device key an agent's address value gives
// (DeviceKeyOf): empty, or the value itself in upper case, twelve
// hexadecimal digits (six bytes) and not all zeros.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "service/scan/discovery/DeviceKey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strValue(reinterpret_cast<const char*>(pData), nSize);
    const std::string strKey = DeviceKeyOf(strValue);
    if (strKey.empty())
        return 0;
    if (strKey.size() != 12 || strKey.find_first_not_of("0123456789ABCDEF") != std::string::npos
        || strKey == "000000000000" || strValue.size() != 12)
        std::abort();
    for (size_t i = 0; i < 12; ++i)
        if (std::toupper(static_cast<unsigned char>(strValue[i])) != strKey[i])
            std::abort();
    return 0;
}
