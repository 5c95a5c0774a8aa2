// The SNMPv3 engine's boot counter file.
#include "service/snmp/SnmpBootCounter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// Runs RaiseBootCounter on counter files in a scratch folder made anew for each test, then
// compares the count it returns and the text it leaves. One table holds files whose count must
// rise or stay at its maximum, the other holds files that must be refused unchanged. The engine id
// "Zandrel" stands in the file as its ASCII bytes in hexadecimal, 5A616E6472656C.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BootCounterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/zandrel-boots-XXXXXX";
        m_strDir = mkdtemp(tmpl);
        m_strFile = m_strDir + "/snmpv3_boot_counter";
    }
    void TearDown() override { std::filesystem::remove_all(m_strDir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // counter is raised.
    void Write(const std::string& text) { std::ofstream(m_strFile) << text; }

    std::string m_strDir, m_strFile;
};

TEST_F(BootCounterTest, RaisesTheEnginesLineAndKeepsTheRest)
{
    // A listed count goes up by one, 41 to 42, and a lower-case id comes back in upper case. At
    // 2147483647 (2^31 - 1) the count stays put instead of wrapping.
    struct Case {
        const char* pszName;
        const char* pszBefore; // nullptr: no file
        uint32_t nBoots;
        const char* pszAfterTail; // the file ends with this
    } cases[] = {
        {"no file", nullptr, 1, "\n5A616E6472656C 1\n"},
        {"engine not listed", "# c\n0102030405 9\n", 1, "# c\n0102030405 9\n5A616E6472656C 1\n"},
        {"lower-case id", "# c\n5a616e6472656c 41\n0102030405 9\n", 42, "# c\n5A616E6472656C 42\n0102030405 9\n"},
        {"no final newline", "5A616E6472656C 7", 8, "5A616E6472656C 8"},
        {"at the maximum", "5A616E6472656C 2147483647\n", 2147483647u, "5A616E6472656C 2147483647\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(m_strFile);
        if (c.pszBefore)
            Write(c.pszBefore);
        uint32_t nBoots = 0;
        std::string strError;
        ASSERT_TRUE(RaiseBootCounter(m_strFile, "Zandrel", nBoots, strError)) << c.pszName << ": " << strError;
        EXPECT_EQ(nBoots, c.nBoots) << c.pszName;
        std::string text = ReadText(m_strFile);
        // Checked first because a shorter text would make the unsigned subtraction below wrap and
        // substr throw.
        ASSERT_GE(text.size(), std::strlen(c.pszAfterTail)) << c.pszName;
        EXPECT_EQ(text.substr(text.size() - std::strlen(c.pszAfterTail)), c.pszAfterTail) << c.pszName;
        if (!c.pszBefore) {
            EXPECT_EQ(text[0], '#');
        }
    }
}

TEST_F(BootCounterTest, RefusesBadFilesAndLeavesThemAlone)
{
    struct Case {
        const char* pszName;
        const char* pszText;
    } cases[] = {
        {"no counter", "# c\n5A616E6472656C\n"},       {"blank counter", "5A616E6472656C   \n"},
        {"not a number", "5A616E6472656C 12x\n"},      {"negative", "5A616E6472656C -3\n"},
        {"too large", "5A616E6472656C 99999999999\n"},
    };
    for (const Case& c : cases) {
        Write(c.pszText);
        uint32_t nBoots = 0;
        std::string strError;
        EXPECT_FALSE(RaiseBootCounter(m_strFile, "Zandrel", nBoots, strError)) << c.pszName;
        EXPECT_FALSE(strError.empty());
        EXPECT_EQ(ReadText(m_strFile), c.pszText) << c.pszName;
    }

    // Never through a symbolic link, and never onto one.
    std::filesystem::remove(m_strFile);
    // The target holds a valid line, so only the link can cause the refusal; a followed link would
    // leave 4 here.
    std::ofstream(m_strDir + "/elsewhere") << "5A616E6472656C 3\n";
    std::filesystem::create_symlink(m_strDir + "/elsewhere", m_strFile);
    uint32_t nBoots = 0;
    std::string strError;
    EXPECT_FALSE(RaiseBootCounter(m_strFile, "Zandrel", nBoots, strError));
    EXPECT_EQ(ReadText(m_strDir + "/elsewhere"), "5A616E6472656C 3\n");

    // A folder that cannot be written to.
    EXPECT_FALSE(RaiseBootCounter("/nonexistent-folder/snmpv3_boot_counter", "Zandrel", nBoots, strError));
}

} // namespace
