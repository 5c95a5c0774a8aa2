/*
 * Parses the text of SMTP replies without keeping any state: each function scans the whole buffer
 * from its start, so a caller can append received bytes and ask again.
 */
#include "service/alerts/email/SmtpReply.h"

#include "service/alerts/email/Base64.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Folds ASCII letters only, whatever the locale.
char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// For "250-a", CR LF, "250 b", CR LF the first line continues the reply and the second ends it:
// length 14, code 250.
std::optional<SmtpReplyEnd> FindReplyEnd(std::string_view strText)
{
    size_t nStart = 0;
    for (;;) {
        const size_t nEnd = strText.find("\r\n", nStart);
        if (nEnd == std::string_view::npos)
            return std::nullopt;
        const std::string_view strLine = strText.substr(nStart, nEnd - nStart);
        if (strLine.size() >= 3 && IsDigit(strLine[0]) && IsDigit(strLine[1]) && IsDigit(strLine[2])
            && (strLine.size() == 3 || strLine[3] == ' '))
            return SmtpReplyEnd {nEnd + 2, (strLine[0] - '0') * 100 + (strLine[1] - '0') * 10 + (strLine[2] - '0')};
        nStart = nEnd + 2;
    }
}

// A finished line may have 512 bytes, an unfinished one 511, since at least its LF is still to
// come. After 100 continued lines the reply is over the limit even before the next byte, because
// it needs another line to end.
bool ReplyOverLimits(std::string_view strText)
{
    size_t nStart = 0;
    for (size_t nLines = 1;; ++nLines) {
        const size_t nEnd = strText.find("\r\n", nStart);
        const size_t nLength = (nEnd == std::string_view::npos ? strText.size() : nEnd + 2) - nStart;
        // An unterminated tail is too long once its CR LF cannot follow
        // within the bound.
        if (nLength > (nEnd == std::string_view::npos ? kMaxReplyLine - 1 : kMaxReplyLine) || nLines > kMaxReplyLines)
            return true;
        if (nEnd == std::string_view::npos)
            return false;
        // The reply ends here; bytes after it belong to the next one and are not measured.
        const std::string_view strLine = strText.substr(nStart, nEnd - nStart);
        if (strLine.size() >= 3 && IsDigit(strLine[0]) && IsDigit(strLine[1]) && IsDigit(strLine[2])
            && (strLine.size() == 3 || strLine[3] == ' '))
            return false;
        nStart = nEnd + 2;
    }
}

bool HasKeyword(std::string_view strReply, std::string_view strKeyword)
{
    if (strKeyword.empty() || strKeyword.size() > strReply.size())
        return false;
    // Starts at 1 so that a character before the match always exists.
    for (size_t i = 1; i + strKeyword.size() <= strReply.size(); ++i) {
        const char cBefore = strReply[i - 1];
        if (cBefore != ' ' && cBefore != '-' && cBefore != '=')
            continue;
        bool bEqual = true;
        for (size_t k = 0; k < strKeyword.size() && bEqual; ++k)
            bEqual = FoldCase(strReply[i + k]) == FoldCase(strKeyword[k]);
        if (!bEqual)
            continue;
        const std::string_view strAfter = strReply.substr(i + strKeyword.size());
        if (strAfter.starts_with(' ') || strAfter.starts_with('=') || strAfter.starts_with("\r\n"))
            return true;
    }
    return false;
}

// "334 PDEy" loses its first four characters, and "PDEy" decodes to "<12".
std::string ReplyChallenge(std::string_view strReply)
{
    return strReply.size() > 4 ? DecodeBase64(strReply.substr(4)) : std::string();
}
