/*
 * Builds the complete text of one mail from the fields of a MailContent. The body is first
 * repaired and brought to CR LF line ends and only then examined, because its final bytes and line
 * lengths decide which charset and transfer encoding the headers name. The header values taken
 * from the content are stripped of control characters, and the subject is then also encoded where
 * it needs it. The functions share no state, so the order of the steps in BuildMailMessage is what
 * holds the rules together.
 */
#include "service/alerts/email/MailMessage.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <openssl/rand.h>

#include "common/text/Utf8Text.h"
#include "service/alerts/email/SmtpSession.h"

namespace {

constexpr const char* kHex = "0123456789ABCDEF";
constexpr size_t kMaxEncodedLine = 76;   // quoted-printable line
constexpr size_t kMaxEncodedWord = 75;   // one RFC 2047 encoded word
// With "Subject: " in front, a plain subject of this length makes a line of 909 bytes, still under
// kMaxMailLine.
constexpr size_t kMaxPlainSubject = 900; // beyond this the subject line is folded

void AppendHex(std::string& strOut, unsigned char c)
{
    strOut += '=';
    strOut += kHex[c >> 4];
    strOut += kHex[c & 0x0F];
}

// The "Q" form of one byte within an encoded word.
std::string QWordByte(unsigned char c)
{
    // As "_" stands for a blank here, a real underscore must not pass as it is: it falls through
    // to the hexadecimal form "=5F", as do "=" and "?", which delimit the encoded word.
    if (c == ' ')
        return "_";
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '*' || c == '+'
        || c == '-' || c == '/')
        return std::string(1, static_cast<char>(c));
    std::string str;
    AppendHex(str, c);
    return str;
}

// Quoted-printable of one line (without its line end).
void EncodeQpLine(std::string_view strLine, std::string& strOut)
{
    // Characters written since the last line break. It starts at zero because the caller writes
    // the hard line end between two calls.
    size_t nColumn = 0;
    for (size_t i = 0; i < strLine.size(); ++i) {
        const auto c = static_cast<unsigned char>(strLine[i]);
        const bool bLast = i + 1 == strLine.size();
        std::string strPiece;
        // A blank or tab at the end of the line is written as "=20" or "=09", since trailing white
        // space may be dropped on the way. "=" itself becomes "=3D".
        if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !bLast))
            strPiece = std::string(1, static_cast<char>(c));
        else
            AppendHex(strPiece, c);
        // Room for the piece and, unless this is the line's end, a soft break.
        const size_t nLimit = bLast ? kMaxEncodedLine : kMaxEncodedLine - 1;
        // A piece is placed whole, so an "=C3" is not split by a soft break. At column 73 in
        // mid-line it would reach 76, over the limit of 75, and moves to the next line; as the
        // line's last piece it fits.
        if (nColumn + strPiece.size() > nLimit) {
            strOut += "=\r\n";
            nColumn = 0;
        }
        strOut += strPiece;
        nColumn += strPiece.size();
    }
}

// True when a line (ended by CR LF or the end) is longer than RFC 5322 allows.
bool HasLongLine(std::string_view strText)
{
    for (size_t nStart = 0; nStart < strText.size();) {
        size_t nEnd = strText.find("\r\n", nStart);
        if (nEnd == std::string_view::npos)
            nEnd = strText.size();
        if (nEnd - nStart > kMaxMailLine)
            return true;
        // After a last line without CR LF this lies two past the end, which ends the loop.
        nStart = nEnd + 2;
    }
    return false;
}

} // namespace

std::string MakeMessageId(int64_t tNow)
{
    unsigned char bytes[8] = {};
    // Without the system's random source the clock's finer part serves.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        const auto n = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // The lowest byte goes first, so the eight bytes take up the whole 64-bit count.
        for (size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(n >> (8 * i));
    }
    std::string strRandom;
    for (unsigned char c : bytes) {
        strRandom += kHex[c >> 4];
        strRandom += kHex[c & 0x0F];
    }
    return "<" + std::to_string(tNow) + "." + strRandom + "@" + HelloName() + ">";
}

bool IsAscii(std::string_view strText)
{
    // Where char is signed, a byte of 0x80 or more is negative, so it has to be compared as
    // unsigned.
    for (char c : strText)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string SanitizeHeaderValue(std::string_view strValue)
{
    std::string strOut;
    strOut.reserve(strValue.size());
    for (char c : strValue) {
        // Bytes from 0x80 up pass, which keeps multi-byte characters whole for EncodeHeaderText.
        // CR and LF go without a blank in their place: "a", CR, LF, "b" becomes "ab".
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t')
            strOut += ' ';
        else if (u >= 0x20 && u != 0x7F)
            strOut += c;
    }
    return strOut;
}

std::string EncodeHeaderText(std::string_view strText)
{
    // An empty text takes this way too and comes back empty; BuildMailMessage deals with that
    // case.
    if (IsAscii(strText) && strText.size() <= kMaxPlainSubject)
        return std::string(strText);
    const std::string strOpen = "=?UTF-8?Q?";
    const std::string strClose = "?=";
    std::string strOut;
    std::string strWord;
    // Writes the collected word, if there is one, and starts the next. Each word after the first
    // begins on a folded line; readers drop the white space between neighbouring encoded words, so
    // the fold adds no blank to the subject.
    const auto flush = [&] {
        if (strWord.empty())
            return;
        if (!strOut.empty())
            strOut += "\r\n ";
        strOut += strOpen + strWord + strClose;
        strWord.clear();
    };
    // One character (a lead byte and its continuation bytes) stays in one word.
    for (size_t i = 0; i < strText.size();) {
        // The byte at i is taken whatever it is, so the loop moves on even at a stray continuation
        // byte.
        size_t nEnd = i + 1;
        while (nEnd < strText.size() && (static_cast<unsigned char>(strText[nEnd]) & 0xC0) == 0x80)
            ++nEnd;
        std::string strChar;
        for (size_t k = i; k < nEnd; ++k)
            strChar += QWordByte(static_cast<unsigned char>(strText[k]));
        // The opening and closing marks take 10 + 2 of the 75 characters and leave 63. Two-byte
        // characters need 6 each, so ten of them fill 60 and the eleventh starts a new word.
        if (strOpen.size() + strWord.size() + strChar.size() + strClose.size() > kMaxEncodedWord)
            flush();
        strWord += strChar;
        i = nEnd;
    }
    flush();
    return strOut;
}

std::string NormalizeLineEnds(std::string_view strText)
{
    std::string strOut;
    strOut.reserve(strText.size() + 16);
    for (size_t i = 0; i < strText.size(); ++i) {
        const char c = strText[i];
        if (c == '\r') {
            strOut += "\r\n";
            // Skips the LF of a pair, which would otherwise count as a second line end.
            if (i + 1 < strText.size() && strText[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            strOut += "\r\n";
        } else {
            strOut += c;
        }
    }
    return strOut;
}

std::string EncodeQuotedPrintable(std::string_view strText)
{
    std::string strOut;
    size_t nStart = 0;
    // A text that ends in CR LF leaves nStart equal to the size. One more pass then encodes an
    // empty last line, finds no further line end and leaves through the break; substr still
    // accepts that position.
    while (nStart <= strText.size()) {
        const size_t nEnd = strText.find("\r\n", nStart);
        EncodeQpLine(strText.substr(nStart, nEnd == std::string_view::npos ? std::string_view::npos : nEnd - nStart),
                     strOut);
        if (nEnd == std::string_view::npos)
            break;
        strOut += "\r\n";
        nStart = nEnd + 2;
    }
    return strOut;
}

std::string FormatMailDate(int64_t tNow)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t t = static_cast<time_t>(tNow);
    struct tm local { };
    // A time that cannot be broken down gives an empty text rather than a made-up date.
    if (localtime_r(&t, &local) == nullptr)
        return {};
    // tm_gmtoff counts seconds east of UTC. The sign is split off before the division so that
    // hours and minutes both print without one: -12600 gives -210 minutes, then 210, and "-0330".
    const long nOffset = local.tm_gmtoff / 60;
    const long nAbs = nOffset < 0 ? -nOffset : nOffset;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday], local.tm_mday,
                  kMonths[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                  nOffset < 0 ? '-' : '+', nAbs / 60, nAbs % 60);
    return buf;
}

std::string BuildMailMessage(const MailContent& content, int64_t tNow)
{
    // The repair comes before IsAscii because a replacement character turns the text into UTF-8.
    // The line ends come before HasLongLine and EncodeQuotedPrintable, which look for CR LF alone
    // and would take a bare LF as part of a line.
    const std::string strBody = NormalizeLineEnds(RepairUtf8(content.strBody));
    const bool bAscii = IsAscii(strBody);
    const bool b7bit = bAscii && !HasLongLine(strBody);
    const std::string strCharset = bAscii ? "US-ASCII" : "UTF-8";
    // The control characters have to go before the encoding: the encoded text contains CR LF folds
    // of its own, which SanitizeHeaderValue would remove.
    const std::string strSubject = EncodeHeaderText(SanitizeHeaderValue(RepairUtf8(content.strSubject)));
    const std::string strMessageId =
        content.strMessageId.empty() ? MakeMessageId(tNow) : SanitizeHeaderValue(content.strMessageId);

    std::string strMessage;
    strMessage += "Date: " + FormatMailDate(tNow) + "\r\n";
    strMessage += "Message-ID: " + strMessageId + "\r\n";
    strMessage += "From:  <" + SanitizeHeaderValue(content.strSender) + ">\r\n";
    strMessage += "X-Priority: 3 (Normal)\r\n";
    strMessage += "To: <" + SanitizeHeaderValue(content.strRecipient) + ">\r\n";
    // Tested after sanitizing, so a subject made up of control characters alone gets the blank as
    // well.
    strMessage += "Subject: " + (strSubject.empty() ? std::string(" ") : strSubject) + "\r\n";
    strMessage += "MIME-Version: 1.0\r\n";
    strMessage += content.bHtml ? "Content-Type: text/html; charset=\"" : "Content-type: text/plain; charset=\"";
    strMessage += strCharset + "\"\r\n";
    strMessage += b7bit ? "Content-Transfer-Encoding: 7bit\r\n" : "Content-Transfer-Encoding: quoted-printable\r\n";
    strMessage += "\r\n";
    // An empty body leaves the message ending at the blank line after the headers. A body that
    // already ends in CR LF gets a second one.
    if (!strBody.empty())
        strMessage += (b7bit ? strBody : EncodeQuotedPrintable(strBody)) + "\r\n";
    return strMessage;
}
