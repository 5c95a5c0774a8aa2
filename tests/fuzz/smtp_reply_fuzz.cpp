// libFuzzer target for what a mail server sends: the input is the server's
// byte stream, cut into replies as the mail session reads them; each reply
// is searched for the keywords the session asks for after EHLO, and its
// 334 challenge is decoded and answered as a CRAM-MD5 login would.
#include <cstdlib>
#include <string_view>

#include "service/alerts/email/SaslMechanisms.h"
#include "service/alerts/email/SmtpReply.h"

namespace {

bool ContainsFolded(std::string_view strText, std::string_view strKeyword)
{
    for (size_t i = 0; i + strKeyword.size() <= strText.size(); ++i) {
        size_t k = 0;
        while (k < strKeyword.size() && (strText[i + k] | 0x20) == (strKeyword[k] | 0x20))
            ++k;
        if (k == strKeyword.size())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    while (const auto end = FindReplyEnd(strInput)) {
        if (end->nLength < 5 || end->nLength > strInput.size() || end->nCode < 0 || end->nCode > 999
            || strInput.substr(end->nLength - 2, 2) != "\r\n")
            std::abort();
        const std::string_view strReply = strInput.substr(0, end->nLength);
        // The reply ends where it ends in any longer stream.
        const auto again = FindReplyEnd(strReply);
        if (!again || again->nLength != end->nLength || again->nCode != end->nCode)
            std::abort();
        for (const char* pszKeyword : {"STARTTLS", "AUTH", "LOGIN", "PLAIN", "CRAM-MD5", "DIGEST-MD5"}) {
            if (HasKeyword(strReply, pszKeyword) && !ContainsFolded(strReply.substr(1), pszKeyword))
                std::abort();
        }
        (void)CramMd5Answer("user", "password", ReplyChallenge(strReply));
        strInput.remove_prefix(end->nLength);
    }
    return 0;
}
