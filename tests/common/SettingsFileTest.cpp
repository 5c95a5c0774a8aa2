// Opening and saving the settings file: the service in its own folder, the
// viewer through the hand-off folder and the control channel.
#include "common/ServiceSettingsFile.h"
#include "common/ViewerSettingsFile.h"
#include "common/ZandrelDoc.h"
#include "platform/AtomicFile.h"
#include "platform/ControlProtocol.h"
#include "platform/ControlServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Checks the opening and saving of the settings file on real files in a temporary folder. Each
// service test lays out the state folder, makes one call and then compares the return value, the
// document and the bytes on disk. The viewer tests do the same through m_target, which names the
// server folder, the hand-off folder and the control socket. Expected bytes come from Store() on a
// document built here, so the tests follow the file format without spelling it out.
CZandrelDoc FirstRunDoc()
{
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    doc.SetFirstRunValues();
    return doc;
}

// Sets a number, a text and a list on top of the first-run values, so a comparison covers one
// member of each kind.
CZandrelDoc SampleDoc()
{
    CZandrelDoc doc = FirstRunDoc();
    doc.m_nAlertsKeepDays = 7;
    doc.m_strSmtpPassword = "smtp-secret";
    doc.m_arrScanNowRequests = {"0050C2AABBCC"};
    return doc;
}

// gtest builds a new object of this class for each test, so a change to m_target or to the folders
// does not reach the next test.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char szRoot[] = "/tmp/zandrel-settings-XXXXXX";
        ASSERT_NE(mkdtemp(szRoot), nullptr);
        m_strRoot = szRoot;
        m_strState = m_strRoot + "/state";
        m_strHandOff = m_strRoot + "/handoff";
        ASSERT_EQ(mkdir(m_strState.c_str(), 0750), 0);
        ASSERT_EQ(mkdir(m_strHandOff.c_str(), 0770), 0);
        m_target.strServerPath = m_strState;
        m_target.strHandOffFolder = m_strHandOff;
        // Nothing listens here until a test starts a CControlServer. The run folder is not made in
        // SetUp either.
        m_target.strControlSocket = m_strRoot + "/run/control";
        m_target.strVersion = kZandrelVersion;
        // Keeps the tests short in which every try fails.
        m_target.retryWait = 1ms;
    }
    // gtest also calls this after a fatal assertion in the test body, so the folder goes away in
    // that case too.
    void TearDown() override { std::filesystem::remove_all(m_strRoot); }

    std::string Settings() const { return m_strState + "/Zandrel.ini"; }
    std::string HandOff() const { return m_strHandOff + "/Zandrel.ini"; }

    // Uses EXPECT because an ASSERT macro can only stand in a function that returns void. After a
    // failed read the caller goes on with whatever bytes holds.
    static std::string Read(const std::string& strPath)
    {
        std::string bytes;
        EXPECT_EQ(zfile::ReadWhole(strPath, bytes), 0) << strPath;
        return bytes;
    }
    static bool Exists(const std::string& strPath)
    {
        struct stat st {};
        return ::lstat(strPath.c_str(), &st) == 0;
    }
    // lstat describes a link itself, not its target. The mask drops the file type bits, so the
    // result compares directly with a value such as 0640.
    static mode_t Mode(const std::string& strPath)
    {
        struct stat st {};
        EXPECT_EQ(::lstat(strPath.c_str(), &st), 0) << strPath;
        return st.st_mode & 07777;
    }
    // Only the named files are left in the folder (no temporaries).
    static std::vector<std::string> Files(const std::string& strFolder)
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(strFolder))
            names.push_back(e.path().filename());
        // A directory iterator promises no order, and the callers compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_strRoot, m_strState, m_strHandOff;
    ViewerSettingsTarget m_target;
    // Passed to the viewer calls; no test locks it itself.
    std::recursive_mutex m_csSettings;
};

// --- the service ------------------------------------------------------------

TEST_F(SettingsFile, ServiceOpenCreatesAMissingFileWithTheFirstRunValues)
{
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    ASSERT_TRUE(ServiceOpenSettings(doc, m_strState));
    // A missing file counts as success here: the document takes the first-run values and the same
    // values go to disk.
    EXPECT_EQ(doc, FirstRunDoc());
    EXPECT_EQ(Read(Settings()), FirstRunDoc().Store());
    EXPECT_EQ(Mode(Settings()), 0640u);
    EXPECT_EQ(Files(m_strState), std::vector<std::string> {"Zandrel.ini"});

    // The next start reads it.
    CZandrelDoc again;
    again.m_strVersion = kZandrelVersion;
    ASSERT_TRUE(ServiceOpenSettings(again, m_strState));
    EXPECT_EQ(again, FirstRunDoc());
}

TEST_F(SettingsFile, ServiceOpenReadsAnExistingFile)
{
    ASSERT_EQ(zfile::WriteAtomic(Settings(), SampleDoc().Store()), 0);
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    ASSERT_TRUE(ServiceOpenSettings(doc, m_strState));
    EXPECT_EQ(doc, SampleDoc());
}

// A settings file that exists but cannot be read is never replaced, and the
// document keeps its values.
TEST_F(SettingsFile, ServiceOpenFailuresLeaveTheFileAndTheDocumentAlone)
{
    const std::string good = SampleDoc().Store();
    const std::string elsewhere = m_strRoot + "/elsewhere.ini";
    // In the version case the literal is split because "\x032" would be read as one hexadecimal
    // escape. Its four bytes, a 3 and "2.7", take the place of the first four bytes of good.
    const struct {
        const char* pszName;
        std::function<void()> fnMake;
    } kCases[] = {
        {"cut short", [&] { zfile::WriteAtomic(Settings(), good.substr(0, good.size() / 2)); }},
        {"unknown version", [&] { zfile::WriteAtomic(Settings(), "\x03" "2.7" + good.substr(4)); }},
        {"empty", [&] { zfile::WriteAtomic(Settings(), ""); }},
        {"a folder", [&] { mkdir(Settings().c_str(), 0750); }},
        {"a symbolic link", [&] {
             // The target holds good settings, so only the link itself can be the reason for the
             // failure.
             zfile::WriteAtomic(elsewhere, good);
             ASSERT_EQ(symlink(elsewhere.c_str(), Settings().c_str()), 0);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // Clears a file, a folder or a link left by the previous case. A link is removed without
        // touching its target, and a missing path is no error.
        std::filesystem::remove_all(Settings());
        c.fnMake();
        struct stat before {};
        ASSERT_EQ(::lstat(Settings().c_str(), &before), 0);
        const std::string bytes = S_ISREG(before.st_mode) ? Read(Settings()) : "";

        CZandrelDoc doc;
        doc.m_strVersion = kZandrelVersion;
        // Set by hand, so that an open that fails halfway and leaves a changed document shows up
        // against kept.
        doc.m_nAlertsKeepDays = 3;
        const CZandrelDoc kept = doc;
        EXPECT_FALSE(ServiceOpenSettings(doc, m_strState));
        EXPECT_EQ(doc, kept);

        struct stat after {};
        ASSERT_EQ(::lstat(Settings().c_str(), &after), 0);
        // The same inode means that no new file was renamed over the old one, which equal bytes
        // alone would not show.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (S_ISREG(after.st_mode)) {
            EXPECT_EQ(Read(Settings()), bytes);
        }
    }
    EXPECT_EQ(Read(elsewhere), good);
}

TEST_F(SettingsFile, ServiceOpenFailsWhenTheFileCannotBeCreated)
{
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    EXPECT_FALSE(ServiceOpenSettings(doc, m_strRoot + "/missing-folder"));
    // The first-run values must not stay in the document when they could not be written, so it has
    // to equal one that was never opened.
    CZandrelDoc untouched;
    untouched.m_strVersion = kZandrelVersion;
    EXPECT_EQ(doc, untouched);
}

TEST_F(SettingsFile, ServiceSaveReplacesTheFileWhole)
{
    // Starts with 0600 so that the 0640 checked below must come from the save and not from the old
    // file.
    ASSERT_EQ(zfile::WriteAtomic(Settings(), FirstRunDoc().Store(), 0600), 0);
    struct stat before {};
    ASSERT_EQ(::lstat(Settings().c_str(), &before), 0);

    ASSERT_TRUE(ServiceSaveSettings(SampleDoc(), m_strState, 1ms));
    EXPECT_EQ(Read(Settings()), SampleDoc().Store());
    EXPECT_EQ(Mode(Settings()), 0640u);
    struct stat after {};
    ASSERT_EQ(::lstat(Settings().c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino); // a new file renamed in, not a rewrite in place
    EXPECT_EQ(Files(m_strState), std::vector<std::string> {"Zandrel.ini"});
}

TEST_F(SettingsFile, ServiceSaveDoesNotCreateAMissingFile)
{
    // Unlike the open, a save needs a file that is already there.
    EXPECT_FALSE(ServiceSaveSettings(SampleDoc(), m_strState, 1ms));
    EXPECT_TRUE(Files(m_strState).empty());
}

TEST_F(SettingsFile, ServiceSaveThatKeepsFailingLeavesTheOldFile)
{
    const std::string old = FirstRunDoc().Store();
    ASSERT_EQ(zfile::WriteAtomic(Settings(), old), 0);
    // The temporary's place is taken by a folder: every try fails.
    ASSERT_EQ(mkdir((Settings() + ".tmp").c_str(), 0750), 0);
    // A folder cannot be opened for writing even by root, so the failure does not depend on the
    // user who runs the tests.
    EXPECT_FALSE(ServiceSaveSettings(SampleDoc(), m_strState, 1ms));
    EXPECT_EQ(Read(Settings()), old);
}

// --- the viewer -------------------------------------------------------------

TEST_F(SettingsFile, ViewerOpenFailsWhenNoTryReadTheFile)
{
    CZandrelDoc doc = SampleDoc();
    doc.m_strVersion = "old";
    EXPECT_FALSE(ViewerOpenSettings(doc, m_csSettings, m_target));
    CZandrelDoc expected = SampleDoc();
    EXPECT_EQ(doc, expected); // the version is set, nothing else changed

    // A file that exists but never reads: every try fails.
    ASSERT_EQ(zfile::WriteAtomic(Settings(), "\x03" "3.6\x01"), 0);
    EXPECT_FALSE(ViewerOpenSettings(doc, m_csSettings, m_target));
    EXPECT_EQ(doc, expected);
}

TEST_F(SettingsFile, ViewerOpenReadsTheWaitingHandOffOfTheLocalServer)
{
    // The keep days, 1 for the server's file and 2 for the hand-off, tell which of the two was
    // read.
    CZandrelDoc server = SampleDoc();
    server.m_nAlertsKeepDays = 1;
    CZandrelDoc handed = SampleDoc();
    handed.m_nAlertsKeepDays = 2;
    ASSERT_EQ(zfile::WriteAtomic(Settings(), server.Store()), 0);

    CZandrelDoc doc;
    ASSERT_TRUE(ViewerOpenSettings(doc, m_csSettings, m_target));
    EXPECT_EQ(doc.m_nAlertsKeepDays, 1);
    EXPECT_EQ(doc.m_strVersion, kZandrelVersion);

    // With both files present the hand-off wins.
    ASSERT_EQ(zfile::WriteAtomic(HandOff(), handed.Store(), 0660), 0);
    ASSERT_TRUE(ViewerOpenSettings(doc, m_csSettings, m_target));
    EXPECT_EQ(doc.m_nAlertsKeepDays, 2);

    // A remote server's own file is read, never the local hand-off.
    m_target.strServerHost = "fileserver";
    ASSERT_TRUE(ViewerOpenSettings(doc, m_csSettings, m_target));
    EXPECT_EQ(doc.m_nAlertsKeepDays, 1);
}

TEST_F(SettingsFile, ViewerSaveWithNoServiceWritesTheHandOffAndFails)
{
    // False means that the service did not accept the settings, not that nothing was written: the
    // hand-off stays in its folder.
    EXPECT_FALSE(ViewerSaveSettings(SampleDoc(), m_csSettings, m_target));
    EXPECT_EQ(Read(HandOff()), SampleDoc().Store());
    EXPECT_EQ(Mode(HandOff()), 0660u);
    EXPECT_EQ(Files(m_strHandOff), std::vector<std::string> {"Zandrel.ini"});
}

TEST_F(SettingsFile, ViewerSaveSucceedsOnlyWhenTheServiceAcceptsTheCode)
{
    // The server's handler uses both while the test body sets and reads them, hence the atomics.
    std::atomic<uint32_t> nStatus {zctl::kAccepted};
    std::atomic<int> nCalls {0};
    std::string handedOver;
    zctl::CControlServer server;
    ASSERT_EQ(server.Start(m_target.strControlSocket,
                           [&](uint32_t nCode) {
                               EXPECT_EQ(nCode, zctl::SVC_CONTROL_APPLY_SETTINGS);
                               // The hand-off is complete before the code is sent.
                               zfile::ReadWhole(HandOff(), handedOver);
                               ++nCalls;
                               return nStatus.load();
                           }),
              0);

    EXPECT_TRUE(ViewerSaveSettings(SampleDoc(), m_csSettings, m_target));
    // An accepted code ends the tries at once.
    EXPECT_EQ(nCalls, 1);
    EXPECT_EQ(handedOver, SampleDoc().Store());

    for (uint32_t nRefusal : {uint32_t(zctl::kDenied), uint32_t(zctl::kNotReady)}) {
        SCOPED_TRACE(nRefusal);
        nStatus = nRefusal;
        nCalls = 0;
        EXPECT_FALSE(ViewerSaveSettings(SampleDoc(), m_csSettings, m_target));
        // A refusal is tried again: the handler sees the code five times before the save gives up.
        EXPECT_EQ(nCalls, 5);
    }
    // Stopped while the variables that the handler captures by reference still exist.
    server.Stop();
}

TEST_F(SettingsFile, ViewerSaveToARemoteServerWritesNothing)
{
    m_target.strServerHost = "fileserver";
    EXPECT_FALSE(ViewerSaveSettings(SampleDoc(), m_csSettings, m_target));
    // The same call with a local target leaves a file here even when it fails.
    EXPECT_TRUE(Files(m_strHandOff).empty());
}

} // namespace
