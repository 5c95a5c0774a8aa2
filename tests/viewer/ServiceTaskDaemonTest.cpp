// Labels: daemon
// Service requests off the GUI thread against the real daemon (started by
// the test in its own network namespace): the GUI keeps running with a busy
// cursor while a stop and a start wait, the result comes back on the GUI
// thread, and a failure or a remote server shows its message.
#include "tests/viewer/support/TestDaemon.h"
#include "viewer/ServiceTask.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/service/ServiceControl.h"
#include "viewer/resources/StringTable.h"
#include "tests/support/WaitLimit.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::chrono_literals;

// Runs a request and spins the GUI's event loop until its result arrives.
std::optional<bool> RunAndWait(std::shared_ptr<CServiceControl> pControl, ServiceRequest request, QWidget& owner,
                               CDataHub* pHub = nullptr, int* pStarted = nullptr)
{
    std::optional<bool> result;
    const QThread* pGui = QThread::currentThread();
    bool bOnGui = false;
    RunServiceRequest(
        pControl, request, &owner, pHub,
        [pStarted] {
            if (pStarted)
                ++*pStarted;
        },
        [&](bool bDone) {
            bOnGui = QThread::currentThread() == pGui;
            result = bDone;
        });
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr); // busy at once, the call returned
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitLimitMs));
    EXPECT_TRUE(bOnGui);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    return result;
}

TEST(ServiceTask, StopStartScanNowAndRemote)
{
    const auto pDaemon = CTestDaemon::StartedForTest();
    if (!pDaemon)
        return;
    CTestDaemon& daemon = *pDaemon;
    ServiceControlTarget target = daemon.ControlTarget();
    auto pControl = std::make_shared<CServiceControl>(target);
    QWidget owner;

    EXPECT_EQ(RunAndWait(pControl, ServiceRequest::Stop, owner), std::optional<bool>(true));
    EXPECT_EQ(pControl->IsServerRunning(), 0);
    EXPECT_EQ(RunAndWait(pControl, ServiceRequest::Start, owner), std::optional<bool>(true));
    EXPECT_EQ(pControl->IsServerRunning(), 1);
    CDataHub hub;
    int nStarted = 0;
    EXPECT_EQ(RunAndWait(pControl, ServiceRequest::ScanNow, owner, &hub, &nStarted), std::optional<bool>(true));
    EXPECT_EQ(nStarted, 1);
    EXPECT_EQ(owner.findChild<QMessageBox*>(), nullptr);

    // A remote server: refused at once with its own message.
    target.strServerHost = "fileserver";
    EXPECT_EQ(RunAndWait(std::make_shared<CServiceControl>(target), ServiceRequest::Stop, owner),
              std::optional<bool>(false));
    auto* pBox = owner.findChild<QMessageBox*>();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->text().toStdString(), LoadString(IDS_REMOTE_SERVICE));
    // The local service runs on (once back from the scan now's restart).
    int nState = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (nState = pControl->IsServerRunning()) == 1; }, kWaitLimitMs))
        << "state " << nState;
    delete pBox;

    // A service that cannot be started in time: 20001.
    target.strServerHost.clear();
    target.strProgram = "/nonexistent/ZandrelSrv";
    target.strControlSocket = daemon.Root() + "/none";
    target.wait = {3, 10ms};
    EXPECT_EQ(RunAndWait(std::make_shared<CServiceControl>(target), ServiceRequest::Start, owner),
              std::optional<bool>(false));
    pBox = owner.findChild<QMessageBox*>();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->text().toStdString(), LoadString(IDS_START_FAILED));
}

} // namespace
