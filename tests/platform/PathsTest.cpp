/*
 * Writes small settings files, has AdoptDaemonFolders read them and checks the folders that
 * StateDir, HandoffDir and RuntimeDir then give. The fixture clears the three folder variables
 * first, because a value already in the environment wins over the file, and puts them back
 * afterwards. A folder that neither source sets has its default.
 */
#include "platform/Paths.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The three folder variables, restored after each case.
class AdoptDaemonFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* pszName : kNames) {
            const char* v = std::getenv(pszName);
            // Unset and empty are both saved as an empty string, and TearDown unsets the variable
            // for either.
            m_saved.emplace_back(v ? v : "");
            unsetenv(pszName);
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (m_saved[i].empty())
                unsetenv(kNames[i]);
            else
                setenv(kNames[i], m_saved[i].c_str(), 1);
        }
    }
    std::string Write(const std::string& strText)
    {
        const std::string strPath = m_dir.Str() + "/zandrelsrv";
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the path is returned.
        std::ofstream(strPath) << strText;
        return strPath;
    }

    static constexpr const char* kNames[] = {"ZANDREL_STATE_DIR", "ZANDREL_HANDOFF_DIR", "ZANDREL_RUNTIME_DIR"};
    std::vector<std::string> m_saved;
    ztest::CTempFolder m_dir;
};

TEST_F(AdoptDaemonFoldersTest, TakesTheFoldersTheUnitGivesTheDaemon)
{
    // Blanks around the name and the value are dropped and so are the quotes, while the blank
    // inside "in box" stays. The line without an equals sign does not stop the reading.
    zpath::AdoptDaemonFolders(Write("# folders of this site\n"
                                    "ZANDREL_STATE_DIR=/srv/zandrel\n"
                                    "  ZANDREL_HANDOFF_DIR = \"/srv/zandrel/in box\"  \n"
                                    "; ZANDREL_RUNTIME_DIR=/nowhere\n"
                                    "ZANDREL_SMTP_TLS=1\n"
                                    "garbage line\n"));
    EXPECT_EQ(zpath::StateDir(), "/srv/zandrel");
    EXPECT_EQ(zpath::HandoffDir(), "/srv/zandrel/in box");
    EXPECT_EQ(zpath::RuntimeDir(), "/run/zandrel"); // a comment is no setting
    EXPECT_EQ(std::getenv("ZANDREL_SMTP_TLS"), nullptr);
}

// The unit's environment keeps the last line that sets a variable: the
// viewer takes the same one (an emptied folder is the default).
TEST_F(AdoptDaemonFoldersTest, TheLastLineOfAFolderWinsAsInTheUnit)
{
    zpath::AdoptDaemonFolders(Write("ZANDREL_STATE_DIR=/srv/old\n"
                                    "ZANDREL_HANDOFF_DIR=/srv/in\n"
                                    "ZANDREL_STATE_DIR=/srv/zandrel\n"
                                    "ZANDREL_HANDOFF_DIR=\n"));
    EXPECT_EQ(zpath::StateDir(), "/srv/zandrel");
    EXPECT_EQ(zpath::HandoffDir(), "/var/lib/zandrel/handoff");
}

TEST_F(AdoptDaemonFoldersTest, TheEnvironmentWinsAndAMissingFileChangesNothing)
{
    setenv("ZANDREL_STATE_DIR", "/mine", 1);
    zpath::AdoptDaemonFolders(Write("ZANDREL_STATE_DIR=/srv/zandrel\n"));
    EXPECT_EQ(zpath::StateDir(), "/mine");
    // The file read before names only the state folder and this one does not exist, so the handoff
    // folder is still the default.
    zpath::AdoptDaemonFolders(m_dir.Str() + "/missing");
    EXPECT_EQ(zpath::HandoffDir(), "/var/lib/zandrel/handoff");
}

} // namespace
