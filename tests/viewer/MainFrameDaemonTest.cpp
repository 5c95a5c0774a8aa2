// Labels: daemon
// The main frame's Options popup with the service running (the real daemon,
// started by the test in its own network namespace): Stop offered, not
// Start, the servers still there, and a server chosen connects without
// stopping anything.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/OptionsPopupCheck.h"
#include "tests/viewer/support/TestDaemon.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/support/WaitLimit.h"
#include "viewer/MainFrame.h"
#include "viewer/ZandrelApp.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(MainFrameDaemon, OptionsOffersStopWhileTheServiceRuns)
{
    CViewerFolders folders;
    ASSERT_TRUE(folders.IsValid());
    const auto pDaemon = CTestDaemon::StartedForTest();
    if (!pDaemon)
        return;
    CTestDaemon& daemon = *pDaemon;

    FixtureServer fixture;
    fixture.BuildSmallNetwork();
    for (const char* pszFolder : {"state", "other"}) {
        ASSERT_TRUE(QDir().mkpath(folders.Path(pszFolder)));
        fixture.WriteTo(folders.Path(pszFolder).toStdString());
    }
    folders.WriteServers(folders.Path("other"));

    CZandrelApp::Options options = folders.AppOptions();
    options.serviceTarget.strControlSocket = daemon.Socket();
    options.serviceTarget.strProgram = CTestDaemon::Program();
    options.serviceTarget.wait = {static_cast<int>(kWaitLimit / 100ms), 100ms};
    CZandrelApp app;
    ASSERT_TRUE(app.Construct(options));
    ASSERT_TRUE(app.InitInstance({"Zandrel", "/autoRun"}));
    std::vector<unsigned> arrMessages;
    app.Frame()->m_fnMessage = [&](QMessageBox::Icon, unsigned nText, QMessageBox::StandardButtons) {
        arrMessages.push_back(nText);
        return QMessageBox::Yes;
    };
    ASSERT_EQ(app.IsServerRunning(), 1);
    CMainFrame& frame = *app.Frame();

    CheckOptionsPopup(frame, "Stop Server", arrMessages);
    EXPECT_EQ(app.m_strServerName, "Other");
    EXPECT_EQ(app.IsServerRunning(), 1);
    EXPECT_EQ(daemon.CountInLog("Service stopped"), 0);
}

} // namespace
