// libFuzzer target for the DIGEST-MD5 login's texts from the mail server:
// the decoded challenge and the decoded second challenge with "rspauth".
// What the answer quotes (realm, nonce) reads back as itself: a challenge
// cannot slip a directive of its own into the answer.
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/alerts/email/SaslMechanisms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view strChallenge(reinterpret_cast<const char*>(pData), nSize);
    (void)CheckDigestMd5RspAuth(strChallenge, "0123456789abcdef0123456789abcdef");
    const auto answer = BuildDigestMd5Answer("user", "password", strChallenge, "c0ffee", "smtp/127.0.0.1");
    if (!answer)
        return 0;
    if (answer->strRspAuth.size() != 32
        || answer->strRspAuth.find_first_not_of("0123456789abcdef") != std::string::npos)
        std::abort();
    // The answer's own directives hold no "rspauth": one added after them
    // is the one found.
    if (!CheckDigestMd5RspAuth(answer->strResponse + ",rspauth=" + answer->strRspAuth, answer->strRspAuth)
        || CheckDigestMd5RspAuth(answer->strResponse, answer->strRspAuth))
        std::abort();
    return 0;
}
