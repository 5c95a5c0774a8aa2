// Node files: which lines name a node, and which files are read at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "service/scan/nodes/NodeFiles.h"

namespace {

// Each row gives one raw line, with its line end, to ParseNodeFileLine. An accepted line yields
// the MAC as 12 upper-case digits without separators, and the target stripped of the blanks and
// carriage return after it.
TEST(NodeFiles, Lines)
{
    const struct {
        const char* pszLine;
        const char* pszMac; // empty: the line is skipped
        const char* pszTarget;
    } cases[] = {
        {"00-50-C2-AA-BB-CC\t10.0.0.5\n", "0050C2AABBCC", "10.0.0.5"},
        {"0050.c2aa.bbcc, host-1.lab.example \r\n", "0050C2AABBCC", "host-1.lab.example"},
        {"00:50:c2:aa:bb:cc;ws_01\n", "0050C2AABBCC", "ws_01"},
        {"00-50-C2-AA-BB-C\t10.0.0.5\n", "", ""},  // 11 digits
        {"0050C2AABBCC", "", ""},                  // no separator: no MAC text
        {"0050C2AABBCC\n", "", ""},                // nothing after the MAC
        {"0050C2AABBCC 10.0.0.5 extra\n", "", ""}, // more than one name
        {"0050C2AABBCC 10.0.0.256\n", "", ""},
        {"0050C2AABBCC 10.1\n", "", ""}, // not four parts, and no name
        {"0050C2AABBCC -host\n", "", ""},
        {"0050C2AABBCC a;b\n", "", ""},
        {"0050C2AABBCC $(reboot)\n", "", ""},
        {"0050C2AABBCC ../../etc/passwd\n", "", ""},
    };
    for (const auto& c : cases) {
        const auto line = ParseNodeFileLine(c.pszLine);
        // Skipped rows leave the loop here, as an empty result has no strMac or strTarget to read.
        if (*c.pszMac == '\0') {
            EXPECT_FALSE(line) << c.pszLine;
            continue;
        }
        ASSERT_TRUE(line) << c.pszLine;
        EXPECT_EQ(line->strMac, c.pszMac);
        EXPECT_EQ(line->strTarget, c.pszTarget);
    }
    // Host name limits: 254 characters in a single label is too long, and so is a 64-character
    // label before ".lab". A label of exactly 63 passes, even with the closing dot of a full name.
    EXPECT_FALSE(IsAddressOrHostName(std::string(254, 'a')));
    EXPECT_FALSE(IsAddressOrHostName(std::string(64, 'a') + ".lab"));
    EXPECT_TRUE(IsAddressOrHostName(std::string(63, 'a') + ".lab."));
}

class NodeFilesRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder.
        m_dir = std::filesystem::temp_directory_path() / ("zandrel-nodefiles-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Collects the pieces as strings of their own, in the order the callback gets them.
    std::vector<std::string> Read(const std::filesystem::path& path, bool* pbOpened = nullptr)
    {
        std::vector<std::string> arrPieces;
        const bool bOpened = ReadNodeFile(path, [&](std::string_view str) { arrPieces.emplace_back(str); });
        if (pbOpened)
            *pbOpened = bOpened;
        return arrPieces;
    }

    std::filesystem::path m_dir;
};

TEST_F(NodeFilesRead, RegularFilesOnlyInPiecesOf1023)
{
    const std::filesystem::path file = m_dir / "nodes.txt";
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // Read opens the file.
    std::ofstream(file) << "0050C2AABBCC\t10.0.0.5\n" << std::string(1500, 'x') << "\nlast";
    const std::vector<std::string> arrPieces = Read(file);
    // The 22-character line comes whole with its newline. The 1500 x's and their newline make 1501
    // characters, split into 1023 and 478. The last line comes without a newline, as it has none.
    ASSERT_EQ(arrPieces.size(), 4u);
    EXPECT_EQ(arrPieces[0], "0050C2AABBCC\t10.0.0.5\n");
    EXPECT_EQ(arrPieces[1].size(), 1023u);
    EXPECT_EQ(arrPieces[2].size(), 1500u - 1023u + 1u);
    EXPECT_EQ(arrPieces[3], "last");

    // A symbolic link, a folder and a FIFO are not read (the FIFO would
    // otherwise hold the scanner until a writer came).
    bool bOpened = true;
    // The link leads to the file just read, so only its being a link can cause the refusal.
    std::filesystem::create_symlink(file, m_dir / "link.txt");
    Read(m_dir / "link.txt", &bOpened);
    EXPECT_FALSE(bOpened);
    Read(m_dir, &bOpened);
    EXPECT_FALSE(bOpened);
    // Without this assertion a failed mkfifo would let the next check pass on a missing path.
    ASSERT_EQ(mkfifo((m_dir / "fifo").c_str(), 0600), 0);
    Read(m_dir / "fifo", &bOpened);
    EXPECT_FALSE(bOpened);
    Read(m_dir / "missing.txt", &bOpened);
    EXPECT_FALSE(bOpened);
}

} // namespace
