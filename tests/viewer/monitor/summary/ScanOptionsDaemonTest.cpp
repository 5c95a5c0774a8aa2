// Labels: daemon
// The scan options box against the real service, started by the test in
// its own network namespace on a fixture folder: a box click reaches the
// service's settings, Enable all turns all seven scanners on, an empty node
// type list gets the seven names once, and with the service stopped a click
// shows 20044 and the box goes back.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"
#include "viewer/CommandRouter.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/core/config/ViewerSettingsFile.h"
#include "viewer/monitor/summary/ScanOptionsPanel.h"
#include "viewer/resources/StringTable.h"
#include "viewer/utils/AnsweringWait.h"

#include "common/records/ArchiveClasses.h"
#include "tests/support/WaitLimit.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

class ScanOptionsDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        FixtureServer fixture;
        fixture.BuildSmallNetwork();
        for (auto pSwitch : kScannerSwitches)
            fixture.m_settings.*pSwitch = 0;
        fixture.m_settings.m_bScanPorts = 1;
        fixture.m_settings.m_arrNodeTypeNames.clear();
        if (!(m_pDaemon = CTestDaemon::StartedForTest(&fixture)))
            return;

        m_hub.SetServer(m_pDaemon->Target());
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        m_page.resize(220, 560);
        m_pOptions = std::make_unique<CScanOptionsPanel>(m_context, &m_page);
    }

    template <class F>
    CZandrelDoc ServiceSettings(F&& fnDone)
    {
        return m_pDaemon->ServiceSettings(fnDone);
    }

    void Show()
    {
        m_page.hide();
        m_page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page, kWaitLimitMs));
        m_pOptions->OnToggleExpand();
    }

    static void Click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center()); }

    std::unique_ptr<CTestDaemon> m_pDaemon;
    CDataHub m_hub;
    CCommandRouter m_router {[](unsigned) { return true; }};
    std::vector<unsigned> m_arrErrors;
    MonitorSummaryContext m_context {m_hub,
                                     m_router,
                                     [] { return std::string(); },
                                     nullptr,
                                     [this](unsigned nText) { m_arrErrors.push_back(nText); },
                                     nullptr};
    QWidget m_page;
    std::unique_ptr<CScanOptionsPanel> m_pOptions;
};

TEST_F(ScanOptionsDaemon, SwitchesAndTypeNamesReachTheService)
{
    Show();
    // The empty type list got the seven names, once.
    const std::vector<std::string> arrNames {"L3 Device",   "L2 Device", "Router", "Server",
                                             "Workstation", "Printer",   "Unknown"};
    EXPECT_EQ(
        ServiceSettings([](const CZandrelDoc& doc) { return !doc.m_arrNodeTypeNames.empty(); }).m_arrNodeTypeNames,
        arrNames);

    // A held empty list while the service's file has names: left as it is.
    auto pHeld = std::make_shared<CZandrelDoc>(*m_hub.CopySettings());
    pHeld->m_arrNodeTypeNames.clear();
    m_hub.SetSettings(pHeld);
    Show();
    EXPECT_EQ(m_hub.CopySettings()->m_arrNodeTypeNames, arrNames);

    // A box click sets its switch in the service's settings.
    Click(*m_pOptions->m_arrBoxes[2]); // IP, off
    EXPECT_TRUE(m_arrErrors.empty());
    EXPECT_EQ(ServiceSettings([](const CZandrelDoc& doc) { return doc.m_bScanIp != 0; }).m_bScanIp, 1);

    // Enable all: every switch on.
    Click(m_pOptions->m_wndEnableAll);
    const CZandrelDoc all = ServiceSettings([](const CZandrelDoc& doc) {
        for (auto pSwitch : kScannerSwitches)
            if (doc.*pSwitch == 0)
                return false;
        return true;
    });
    for (auto pSwitch : kScannerSwitches)
        EXPECT_EQ(all.*pSwitch, 1);
    EXPECT_TRUE(m_arrErrors.empty());

    // Turned off elsewhere: unchecked at the next show.
    ASSERT_TRUE(m_hub.ChangeSettings([](CZandrelDoc& doc) { doc.m_bScanUsers = 0; }));
    Show();
    EXPECT_FALSE(m_pOptions->m_arrBoxes[6]->isChecked());
    EXPECT_TRUE(m_pOptions->m_arrBoxes[5]->isChecked());

    // The service stopped: the click shows 20044 and the box goes back.
    m_pDaemon.reset();
    Click(*m_pOptions->m_arrBoxes[0]);
    EXPECT_EQ(m_arrErrors, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
    EXPECT_TRUE(m_pOptions->m_arrBoxes[0]->isChecked());
}

// Reads and hand-offs that fail retry for seconds; the GUI thread goes on
// answering meanwhile: a 50 ms timer is never late by more than 200 ms.
TEST_F(ScanOptionsDaemon, FailingSettingsWorkKeepsTheGuiAnswering)
{
    Show();
    m_hub.SetWorkRunner(RunWhileAnswering);
    ViewerSettingsTarget target = m_pDaemon->Target();
    target.retryWait = 400ms; // five tries: 1.6 s per read or hand-off
    m_hub.SetServer(target);

    qint64 nLongestGap = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { nLongestGap = std::max(nLongestGap, sinceTick.restart()); });
    auto fnMeasure = [&](auto&& fnStep) {
        nLongestGap = 0;
        sinceTick.start();
        ticker.start(50);
        QElapsedTimer took;
        took.start();
        fnStep();
        ticker.stop();
        EXPECT_GE(took.elapsed(), 1000); // it did retry
        EXPECT_LE(nLongestGap, 250) << "the GUI thread was held";
    };

    // The service stopped: the type names' fill on show fails quietly
    // (and is tried again at the next show); a click says 20044.
    m_pDaemon->Stop();
    auto pHeld = std::make_shared<CZandrelDoc>(*m_hub.CopySettings());
    pHeld->m_arrNodeTypeNames.clear();
    m_hub.SetSettings(pHeld);
    fnMeasure([&] { Show(); });
    EXPECT_TRUE(m_arrErrors.empty());
    fnMeasure([&] { Click(*m_pOptions->m_arrBoxes[0]); });
    EXPECT_EQ(m_arrErrors, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
    EXPECT_FALSE(std::filesystem::exists(target.strHandOffFolder + "/Zandrel.ini"));

    // Settings that cannot be read (a folder in the file's place).
    const std::string strFile = m_pDaemon->State() + "/Zandrel.ini";
    std::filesystem::remove(strFile);
    std::filesystem::create_directory(strFile);
    m_arrErrors.clear();
    fnMeasure([&] { Click(*m_pOptions->m_arrBoxes[1]); });
    EXPECT_EQ(m_arrErrors, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
}

} // namespace
