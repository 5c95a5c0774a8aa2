// The digest beside a data file: its text, and what it tells of a file's
// bytes: intact (as saved last, or as saved before), a byte changed (from
// the start of its 64 KiB chunk), cut short (up to the cut), or longer than
// saved (up to the saved end).
#include "common/datafiles/DataFileDigest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint64_t kChunk = 65536;

// Bytes that differ from chunk to chunk and within one.
std::string Bytes(size_t n, char chSalt = 0)
{
    std::string str(n, '\0');
    for (size_t i = 0; i < n; ++i)
        str[i] = static_cast<char>(i * 7 + i / 251 + chSalt);
    return str;
}

DataFileDigest DigestOf(std::initializer_list<std::string> arrContents)
{
    DataFileDigest digest;
    for (const std::string& str : arrContents)
        digest.arrContents.push_back(ContentOf(str, HashChunks(str)));
    return digest;
}

DigestCheck Check(const std::string& bytes, const DataFileDigest& digest)
{
    return CheckDigest(bytes, HashChunks(bytes), digest);
}

} // namespace

TEST(DataFileDigest, TextReadsBackAndAnythingElseIsNoDigest)
{
    const std::string strSaved = Bytes(3 * kChunk + 5);
    const DataFileDigest digest = DigestOf({strSaved, std::string()});
    const std::string strText = FormatDigest(digest);
    // A head line, then size and one 16-digit hash per chunk, then the
    // check line.
    EXPECT_EQ(strText.substr(0, strText.find('\n')), "zandrel-digest xxh3-64 65536");
    EXPECT_EQ(strText.size(), 29u + (std::to_string(strSaved.size()).size() + 4 * 17 + 1) + 2 + 23);
    const auto parsed = ParseDigest(strText);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->arrContents, digest.arrContents);

    const std::string strLine2 = strText.substr(strText.find('\n') + 1);
    for (const std::string& strBad : std::vector<std::string> {
             std::string(),
             "zandrel-digest xxh3-64 1048576\n" + strLine2,                                // another chunk size
             strText.substr(0, strText.size() - 1),                                        // no line end
             "zandrel-digest xxh3-64 65536\n",                                             // no content
             "zandrel-digest xxh3-64 65536\n5 00\n",                                       // a short hash
             "zandrel-digest xxh3-64 65536\n70000 0123456789abcdef\n",                     // one hash for two chunks
             "zandrel-digest xxh3-64 65536\n" + strLine2 + strLine2 + strLine2 + strLine2, // four contents
         })
        EXPECT_FALSE(ParseDigest(strBad)) << strBad;
}

// The digest checks itself: any one character changed fails it, with the
// reason; one written before the check line was added still reads.
TEST(DataFileDigest, ADigestChangedAnywhereFailsItsOwnCheck)
{
    const std::string strSaved = Bytes(2 * kChunk + 5);
    const DataFileDigest digest = DigestOf({strSaved, Bytes(100, 3)});
    const std::string strText = FormatDigest(digest);
    for (size_t i = 0; i < strText.size(); ++i) {
        std::string strChanged = strText;
        strChanged[i] = strChanged[i] == '7' ? '8' : strChanged[i] == '\n' ? ' ' : '7';
        EXPECT_FALSE(ParseDigest(strChanged)) << "at " << i;
    }
    std::string strWhy;
    std::string strDigit = strText;
    const size_t nAt = strText.find('\n') + 3;
    strDigit[nAt] = strDigit[nAt] == '1' ? '2' : '1';
    EXPECT_FALSE(ParseDigest(strDigit, &strWhy));
    EXPECT_EQ(strWhy, "it does not match its own hash");

    const std::string strOlder = strText.substr(0, strText.rfind("check "));
    const auto older = ParseDigest(strOlder);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->arrContents, digest.arrContents);
}

// How bytes stand against what is beside them: a damaged digest leaves them
// unchecked; a size it never named is told from a changed byte.
TEST(DataFileDigest, WeighingTellsAnotherSizeFromAChangedByte)
{
    const std::string strSaved = Bytes(3 * kChunk + 10);
    DigestRead read {DigestRead::State::Read, DigestOf({strSaved}), ""};
    std::string strFlipped = strSaved;
    strFlipped[kChunk + 3] ^= 1;
    struct Case {
        const char* pszName;
        std::string bytes;
        DigestRead::State state;
        DigestStanding standing;
    } cases[] = {
        {"as saved", strSaved, DigestRead::State::Read, DigestStanding::Matches},
        {"a byte changed", strFlipped, DigestRead::State::Read, DigestStanding::Differs},
        {"another size", Bytes(kChunk, 9), DigestRead::State::Read, DigestStanding::OtherSize},
        {"cut short", strSaved.substr(0, kChunk + 7), DigestRead::State::Read, DigestStanding::OtherSize},
        {"a damaged digest", strFlipped, DigestRead::State::Damaged, DigestStanding::Unchecked},
        {"no digest", strFlipped, DigestRead::State::Missing, DigestStanding::Unchecked},
    };
    for (const Case& c : cases) {
        read.state = c.state;
        DigestCheck check;
        EXPECT_EQ(WeighDigest(c.bytes, HashChunks(c.bytes), read, check), c.standing) << c.pszName;
        if (c.standing == DigestStanding::Differs) {
            EXPECT_EQ(check.nTrusted, kChunk) << c.pszName;
        }
    }
}

TEST(DataFileDigest, WhatTheBytesAreAgainstTheContentsSaved)
{
    const std::string strOld = Bytes(2 * kChunk + 100, 1);
    const std::string strNew = Bytes(4 * kChunk + 300);
    const DataFileDigest digest = DigestOf({strNew, strOld});
    std::string strFlipped = strNew;
    for (size_t i = 0; i < 8; ++i)
        strFlipped[2 * kChunk + 1000 + i] ^= 0x5A;
    std::string strFirstByte = strNew;
    strFirstByte[0] ^= 1;
    struct Case {
        const char* pszName;
        std::string bytes;
        DigestCheck check;
    };
    const Case aCases[] = {
        {"as saved last", strNew, {true, strNew.size(), false}},
        {"as saved before (a crash before the rename)", strOld, {true, strOld.size(), false}},
        {"8 bytes changed in the third chunk", strFlipped, {false, 2 * kChunk, false}},
        {"the first byte changed", strFirstByte, {false, 0, false}},
        {"cut in the middle of a chunk", strNew.substr(0, 2 * kChunk + 40000), {false, 2 * kChunk + 40000, true}},
        {"cut at a chunk's end", strNew.substr(0, 3 * kChunk), {false, 3 * kChunk, true}},
        {"cut to nothing", std::string(), {false, 0, true}},
        {"bytes after the end", strNew + "more", {false, strNew.size(), false}},
        {"another file altogether", Bytes(4 * kChunk + 300, 9), {false, 0, false}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const DigestCheck check = Check(c.bytes, digest);
        EXPECT_EQ(check.bIntact, c.check.bIntact);
        if (!c.check.bIntact) {
            EXPECT_EQ(check.nTrusted, c.check.nTrusted);
            EXPECT_EQ(check.bShort, c.check.bShort);
        }
    }
}
