// The mail message: the header block, the date line in every zone, header
// values that cannot add a line, and the body as ASCII or quoted-printable.
#include "service/alerts/email/MailMessage.h"

#include "TestZone.h"

namespace {

class MailMessage : public CetZoneTest { };

constexpr int64_t kTue3Mar2026At090507 = 1772525107; // CET

// The alert mail of the first-run body template, byte for byte.
TEST_F(MailMessage, AlertMailOfTheFirstRunTemplates)
{
    MailContent content;
    content.strSender = "zandrel@example.test";
    content.strRecipient = "ops@example.test";
    content.strSubject = "Device down";
    content.strBody = "Mac: 0000AA000001\r\nIp: 10.0.0.1\r\nName: sw1\r\nOccurred on: 2026-03-03 09:05:07\r\n"
                      "Description: down\r\n";
    content.strMessageId = "<1772525107.0123456789abcdef@host.example.test>";
    EXPECT_EQ(BuildMailMessage(content, kTue3Mar2026At090507),
              "Date: Tue, 3 Mar 2026 09:05:07 +0100\r\n"
              "Message-ID: <1772525107.0123456789abcdef@host.example.test>\r\n"
              "From:  <zandrel@example.test>\r\n"
              "X-Priority: 3 (Normal)\r\n"
              "To: <ops@example.test>\r\n"
              "Subject: Device down\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-type: text/plain; charset=\"US-ASCII\"\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
                  + content.strBody + "\r\n");

    // A report mail: HTML; an empty subject and an empty body.
    content.bHtml = true;
    content.strSubject.clear();
    content.strMessageId.clear();
    const std::string strHtml = BuildMailMessage(content, kTue3Mar2026At090507);
    EXPECT_NE(strHtml.find("\r\nSubject:  \r\n"), std::string::npos);
    EXPECT_NE(strHtml.find("\r\nContent-Type: text/html; charset=\"US-ASCII\"\r\n"), std::string::npos);
    content.strBody.clear();
    const std::string strEmpty = BuildMailMessage(content, kTue3Mar2026At090507);
    EXPECT_EQ(strEmpty.substr(strEmpty.size() - 8), "7bit\r\n\r\n"); // the header's empty line ends it

    // Without one given, every mail gets a Message-ID of its own.
    const auto messageId = [](const std::string& strMessage) {
        const size_t n = strMessage.find("\r\nMessage-ID: ") + 14;
        return strMessage.substr(n, strMessage.find("\r\n", n) - n);
    };
    const std::string strId = messageId(strHtml);
    EXPECT_EQ(strId.rfind("<1772525107.", 0), 0u) << strId;
    EXPECT_EQ(strId.find('@'), 28u) << strId;
    EXPECT_EQ(strId.back(), '>');
    EXPECT_NE(strId, messageId(strEmpty));
}

TEST_F(MailMessage, DateLineInEveryZone)
{
    struct Case {
        const char* pszZone;
        int64_t t;
        const char* pszDate;
    };
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", kTue3Mar2026At090507, "Tue, 3 Mar 2026 09:05:07 +0100"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1784040309, "Tue, 14 Jul 2026 16:45:09 +0200"},
        {"EST5EDT,M3.2.0,M11.1.0", kTue3Mar2026At090507, "Tue, 3 Mar 2026 03:05:07 -0500"},
        {"<+0530>-5:30", kTue3Mar2026At090507, "Tue, 3 Mar 2026 13:35:07 +0530"},
        {"UTC0", 0, "Thu, 1 Jan 1970 00:00:00 +0000"},
    };
    for (const Case& c : cases) {
        SetTestZone(c.pszZone);
        EXPECT_EQ(FormatMailDate(c.t), c.pszDate) << c.pszZone;
    }
}

// A device's name in the subject, sender or recipient cannot end the
// header line: CR, LF and the other control characters are dropped.
TEST_F(MailMessage, HeaderValuesCannotAddLines)
{
    MailContent content;
    content.strSender = "a@example.test>\r\nX-Injected: 1";
    content.strRecipient = "b@example.test\nX-Injected: 2";
    content.strSubject = "sw1\r\nX-Injected: 3\r\n\r\nbody\x01\x7f\tend";
    content.strBody = "text\r\n";
    const std::string strMessage = BuildMailMessage(content, kTue3Mar2026At090507);
    const std::string strHeaders = strMessage.substr(0, strMessage.find("\r\n\r\n") + 2);
    EXPECT_EQ(strHeaders.find("\r\nX-Injected"), std::string::npos) << strHeaders;
    EXPECT_NE(strHeaders.find("\r\nSubject: sw1X-Injected: 3body end\r\n"), std::string::npos) << strHeaders;
    EXPECT_EQ(strMessage.substr(strHeaders.size()), "\r\ntext\r\n\r\n");
}

TEST_F(MailMessage, NonAsciiSubjectAsEncodedWords)
{
    struct Case {
        std::string strSubject;
        std::string strHeader;
    };
    const Case cases[] = {
        {"Port 1 down", "Port 1 down"},
        {"Port \xC3\xBC down", "=?UTF-8?Q?Port_=C3=BC_down?="},
        {"a=b?c_d", "a=b?c_d"}, // ASCII stays as it is
        {"\xE2\x82\xAC=_?", "=?UTF-8?Q?=E2=82=AC=3D=5F=3F?="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeHeaderText(c.strSubject), c.strHeader);

    // A long one: folded words of at most 75 characters that never split
    // a character.
    std::string strLong;
    for (int i = 0; i < 40; ++i)
        strLong += "\xC3\xA9t\xC3\xA9 ";
    const std::string strEncoded = EncodeHeaderText(strLong);
    size_t nStart = 0;
    std::string strDecoded;
    while (nStart < strEncoded.size()) {
        size_t nEnd = strEncoded.find("\r\n ", nStart);
        if (nEnd == std::string::npos)
            nEnd = strEncoded.size();
        const std::string strWord = strEncoded.substr(nStart, nEnd - nStart);
        EXPECT_LE(strWord.size(), 75u);
        ASSERT_EQ(strWord.substr(0, 10), "=?UTF-8?Q?");
        ASSERT_EQ(strWord.substr(strWord.size() - 2), "?=");
        const std::string strQ = strWord.substr(10, strWord.size() - 12);
        for (size_t i = 0; i < strQ.size(); ++i) {
            if (strQ[i] == '_')
                strDecoded += ' ';
            else if (strQ[i] == '=') {
                strDecoded += static_cast<char>(std::stoi(strQ.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else
                strDecoded += strQ[i];
        }
        // Each word decodes to whole characters.
        EXPECT_NE(static_cast<unsigned char>(strDecoded.back()) & 0xC0, 0xC0u);
        nStart = nEnd == strEncoded.size() ? nEnd : nEnd + 3;
    }
    EXPECT_EQ(strDecoded, strLong);
    // An ASCII subject too long for one line is folded the same way.
    EXPECT_NE(EncodeHeaderText(std::string(2000, 'x')).find("\r\n =?UTF-8?Q?"), std::string::npos);
}

// ASCII bodies whose lines fit go out as they are (bare CR and LF made
// CR LF); an ASCII body with a line over 998 bytes as US-ASCII
// quoted-printable; any other body as UTF-8 quoted-printable, invalid bytes
// made U+FFFD.
TEST_F(MailMessage, BodyEncodings)
{
    struct Case {
        std::string strBody;
        std::string strSent; // after the header block
        bool bQuotedPrintable;
        const char* pszCharset = "UTF-8";
    };
    const std::string strLong = std::string(70, 'a') + "\xC3\xA9" + std::string(10, 'b');
    std::string strLongQp;
    for (int i = 0; i < 13; ++i)
        strLongQp += std::string(75, 'x') + "=\r\n";
    strLongQp += std::string(999 - 13 * 75, 'x') + "\r\nend\r\n";
    const Case cases[] = {
        {"a\r\n.\r\nb", "a\r\n.\r\nb\r\n", false, "US-ASCII"},
        {"a\nb\rc\r\n", "a\r\nb\r\nc\r\n\r\n", false, "US-ASCII"},
        {std::string(998, 'x') + "\r\nend", std::string(998, 'x') + "\r\nend\r\n", false, "US-ASCII"},
        {std::string(999, 'x') + "\r\nend", strLongQp, true, "US-ASCII"},
        {"Name: K\xC3\xB6ln\r\n", "Name: K=C3=B6ln\r\n\r\n", true},
        {"\xC3\xA9 = x \r\nend\t", "=C3=A9 =3D x=20\r\nend=09\r\n", true},
        {strLong, std::string(70, 'a') + "=C3=\r\n=A9" + std::string(10, 'b') + "\r\n", true},
        // Latin-1, a cut sequence, a surrogate and an overlong form.
        {"K\xF6ln \xC3 \xED\xA0\x80 \xC0\xAF",
         "K=EF=BF=BDln =EF=BF=BD =EF=BF=BD=EF=BF=BD=EF=BF=BD =EF=BF=BD=EF=BF=BD\r\n", true},
    };
    for (const Case& c : cases) {
        MailContent content;
        content.strBody = c.strBody;
        const std::string strMessage = BuildMailMessage(content, kTue3Mar2026At090507);
        const size_t nBody = strMessage.find("\r\n\r\n") + 4;
        EXPECT_EQ(strMessage.substr(nBody), c.strSent) << c.strBody;
        const std::string strHeaders = strMessage.substr(0, nBody);
        EXPECT_NE(strHeaders.find(std::string("charset=\"") + c.pszCharset + "\"\r\nContent-Transfer-Encoding: "
                                  + (c.bQuotedPrintable ? "quoted-printable" : "7bit") + "\r\n"),
                  std::string::npos)
            << strHeaders;
        for (size_t nLine = nBody; nLine < strMessage.size();) {
            const size_t nEnd = strMessage.find("\r\n", nLine);
            EXPECT_LE(nEnd - nLine, c.bQuotedPrintable ? 76u : 998u);
            nLine = nEnd + 2;
        }
    }
}

} // namespace
