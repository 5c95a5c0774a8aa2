// The login texts against the examples of RFC 2195 and RFC 2831, and the
// base64 and reply readers they depend on.
#include "service/alerts/email/Base64.h"
#include "service/alerts/email/SaslMechanisms.h"
#include "service/alerts/email/SmtpReply.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The answer is the user name, a space and the HMAC-MD5 of the challenge keyed with the password,
// as 32 lowercase hex digits. The challenge must be decoded before it is hashed, and its angle
// brackets are part of the hashed text.
TEST(CramMd5, Rfc2195Example)
{
    const std::string strChallenge = DecodeBase64("PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5uZXQ+");
    EXPECT_EQ(strChallenge, "<1896.697170952@postoffice.reston.mci.net>");
    const std::string strAnswer = CramMd5Answer("tim", "tanstaaftanstaaf", strChallenge);
    EXPECT_EQ(strAnswer, "tim b913a602c7eda7a495b4e6e7334d3890");
    EXPECT_EQ(EncodeBase64(strAnswer), "dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw");
}

// The cnonce is an argument, not drawn inside the function, so the whole answer can be compared
// with a fixed text. That comparison also pins the order of the items and which of them are
// quoted.
TEST(DigestMd5, Rfc2831Examples)
{
    struct Case {
        const char* pszChallenge;
        const char* pszCnonce;
        const char* pszDigestUri;
        const char* pszResponse;
        const char* pszRspAuth;
    };
    const Case cases[] = {
        {"realm=\"elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\",qop=\"auth\",algorithm=md5-sess,charset=utf-8",
         "OA6MHXh6VqTrRk", "imap/elwood.innosoft.com",
         "charset=utf-8,username=\"chris\",realm=\"elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\",nc=00000001,"
         "cnonce=\"OA6MHXh6VqTrRk\",digest-uri=\"imap/elwood.innosoft.com\","
         "response=d388dad90d4bbd760a152321f2143af7,qop=auth",
         "ea40f60335c427b5527b84dbabcdfffd"},
        {"realm=\"elwood.innosoft.com\",nonce=\"OA9BSXrbuRhWay\",qop=\"auth\",algorithm=md5-sess,charset=utf-8",
         "OA9BSuZWMSpW8m", "acap/elwood.innosoft.com",
         "charset=utf-8,username=\"chris\",realm=\"elwood.innosoft.com\",nonce=\"OA9BSXrbuRhWay\",nc=00000001,"
         "cnonce=\"OA9BSuZWMSpW8m\",digest-uri=\"acap/elwood.innosoft.com\","
         "response=6084c6db3fede7352c551284490fd0fc,qop=auth",
         "2f0b3d7c3c2e486600ef710726aa2eae"},
    };
    for (const Case& c : cases) {
        const auto answer = BuildDigestMd5Answer("chris", "secret", c.pszChallenge, c.pszCnonce, c.pszDigestUri);
        // ASSERT, because the next lines dereference the answer.
        ASSERT_TRUE(answer) << c.pszDigestUri;
        EXPECT_EQ(answer->strResponse, c.pszResponse);
        // The client works out in advance the value the server must send back, which proves that
        // the server knows the password too.
        EXPECT_EQ(answer->strRspAuth, c.pszRspAuth);
        EXPECT_TRUE(CheckDigestMd5RspAuth(std::string("rspauth=") + c.pszRspAuth, answer->strRspAuth));
    }
}

TEST(DigestMd5, ChallengeForms)
{
    // No realm: no realm item, and the secret hashes an empty realm.
    const auto noRealm = BuildDigestMd5Answer("u", "p", "nonce=\"abc\",qop=\"auth\"", "c", "smtp/127.0.0.1");
    ASSERT_TRUE(noRealm);
    EXPECT_EQ(noRealm->strResponse.find("realm="), std::string::npos);
    const auto emptyRealm = BuildDigestMd5Answer("u", "p", "realm=\"\",nonce=\"abc\"", "c", "smtp/127.0.0.1");
    ASSERT_TRUE(emptyRealm);
    // The second challenge also lacks a qop, so equal texts show two things: a missing realm
    // hashes like an empty one, and a missing qop is answered like "auth".
    EXPECT_EQ(noRealm->strResponse, emptyRealm->strResponse);
    // Blanks between directives, names in capitals, escapes in values.
    const auto spaced = BuildDigestMd5Answer("u", "p", " NONCE = \"a\\\"b\" , realm=\"r\"", "c", "smtp/x");
    ASSERT_TRUE(spaced);
    // The nonce goes back with its backslash escape in place, and the realm comes before it
    // although the challenge named the nonce first.
    EXPECT_NE(spaced->strResponse.find(",realm=\"r\",nonce=\"a\\\"b\","), std::string::npos);
    // No nonce, or a quoted value without its end: no answer.
    EXPECT_FALSE(BuildDigestMd5Answer("u", "p", "realm=\"r\",qop=\"auth\"", "c", "smtp/x"));
    EXPECT_FALSE(BuildDigestMd5Answer("u", "p", "nonce=\"abc", "c", "smtp/x"));
    // rspauth must be there and equal.
    EXPECT_FALSE(CheckDigestMd5RspAuth("rspauth=0000", "ea40"));
    EXPECT_FALSE(CheckDigestMd5RspAuth("nonce=\"x\"", "ea40"));
    // Equality alone is not enough here: an empty rspauth fails even when the expected value is
    // empty too.
    EXPECT_FALSE(CheckDigestMd5RspAuth("rspauth=", ""));
}

TEST(DigestMd5, CnonceIsRandom)
{
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string strCnonce = MakeDigestMd5Cnonce();
        EXPECT_EQ(strCnonce.size(), 32u);
        seen.insert(strCnonce);
    }
    // The set drops duplicates, so a single repeated cnonce would leave fewer than 20 entries.
    EXPECT_EQ(seen.size(), 20u);
}

TEST(Plain, MessageKeepsEveryByte)
{
    const std::string strMessage = PlainMessage("user", std::string("p^\xff\x01", 4));
    // The user name comes twice, as authorization and as authentication identity, then the
    // password, with a NUL between the parts: 4 + 1 + 4 + 1 + 4 = 14 bytes. The length is given
    // because a plain literal would end at the first NUL.
    EXPECT_EQ(strMessage, std::string("user\0user\0p^\xff\x01", 14));
    EXPECT_EQ(DecodeBase64(EncodeBase64(strMessage)), strMessage);
}

TEST(Base64, EncodeAndLenientDecode)
{
    // The inputs cover no, one and two padding characters. The last one reaches both symbols of
    // the alphabet: FB FF splits into the 6-bit groups 62, 63 and 60, which are "+", "/" and "8".
    const std::pair<std::string, std::string> pairs[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {std::string("\xfb\xff", 2), "+/8="}};
    for (const auto& [strPlain, strEncoded] : pairs) {
        EXPECT_EQ(EncodeBase64(strPlain), strEncoded);
        EXPECT_EQ(DecodeBase64(strEncoded), strPlain);
    }
    // Decoding stops at "=", at a character outside the alphabet, or the end.
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy"), "foo");
    // Missing padding is accepted: 7 characters carry 42 bits, which is 5 whole bytes with 2 bits
    // dropped.
    EXPECT_EQ(DecodeBase64("Zm9vYmE"), "fooba");
    // A lone fifth character adds only 6 bits, too few for a byte, so it is dropped.
    EXPECT_EQ(DecodeBase64("Zm9vY"), "foo");
}

// A reply ends at the first complete line of three digits followed by a blank or directly by the
// line end. A hyphen means more lines follow, and lines of any other form are skipped but still
// count in the length: 9 + 4 + 8 = 21 for the "garbage" case.
TEST(SmtpReply, EndOfReply)
{
    struct Case {
        const char* pszText;
        size_t nLength; // 0: not complete
        int nCode;
    };
    const Case cases[] = {
        {"220 ready\r\n", 11, 220},
        {"220-first\r\n220-second\r\n220 last\r\n", 33, 220},
        {"250\r\n", 5, 250},
        {"250-a\r\n250 b", 0, 0}, // last line not ended yet
        {"250-a\r\n", 0, 0},
        {"garbage\r\n25\r\n354 go\r\n", 21, 354},
        {"2a0 x\r\n221 bye\r\n", 16, 221},
        {"250 ok\r\nextra", 8, 250}, // what follows is not part of it
        {"250xok\r\n", 0, 0},
    };
    for (const Case& c : cases) {
        const auto end = FindReplyEnd(c.pszText);
        if (c.nLength == 0) {
            EXPECT_FALSE(end) << c.pszText;
        } else {
            ASSERT_TRUE(end) << c.pszText;
            EXPECT_EQ(end->nLength, c.nLength) << c.pszText;
            EXPECT_EQ(end->nCode, c.nCode) << c.pszText;
        }
    }
}

TEST(SmtpReply, ChallengeOfA334Reply)
{
    // The base64 text after "334 " up to the line's end; a bare code has none.
    EXPECT_EQ(ReplyChallenge("334 PDEyMzQ1QHRlc3Q+\r\n"), "<12345@test>");
    // Only the first line is decoded, and a hyphen after the code serves as well as a blank.
    EXPECT_EQ(ReplyChallenge("334-VXNlcm5hbWU6\r\n334 UGFzc3dvcmQ6\r\n"), "Username:");
    EXPECT_EQ(ReplyChallenge("334 \r\n"), "");
    EXPECT_EQ(ReplyChallenge("334\r\n"), "");
    EXPECT_EQ(ReplyChallenge("334"), "");
}

// A keyword matches in any case, but only as a whole word with a separator on both sides. "="
// counts as one, which finds the mechanism in "auth=cram-md5".
TEST(SmtpReply, Keywords)
{
    const std::string strEhlo = "250-mail.test\r\n250-AUTH LOGIN PLAIN\r\n250-auth=cram-md5\r\n250 STARTTLS\r\n";
    EXPECT_TRUE(HasKeyword(strEhlo, "AUTH"));
    EXPECT_TRUE(HasKeyword(strEhlo, "LOGIN"));
    EXPECT_TRUE(HasKeyword(strEhlo, "PLAIN"));
    EXPECT_TRUE(HasKeyword(strEhlo, "CRAM-MD5"));
    EXPECT_TRUE(HasKeyword(strEhlo, "starttls"));
    EXPECT_FALSE(HasKeyword(strEhlo, "DIGEST-MD5"));
    EXPECT_FALSE(HasKeyword("250-XSTARTTLS\r\n", "STARTTLS")); // not after a separator
    EXPECT_FALSE(HasKeyword("250-STARTTLSX\r\n", "STARTTLS")); // not before one
    EXPECT_FALSE(HasKeyword("STARTTLS\r\n", "STARTTLS"));      // never at position 0
    // The line end is the separator after the last word, so a keyword that runs up to the end of
    // the text is not found.
    EXPECT_FALSE(HasKeyword("250 STARTTLS", "STARTTLS"));      // no line end
    EXPECT_FALSE(HasKeyword("250", "STARTTLS"));
}

} // namespace
