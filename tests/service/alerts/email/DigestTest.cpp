// MD5 against the RFC 1321 test suite and HMAC-MD5 against RFC 2202.
#include "service/alerts/email/Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hashes the text in one update with a fresh object, because a finalized MD5 takes no more input.
// The other tests use the result as their reference.
std::string Md5Of(std::string_view strText)
{
    MD5 md5;
    md5.update(strText);
    md5.finalize();
    return md5.hex_digest();
}

TEST(Md5, Rfc1321Suite)
{
    // The lengths matter as well as the text: 62 bytes leave no room in a 64-byte block for the
    // padding byte and the 8-byte length, so padding spills into a second block, and 80 bytes fill
    // more than one block by themselves.
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [strText, pszDigest] : cases)
        EXPECT_EQ(Md5Of(strText), pszDigest) << '"' << strText << '"';
}

TEST(Md5, PiecesGiveTheDigestOfTheWhole)
{
    const std::string strText(1000, 'x');
    MD5 md5;
    // 37 does not divide 64, so pieces straddle block boundaries: the second covers bytes 37 to
    // 73. After 27 pieces (999 bytes), substr cuts the last one to a single byte.
    for (size_t i = 0; i < strText.size(); i += 37)
        md5.update(std::string_view(strText).substr(i, 37));
    md5.finalize();
    EXPECT_EQ(md5.hex_digest(), Md5Of(strText));
}

TEST(Md5, MisuseChangesNothingAndSaysSo)
{
    MD5 md5;
    // The capture spans every misuse below, so the messages must come in the order of the calls.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(md5.raw_digest());
    EXPECT_EQ(md5.hex_digest(), "");
    md5.update("abc");
    md5.finalize();
    md5.finalize();
    md5.update("more");
    const std::string strErrors = testing::internal::GetCapturedStderr();
    // Still the digest of "abc": neither the second finalize nor the late update altered it.
    EXPECT_EQ(md5.hex_digest(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(strErrors,
              "MD5::raw_digest:  Can't get digest if you haven't finalized the digest!\n"
              "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n"
              "MD5::finalize:  Already finalized this digest!\n"
              "MD5::update:  Can't update a finalized digest!\n");
    const auto raw = md5.raw_digest();
    ASSERT_TRUE(raw);
    EXPECT_EQ(HexDigest(*raw), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(HmacMd5, Rfc2202Cases)
{
    struct Case {
        std::string strKey;
        std::string strData;
        const char* pszDigest;
    };
    // The bytes 1 to 25, built in a loop.
    std::string strKey4;
    for (int i = 1; i <= 25; ++i)
        strKey4 += static_cast<char>(i);
    const Case cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        {strKey4, std::string(50, '\xcd'), "697eaf0aca3a3aea3a75164746ffaa79"},
        {std::string(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "6f630fad67cda0ee1fb1f562db3aa53e"},
    };
    int n = 1;
    for (const Case& c : cases)
        EXPECT_EQ(HmacMd5Hex(c.strKey, c.strData), c.pszDigest) << "case " << n++;
}

TEST(HmacMd5, KeyOf65BytesEqualsItsDigestAsKey)
{
    // One byte over the 64-byte block, the shortest key that HMAC replaces by its digest.
    const std::string strKey(65, 'k');
    MD5 md5;
    md5.update(strKey);
    md5.finalize();
    const auto digest = *md5.raw_digest();
    // The length is passed explicitly because a raw digest may contain zero bytes, which would end
    // a C string early.
    const std::string strDigestKey(reinterpret_cast<const char*>(digest.data()), digest.size());
    EXPECT_EQ(HmacMd5Hex(strKey, "message"), HmacMd5Hex(strDigestKey, "message"));
}

} // namespace
