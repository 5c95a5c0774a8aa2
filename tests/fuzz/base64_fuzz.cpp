// libFuzzer target for Base64 decoding, which reads the mail server's login
// challenges: any text decodes to at most three bytes for four characters,
// and any bytes encode to a text that decodes back to them.
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/alerts/email/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    const std::string strDecoded = DecodeBase64(strInput);
    if (strDecoded.size() > nSize / 4 * 3 + 2)
        std::abort();
    const std::string strEncoded = EncodeBase64(strInput);
    if (strEncoded.size() != (nSize + 2) / 3 * 4 || DecodeBase64(strEncoded) != strInput)
        std::abort();
    return 0;
}
