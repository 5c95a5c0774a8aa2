// The viewer's open and save of the settings document: the selected
// server's file, the hand-off folder and the control channel.
#include "tests/common/settings/SettingsFolders.h"
#include "viewer/core/config/ViewerSettingsFile.h"
#include "platform/ControlProtocol.h"
#include "platform/accounts/ControlServer.h"

#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class ViewerSettingsFile : public SettingsFolders {
protected:
    void SetUp() override
    {
        SettingsFolders::SetUp();
        m_target.strServerPath = m_strState;
        m_target.strHandOffFolder = m_strHandOff;
        m_target.strControlSocket = m_strRoot + "/run/control";
        m_target.strVersion = kZandrelVersion;
        m_target.retryWait = 1ms;
    }

    ViewerSettingsTarget m_target;
    std::recursive_mutex m_csSettings;
};

TEST_F(ViewerSettingsFile, OpenFailsWhenNoTryReadTheFile)
{
    CZandrelDoc doc = SampleDoc();
    doc.m_strVersion = "old";
    EXPECT_FALSE(ViewerOpenSettings(doc, m_csSettings, m_target));
    CZandrelDoc expected = SampleDoc();
    EXPECT_EQ(doc, expected); // the version is set, nothing else changed

    // A file that exists but never reads: every try fails.
    ASSERT_EQ(zfile::WriteAtomic(Settings(),
                                 "\x03"
                                 "3.6\x01"),
              0);
    EXPECT_FALSE(ViewerOpenSettings(doc, m_csSettings, m_target));
    EXPECT_EQ(doc, expected);
}

TEST_F(ViewerSettingsFile, OpenReadsTheWaitingHandOffOfTheLocalServer)
{
    CZandrelDoc server = SampleDoc();
    server.m_nAlertsKeepDays = 1;
    CZandrelDoc handed = SampleDoc();
    handed.m_nAlertsKeepDays = 2;
    ASSERT_EQ(zfile::WriteAtomic(Settings(), server.Store()), 0);

    CZandrelDoc doc;
    ASSERT_TRUE(ViewerOpenSettings(doc, m_csSettings, m_target));
    EXPECT_EQ(doc.m_nAlertsKeepDays, 1);
    EXPECT_EQ(doc.m_strVersion, kZandrelVersion);

    ASSERT_EQ(zfile::WriteAtomic(HandOff(), handed.Store(), 0660), 0);
    ASSERT_TRUE(ViewerOpenSettings(doc, m_csSettings, m_target));
    EXPECT_EQ(doc.m_nAlertsKeepDays, 2);

    // A remote server's own file is read, never the local hand-off.
    m_target.strServerHost = "fileserver";
    ASSERT_TRUE(ViewerOpenSettings(doc, m_csSettings, m_target));
    EXPECT_EQ(doc.m_nAlertsKeepDays, 1);
}

// At the hand-off's name, anything but a regular file within the service's
// bound that holds a settings document counts as absent: the open reads the
// server's file, without reading a huge file into memory, and the log says
// why once.
TEST_F(ViewerSettingsFile, OpenPassesOverWhatCannotBeAHandOff)
{
    CZandrelDoc server = SampleDoc();
    server.m_nAlertsKeepDays = 1;
    ASSERT_EQ(zfile::WriteAtomic(Settings(), server.Store()), 0);
    const struct {
        const char* pszName;
        std::function<void()> fnMake;
        const char* pszWhy;
    } cases[] = {
        {"a folder", [&] { ASSERT_EQ(mkdir(HandOff().c_str(), 0770), 0); }, "not a regular file"},
        {"a symbolic link", [&] { ASSERT_EQ(symlink(Settings().c_str(), HandOff().c_str()), 0); },
         "not a regular file"},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(HandOff().c_str(), 0660), 0); }, "not a regular file"},
        {"a 1 TiB sparse file",
         [&] {
             const int fd = open(HandOff().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0660);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(ftruncate(fd, off_t(1) << 40), 0);
             close(fd);
         },
         "larger than 4194304 bytes"},
        {"not a settings document", [&] { ASSERT_EQ(zfile::WriteAtomic(HandOff(), "garbage", 0660), 0); },
         "not a settings document"},
    };
    static QStringList s_arrLog;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& strText) { s_arrLog << strText; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        s_arrLog.clear();
        c.fnMake();
        for (int i = 0; i < 2; ++i) {
            CZandrelDoc doc;
            ASSERT_TRUE(ViewerOpenSettings(doc, m_csSettings, m_target));
            EXPECT_EQ(doc.m_nAlertsKeepDays, 1);
        }
        EXPECT_EQ(s_arrLog, QStringList {QString("The settings hand-off is passed over: ") + c.pszWhy});
        std::filesystem::remove_all(HandOff());
        CZandrelDoc doc; // gone: the next one is said again
        ASSERT_TRUE(ViewerOpenSettings(doc, m_csSettings, m_target));
    }
    qInstallMessageHandler(previous);
}

TEST_F(ViewerSettingsFile, SaveWithNoServiceFailsAndLeavesNoHandOff)
{
    EXPECT_FALSE(ViewerSaveSettings(SampleDoc(), m_csSettings, m_target));
    EXPECT_TRUE(Files(m_strHandOff).empty());
}

TEST_F(ViewerSettingsFile, SaveSucceedsOnlyWhenTheServiceAcceptsTheCode)
{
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
    EXPECT_EQ(nCalls, 1);
    EXPECT_EQ(handedOver, SampleDoc().Store());
    EXPECT_EQ(Mode(HandOff()), 0660u); // the service takes it over

    for (uint32_t nRefusal : {uint32_t(zctl::kDenied), uint32_t(zctl::kNotReady)}) {
        SCOPED_TRACE(nRefusal);
        nStatus = nRefusal;
        nCalls = 0;
        EXPECT_FALSE(ViewerSaveSettings(SampleDoc(), m_csSettings, m_target));
        EXPECT_EQ(nCalls, 5);
        EXPECT_TRUE(Files(m_strHandOff).empty()); // refused: nothing waits
    }
    server.Stop();
}

TEST_F(ViewerSettingsFile, SaveToARemoteServerWritesNothing)
{
    m_target.strServerHost = "fileserver";
    EXPECT_FALSE(ViewerSaveSettings(SampleDoc(), m_csSettings, m_target));
    EXPECT_TRUE(Files(m_strHandOff).empty());
}

} // namespace
