// A Save that fails tells why: each cause brought about for real (the
// service stopped, starting, denying or refusing, the hand-off folder
// missing, the settings file unreadable or damaged, a lock or a file the
// user may not use, another change running, a remote server), the text it
// shows, and the access-permissions text only for a denied access; and an
// area shown while the settings could not be read.
#include "tests/viewer/support/FixtureServer.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/SettingsWnd.h"
#include "viewer/settings/kit/SettingsFaultText.h"
#include "platform/AtomicFile.h"
#include "platform/ControlProtocol.h"
#include "platform/accounts/ControlServer.h"

#include "common/records/ArchiveClasses.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ToldFault {
    unsigned nText;
    std::string strText;
};

class SettingsSaveFault : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        ASSERT_TRUE(m_dir.isValid());
        m_strFolder = m_dir.path().toStdString();
        m_fixture.m_settings.m_bAlertsScan = 1;
        m_fixture.m_settings.m_bEmailAlerts = 0;
        m_fixture.WriteTo(m_strFolder);
        m_target = FixtureServer::OfflineTarget(m_strFolder);
        m_target.strControlSocket = m_strFolder + "/control";
        m_target.strVersion = kZandrelVersion;
        std::filesystem::create_directory(m_target.strHandOffFolder);
        m_hub.SetServer(m_target);
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        m_pWnd = std::make_unique<CSettingsWnd>(
            SettingsContext {m_hub,
                             {},
                             [this](QMessageBox::Icon, unsigned nText) {
                                 m_arrTold.push_back({nText, {}});
                             },
                             nullptr,
                             {},
                             [this](QMessageBox::Icon icon, unsigned nText, const std::string& strText) {
                                 EXPECT_EQ(icon, QMessageBox::Critical);
                                 m_arrTold.push_back({nText, strText});
                             }});
        m_pWnd->resize(1000, 650);
        m_pWnd->show();
        m_pWnd->OnSettingsArea(ID_SETTINGS_ALERTS);
    }

    // The user shows the Alerts area, ticks a box and clicks Save.
    ToldFault Save()
    {
        m_arrTold.clear();
        m_pWnd->OnSettingsArea(ID_SETTINGS_ALERTS);
        CSettingsAreaPanel& alerts = *m_pWnd->ShownPanel();
        QTest::mouseClick(alerts.Box(1004), Qt::LeftButton);
        QTest::mouseClick(&m_pWnd->m_btnSave, Qt::LeftButton);
        EXPECT_EQ(m_arrTold.size(), 1u);
        return m_arrTold.empty() ? ToldFault {} : m_arrTold.back();
    }

    std::string Settings() const { return m_strFolder + "/Zandrel.ini"; }
    std::string HandOffFile() const { return m_target.strHandOffFolder + "/Zandrel.ini"; }

    QTemporaryDir m_dir;
    std::string m_strFolder;
    FixtureServer m_fixture;
    ViewerSettingsTarget m_target;
    CDataHub m_hub;
    std::unique_ptr<CSettingsWnd> m_pWnd;
    std::vector<ToldFault> m_arrTold;
};

TEST_F(SettingsSaveFault, EachCauseIsNamedWithItsPathAndError)
{
    const struct {
        const char* pszCase;
        std::function<void(zctl::CControlServer&)> fnMake; // the state the save meets
        unsigned nText;
        std::vector<std::string> arrSaid; // what the text holds
    } kCases[] = {
        {"the service stopped", [](zctl::CControlServer&) {}, IDS_SETTINGS_SAVE_SERVICE_STOPPED, {"not running"}},
        {"the service starting",
         [&](zctl::CControlServer& server) {
             server.Start(m_target.strControlSocket, [](uint32_t) { return uint32_t(zctl::kNotReady); });
         },
         IDS_SETTINGS_SAVE_SERVICE_STARTING,
         {"still starting"}},
        {"the service denies this user",
         [&](zctl::CControlServer& server) {
             server.Start(m_target.strControlSocket, [](uint32_t) { return uint32_t(zctl::kDenied); });
         },
         IDS_SETTINGS_SAVE_SERVICE_DENIED,
         {"no requests from your user account", "zandrel-admin"}},
        {"the service refuses the change",
         [&](zctl::CControlServer& server) {
             server.Start(m_target.strControlSocket, [](uint32_t) { return uint32_t(zctl::kRefused); });
         },
         IDS_SETTINGS_SAVE_SERVICE_REFUSED,
         {"refused the change"}},
        {"the hand-off folder missing while the service runs",
         [&](zctl::CControlServer& server) {
             std::filesystem::remove_all(m_target.strHandOffFolder);
             server.Start(m_target.strControlSocket, [](uint32_t) { return uint32_t(zctl::kAccepted); });
         },
         IDS_SETTINGS_SAVE_NO_HANDOFF,
         {m_target.strHandOffFolder, "does not exist"}},
        {"the hand-off folder missing while the service is stopped",
         [&](zctl::CControlServer&) { std::filesystem::remove_all(m_target.strHandOffFolder); },
         IDS_SETTINGS_SAVE_SERVICE_STOPPED,
         {"not running"}},
        {"a folder in the settings file's place",
         [&](zctl::CControlServer& server) {
             std::filesystem::remove(Settings());
             std::filesystem::create_directory(Settings());
             server.Start(m_target.strControlSocket, [](uint32_t) { return uint32_t(zctl::kAccepted); });
         },
         IDS_SETTINGS_SAVE_READ_FAILED,
         {Settings(), "cannot be read"}},
        {"a damaged settings file",
         [&](zctl::CControlServer& server) {
             ASSERT_EQ(zfile::WriteAtomic(Settings(),
                                          "\x03"
                                          "3.6\x01"),
                       0);
             server.Start(m_target.strControlSocket, [](uint32_t) { return uint32_t(zctl::kAccepted); });
         },
         IDS_SETTINGS_SAVE_DAMAGED,
         {Settings(), "does not hold readable settings"}},
        {"a folder in the hand-off's place that the service does not clear",
         [&](zctl::CControlServer& server) {
             std::filesystem::create_directories(HandOffFile() + "/inside");
             server.Start(m_target.strControlSocket, [](uint32_t) { return uint32_t(zctl::kAccepted); });
         },
         IDS_SETTINGS_SAVE_WRITE_FAILED,
         {HandOffFile(), "cannot be written", std::strerror(EISDIR)}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        m_fixture.WriteTo(m_strFolder);
        std::filesystem::remove_all(m_target.strHandOffFolder);
        std::filesystem::create_directory(m_target.strHandOffFolder);
        zctl::CControlServer server;
        c.fnMake(server);
        const ToldFault told = Save();
        server.Stop();
        std::filesystem::remove_all(Settings());
        EXPECT_EQ(told.nText, c.nText);
        for (const std::string& strSaid : c.arrSaid)
            EXPECT_NE(told.strText.find(strSaid), std::string::npos) << told.strText << " lacks " << strSaid;
        EXPECT_EQ(told.strText.find("access permissions"), std::string::npos) << told.strText;
        EXPECT_TRUE(m_pWnd->m_btnSave.isEnabled()); // ready for another try
    }
    // Once the service takes it, the same Save saves.
    m_fixture.WriteTo(m_strFolder);
    std::filesystem::remove_all(m_target.strHandOffFolder);
    std::filesystem::create_directory(m_target.strHandOffFolder);
    zctl::CControlServer server;
    ASSERT_EQ(server.Start(m_target.strControlSocket, [](uint32_t) { return uint32_t(zctl::kAccepted); }), 0);
    EXPECT_EQ(Save().nText, IDS_SETTINGS_SAVED);
}

// A file or folder the user may not use is a matter of access permissions,
// named with its path and the system's text. Run as root, the change is
// made by a child that becomes an unprivileged user.
TEST_F(SettingsSaveFault, ADeniedAccessIsToldAsOne)
{
    zctl::CControlServer server;
    ASSERT_EQ(server.Start(m_target.strControlSocket, [](uint32_t) { return uint32_t(zctl::kAccepted); }), 0);
    const struct {
        const char* pszCase;
        std::string strPath;
        mode_t mode;
        SettingsFault::Cause cause;
    } kCases[] = {
        {"an unreadable settings file", Settings(), 0600, SettingsFault::Cause::ReadFailed},
        {"a hand-off folder closed to the user", m_target.strHandOffFolder, 0700, SettingsFault::Cause::WriteFailed},
    };
    ::chmod(m_strFolder.c_str(), 0755);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        m_fixture.WriteTo(m_strFolder);
        ::chmod(Settings().c_str(), 0644);
        ::chmod(m_target.strHandOffFolder.c_str(), 0777);
        ASSERT_EQ(::chmod(c.strPath.c_str(), ::geteuid() == 0 ? c.mode : 0), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::geteuid() == 0
                && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
                    || ::setresuid(65534, 65534, 65534) != 0))
                ::_exit(100);
            SettingsFault fault;
            const auto change = m_hub.ChangeSettingsIf([](CZandrelDoc&) { return true; }, nullptr, &fault);
            int nFaults = change == CDataHub::SettingsChange::Failed ? 0 : 1;
            nFaults |= fault.cause == c.cause ? 0 : 2;
            nFaults |= fault.nError == EACCES ? 0 : 4;
            nFaults |= SettingsFaultTextId(fault) == IDS_SETTINGS_SAVE_NO_ACCESS ? 0 : 8;
            const std::string strText = SettingsFaultText(fault);
            nFaults |= strText.find("access permissions") != std::string::npos ? 0 : 16;
            nFaults |= strText.find(std::strerror(EACCES)) != std::string::npos ? 0 : 32;
            nFaults |= strText.find(c.cause == SettingsFault::Cause::ReadFailed ? c.strPath : c.strPath + "/")
                    != std::string::npos
                ? 0
                : 64;
            ::_exit(nFaults);
        }
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not failed, 2: another cause, 4: another error, 8: another text, "
                                             "16/32/64: the text lacks the permissions, the error or the path";
        ::chmod(c.strPath.c_str(), 0755);
    }
    server.Stop();
}

// An area shown while the settings file could not be read (the service
// not yet run) shows the viewer's copy, which was never the server's. Once
// the file is there, Save saves nothing: the area shows the server's
// settings and asks for the change again, which is then saved. (Its change
// was taken for one against another user's.)
TEST_F(SettingsSaveFault, AnAreaShownWithoutTheSettingsAsksForTheChangeAgain)
{
    auto pCopy = std::make_shared<CZandrelDoc>(*m_hub.CopySettings());
    pCopy->m_bEmailAlerts = 1; // the server's file says 0
    m_hub.SetSettings(pCopy);
    std::filesystem::remove(Settings());
    m_pWnd->OnSettingsArea(ID_SETTINGS_ALERTS);
    CSettingsAreaPanel& alerts = *m_pWnd->ShownPanel();
    ASSERT_TRUE(alerts.Box(1004)->isChecked());

    m_fixture.WriteTo(m_strFolder);
    zctl::CControlServer server;
    ASSERT_EQ(server.Start(m_target.strControlSocket, [](uint32_t) { return uint32_t(zctl::kAccepted); }), 0);
    QTest::mouseClick(alerts.Box(1004), Qt::LeftButton);
    QTest::mouseClick(&m_pWnd->m_btnSave, Qt::LeftButton);
    ASSERT_EQ(m_arrTold.size(), 1u);
    EXPECT_EQ(m_arrTold[0].nText, IDS_SETTINGS_SHOWN_UNREAD);
    EXPECT_FALSE(alerts.Box(1004)->isChecked()); // the server's
    EXPECT_FALSE(m_pWnd->m_btnSave.isEnabled());
    EXPECT_FALSE(std::filesystem::exists(HandOffFile()));

    QTest::mouseClick(alerts.Box(1004), Qt::LeftButton);
    QTest::mouseClick(&m_pWnd->m_btnSave, Qt::LeftButton);
    ASSERT_EQ(m_arrTold.size(), 2u);
    EXPECT_EQ(m_arrTold[1].nText, IDS_SETTINGS_SAVED);
    // The open reads the waiting hand-off first.
    ASSERT_TRUE(std::filesystem::exists(HandOffFile()));
    CZandrelDoc handed;
    std::recursive_mutex csRead;
    ASSERT_TRUE(ViewerOpenSettings(handed, csRead, m_target));
    EXPECT_EQ(handed.m_bEmailAlerts, 1);
    server.Stop();
}

// Hub-level causes: a change asked for while one runs on the same thread,
// and a server on another computer.
TEST_F(SettingsSaveFault, AChangeWithinAChangeAndARemoteServer)
{
    SettingsFault inner;
    m_hub.ChangeSettingsIf([&](CZandrelDoc&) {
        EXPECT_EQ(m_hub.ChangeSettingsIf([](CZandrelDoc&) { return true; }, nullptr, &inner),
                  CDataHub::SettingsChange::Failed);
        return false;
    });
    EXPECT_EQ(SettingsFaultTextId(inner), IDS_SETTINGS_SAVE_CHANGE_RUNNING);

    ViewerSettingsTarget remote = m_target;
    remote.strServerHost = "fileserver";
    m_hub.SetServer(remote);
    const ToldFault told = Save();
    EXPECT_EQ(told.nText, IDS_SETTINGS_SAVE_REMOTE);
    EXPECT_NE(told.strText.find("another computer"), std::string::npos) << told.strText;
}

} // namespace
