// The viewer's start-up: first-run settings, one viewer per user, the
// settings document of the default server, and the permissions the router
// checks against it.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/MainFrame.h"
#include "viewer/SingleInstance.h"
#include "viewer/ZandrelApp.h"
#include "viewer/ZandrelAreas.h"
#include "viewer/core/service/ServiceControl.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "tests/support/WaitLimit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Folders of one test: the user's configuration and runtime folders, the
// service's state folder and a hand-off folder that nobody creates.
class ViewerStart : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folders.IsValid()); }

    QString Path(const char* pszName) const { return m_folders.Path(pszName); }
    QString SettingsFile() const { return m_folders.SettingsFile(); }

    // The viewer program with this test's folders.
    QProcess* Viewer(const QStringList& arrArguments)
    {
        auto* pProcess = new QProcess(&m_owner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", Path("config"));
        env.insert("XDG_RUNTIME_DIR", Path("runtime"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        pProcess->setProcessEnvironment(env);
        pProcess->setProgram(QString::fromUtf8(ZANDREL_BINARY_DIR) + "/viewer/Zandrel");
        pProcess->setArguments(arrArguments);
        return pProcess;
    }

    CZandrelApp::Options AppOptions() const
    {
        CZandrelApp::Options options {SettingsFile(), Path("runtime")};
        options.areas = ZandrelAreas();
        return options;
    }

    CViewerFolders m_folders;
    QObject m_owner;
};

TEST_F(ViewerStart, AutoRunWritesTheFirstRunSettingsAndASecondStartEndsAtOnce)
{
    QProcess* pFirst = Viewer({"/autoRun"});
    pFirst->start();
    ASSERT_TRUE(pFirst->waitForStarted(kWaitLimitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(SettingsFile()); }, kWaitLimitMs));
    QTest::qWait(200); // the file is complete once renamed in; let the first settle

    {
        QSettings conf(SettingsFile(), QSettings::IniFormat);
        EXPECT_EQ(conf.value("Servers/Default").toString(), "Local");
        EXPECT_EQ(conf.value("Servers/Server/1/Name").toString(), "Local");
        EXPECT_EQ(conf.value("Servers/Server/1/Path").toString(), Path("state"));
        EXPECT_EQ(conf.value("Views/View Advanced").toInt(), 1);
        EXPECT_EQ(conf.value("Views/View Popup Timeout").toInt(), 10);
        EXPECT_EQ(conf.value("Views/View Network Layers").toString(), "1;2;");
    }
    EXPECT_FALSE(QFileInfo::exists(Path("handoff"))); // never created by the viewer

    QProcess* pSecond = Viewer({});
    QElapsedTimer timer;
    timer.start();
    pSecond->start();
    ASSERT_TRUE(pSecond->waitForFinished(kWaitLimitMs));
    const qint64 nMs = timer.elapsed();
    std::printf("second start ended after %lld ms\n", static_cast<long long>(nMs));
    EXPECT_EQ(pSecond->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pSecond->exitCode(), 0);
    // It ended on its own while the first still runs (the time is printed).
    EXPECT_EQ(pFirst->state(), QProcess::Running);

    pFirst->kill();
    pFirst->waitForFinished(kWaitLimitMs);
}

TEST_F(ViewerStart, ASecondStartAsksTheFirstToShowItself)
{
    CSingleInstance first(Path("runtime"));
    ASSERT_TRUE(first.Acquire());
    QSignalSpy shows(&first, &CSingleInstance::showRequested);

    QProcess* pSecond = Viewer({});
    pSecond->start();
    ASSERT_TRUE(pSecond->waitForFinished(kWaitLimitMs));
    EXPECT_EQ(pSecond->exitCode(), 0);
    EXPECT_TRUE(shows.count() == 1 || shows.wait(kWaitLimitMs));
    EXPECT_EQ(shows.count(), 1);
    EXPECT_FALSE(QFile::exists(SettingsFile())); // it ended before reading its settings

    // In the same process a second lock fails too.
    CSingleInstance again(Path("runtime"));
    EXPECT_FALSE(again.Acquire());
}

TEST_F(ViewerStart, WithoutSettingsTheFrameShowsNotConnectedAndSaysSo)
{
    CZandrelApp app;
    ASSERT_TRUE(app.Construct(AppOptions()));
    EXPECT_EQ(app.m_strServerName, "Local");
    EXPECT_EQ(app.m_strServerPath, Path("state").toStdString());
    EXPECT_EQ(app.m_strServerHost, "");
    EXPECT_FALSE(app.ServiceControl()->IsRemote()); // the local service is controlled
    EXPECT_EQ(app.m_strLocalDataFolder, Path("handoff").toStdString());
    EXPECT_EQ(app.m_strViewerVersion, kZandrelVersion);

    ASSERT_TRUE(app.InitInstance({"Zandrel"}));
    EXPECT_EQ(app.DocumentTitle(), "Not Connected");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Frame(), kWaitLimitMs));
    QMessageBox* pBox = app.Frame()->findChild<QMessageBox*>();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->text().toStdString(), LoadString(IDS_CONNECT_FAILED));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pBox->isVisible(); }, kWaitLimitMs));
    KeepShot(*app.Frame(), "viewer-start-not-connected");
    pBox->close();

    // Shown once, the identity is read (by the splash, after its wait).
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.IsIdentityRead(); }, kWaitLimitMs));

    // Another start of the same user shows this frame again.
    app.Frame()->hide();
    CZandrelApp second;
    EXPECT_FALSE(second.Construct(AppOptions()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.Frame()->isVisible(); }, kWaitLimitMs));
}

TEST_F(ViewerStart, WithoutADefaultServerTheLocalStateFolderIsRead)
{
    FixtureServer server;
    server.Generate(3, 2, 4);
    server.WriteTo(Path("state").toStdString());
    // A server list whose default names no entry; the current folder holds
    // settings that must never be read.
    m_folders.WriteServers(Path("other"));
    QSettings(SettingsFile(), QSettings::IniFormat).setValue("Servers/Default", "Gone");
    FixtureServer stray;
    stray.m_settings.m_arrAccessUsers = {"stray"};
    ASSERT_TRUE(QDir().mkpath(Path("cwd")));
    stray.WriteTo(Path("cwd").toStdString());
    const QString strWasAt = QDir::currentPath();
    QDir::setCurrent(Path("cwd"));

    CZandrelApp app;
    ASSERT_TRUE(app.Construct(AppOptions()));
    EXPECT_EQ(app.Hub().ServerPath(), Path("state").toStdString());
    ASSERT_TRUE(app.InitInstance({"Zandrel", "/autoRun"}));
    QDir::setCurrent(strWasAt);
    ASSERT_TRUE(app.SettingsDoc());
    EXPECT_TRUE(app.SettingsDoc()->m_arrAccessUsers.empty());
}

// Without systemd the service is reached directly: not installed in the
// standard place, the one built (or installed) beside the viewer is the
// service, and nobody answering means it is stopped, not unknown.
TEST_F(ViewerStart, TheServiceBesideTheViewerIsFoundStopped)
{
    CZandrelApp::Options options = AppOptions();
    options.serviceTarget.backend = ServiceControlTarget::Backend::Direct;
    options.serviceTarget.strProgram = ServiceControlTarget().strProgram;
    CZandrelApp app;
    ASSERT_TRUE(app.Construct(options));
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(ZANDREL_BINARY_DIR) + "/service/ZandrelSrv"));
    EXPECT_EQ(app.IsServerRunning(), 0);
}

TEST_F(ViewerStart, TheDefaultServersSettingsDecideWhatTheRouterLetsThrough)
{
    FixtureServer server;
    server.Generate(20, 4, 50);
    server.m_settings.m_arrAccessUsers = {"Everyone/All users;Network View;Start Service;"};
    server.WriteTo(Path("state").toStdString());

    CZandrelApp app;
    ASSERT_TRUE(app.Construct(AppOptions()));
    ASSERT_TRUE(app.InitInstance({"Zandrel", "/autoRun"}));
    // Hidden in the tray; without one (offscreen), minimised.
    EXPECT_TRUE(app.Frame()->TrayIcon() ? !app.Frame()->isVisible() : app.Frame()->isMinimized());
    EXPECT_EQ(app.DocumentTitle(), "Local");
    ASSERT_TRUE(app.SettingsDoc());
    EXPECT_EQ(app.SettingsDoc()->m_arrAccessUsers, server.m_settings.m_arrAccessUsers);
    EXPECT_FALSE(app.IsIdentityRead()); // nothing is loaded until the splash's wait ends

    int nHandled = 0;
    for (unsigned nCommand : {ID_NETWORK_VIEW, ID_START_SERVER, ID_STOP_SERVER, ID_SETTINGS})
        app.Router().Register(nCommand, [&nHandled] { ++nHandled; });
    using R = CCommandRouter::Result;
    EXPECT_EQ(app.Router().Route(ID_NETWORK_VIEW), R::Done);
    EXPECT_EQ(app.Router().Route(ID_START_SERVER), R::Done);
    EXPECT_EQ(app.Router().Route(ID_STOP_SERVER), R::Refused);
    EXPECT_EQ(app.Router().Route(ID_SETTINGS), R::Done); // its areas are gated inside
    EXPECT_EQ(nHandled, 3);
    EXPECT_EQ(app.GetUserPermissions(), "Network View;Start Service;");
}

TEST_F(ViewerStart, ShowingTheFrameLoadsOffTheGuiThreadThenTheThreadsReload)
{
    FixtureServer server;
    server.BuildSmallNetwork();
    server.WriteTo(Path("state").toStdString());

    CZandrelApp::Options options = AppOptions();
    options.reloadPeriod = std::chrono::milliseconds(100);
    options.loadOptions = {1, std::chrono::milliseconds(1)};
    CZandrelApp app;
    ASSERT_TRUE(app.Construct(options));
    ASSERT_TRUE(app.SetIgnoredDevices({FixtureServer::kSmallActive, FixtureServer::kSmallDown}));
    QSignalSpy loaded(&app, &CZandrelApp::dataLoaded);
    QSignalSpy busy(&app, &CZandrelApp::loadingChanged);
    ASSERT_TRUE(app.InitInstance({"Zandrel"}));
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    EXPECT_TRUE(loaded.at(0).at(0).toBool());
    EXPECT_EQ(busy.count(), 2); // busy while the load ran, then not
    EXPECT_FALSE(app.IsLoading());
    EXPECT_TRUE(app.LoadData());  // Update Now
    EXPECT_FALSE(app.LoadData()); // not while one runs

    const HubCounters counters = app.Hub().Counters();
    EXPECT_EQ(counters.nTotalDevices, 3u);
    EXPECT_EQ(counters.nAlerts, 3);
    ASSERT_TRUE(app.CurrentFindLists().pDevices);
    EXPECT_FALSE(app.CurrentFindLists().pDevices->empty());
    // The active device left the ignore list, in the settings file too.
    EXPECT_EQ(app.ViewerSettings().Settings().m_arrIgnoredDevices,
              std::vector<std::string> {FixtureServer::kSmallDown});
    QSettings stored(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.beginReadArray("Devices"), 1);
    stored.endArray();

    // The reload threads run: a new alert in the folder reaches the hub.
    ASSERT_TRUE(loaded.count() == 2 || loaded.wait(kWaitLimitMs)); // the LoadData above
    EXPECT_TRUE(app.AreDataThreadsStarted());
    auto pAlert = std::make_unique<CAlertItem>();
    pAlert->m_strKind = "Threshold";
    server.m_alerts.SetAt("1700000200.0", std::move(pAlert));
    server.WriteTo(Path("state").toStdString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.Hub().Counters().nAlerts == 4; }, kWaitLimitMs));

    // A scan now empties the data and the find lists. The reload threads
    // keep running: a devices or ports load already under way may hand its
    // maps over at once, as the hub allows; the nodes' next hand-over is
    // refused, so their count shows the emptying.
    ASSERT_GT(app.Hub().Counters().nTotalNodes, 0u);
    QSignalSpy lists(&app, &CZandrelApp::findListsChanged);
    app.EmptyDatabase();
    EXPECT_EQ(app.Hub().Counters().nTotalNodes, 0u);
    EXPECT_FALSE(app.CurrentFindLists().pFind); // no list: an empty one
    EXPECT_EQ(lists.count(), 1);
}

} // namespace
