// The chunk hashes files are compared by: a stream fed in any pieces hashes
// as the whole, each entry is the hash of its chunk alone, and a changed
// byte changes its own chunk's entry only.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/archive/ByteHash.h"

namespace {

constexpr size_t kChunk = CChunkHasher::kChunkSize;

std::string RandomBytes(size_t nSize)
{
    std::mt19937_64 random(nSize);
    std::string str(nSize, '\0');
    for (char& c : str)
        c = static_cast<char>(random());
    return str;
}

TEST(ByteHash, PiecesHashAsEachChunkAlone)
{
    const size_t aSizes[] = {0, 1, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk + kChunk / 2};
    const size_t aPieces[] = {1, 7, 4093, kChunk - 3, kChunk + 5};
    for (size_t nSize : aSizes) {
        const std::string strBytes = RandomBytes(nSize);
        // Worked out apart: one hash of each chunk's bytes.
        CChunkHashes arrExpected;
        for (size_t n = 0; n < nSize; n += kChunk)
            arrExpected.push_back(HashBytes(std::string_view(strBytes).substr(n, kChunk)));
        EXPECT_EQ(HashChunks(strBytes), arrExpected) << nSize << " bytes whole";
        for (size_t nPiece : aPieces) {
            if (nPiece > 4093 && nSize < kChunk)
                continue;
            CChunkHasher hasher;
            for (size_t n = 0; n < nSize; n += nPiece)
                hasher.Add(std::string_view(strBytes).substr(n, nPiece));
            EXPECT_EQ(hasher.Finish(), arrExpected) << nSize << " bytes in pieces of " << nPiece;
            EXPECT_TRUE(hasher.Finish().empty()) << "a finished hasher starts again empty";
        }
    }
}

TEST(ByteHash, AChangedByteChangesItsChunkOnly)
{
    const std::string strBytes = RandomBytes(3 * kChunk);
    const CChunkHashes arrBefore = HashChunks(strBytes);
    for (size_t nAt : {size_t {0}, kChunk - 1, kChunk, 3 * kChunk - 1}) {
        std::string strChanged = strBytes;
        strChanged[nAt] ^= 1;
        const CChunkHashes arrAfter = HashChunks(strChanged);
        ASSERT_EQ(arrAfter.size(), arrBefore.size());
        for (size_t i = 0; i < arrAfter.size(); ++i)
            EXPECT_EQ(arrAfter[i] != arrBefore[i], i == nAt / kChunk) << "byte " << nAt << ", chunk " << i;
    }
    // A file one byte longer differs in its last entry, or has one more.
    EXPECT_NE(HashChunks(strBytes + "x"), arrBefore);
    EXPECT_NE(HashChunks(strBytes.substr(0, strBytes.size() - 1)), arrBefore);
}

// A key in pieces hashes as the joined key, on either side of the length
// joined on the stack.
TEST(ByteHash, PiecesOfAKeyHashAsTheKey)
{
    for (size_t nDevice : {0, 12, 125, 126, 127, 300}) {
        const std::string strDevice = RandomBytes(nDevice);
        EXPECT_EQ(HashBytes({strDevice, "/", "17"}), HashBytes(strDevice + "/17")) << nDevice;
    }
    EXPECT_NE(HashBytes({"0011", "/", "7"}), HashBytes({"0011", "/", "8"}));
}

} // namespace
