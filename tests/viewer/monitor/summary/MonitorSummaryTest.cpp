// The monitor summary page and its three panels on a fixture server folder
// loaded through the hub: the counts, the refresh that writes only changes,
// the rights of the links and buttons, the scan status page, the scanner
// rows and their colours, the options box and its failed saves (the
// fixture's server is not the local service, so every save fails).
#include "tests/viewer/support/MonitorFixture.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/CommandRouter.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/monitor/summary/MonitorSummaryWnd.h"
#include "viewer/monitor/summary/ScanPanelImages.h"
#include "viewer/monitor/summary/ScanStatusPage.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"

#include "common/datafiles/DataFiles.h"
#include "platform/Paths.h"
#include "tests/support/WaitLimit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Each right counts only with its closing semicolon; the permission table has a row where "New
// Scan Monitor" without it grants nothing.
constexpr const char* kAllRights = "New Scan Monitor;Scanners Monitor;Devices Monitor;Nodes Monitor;Status Monitor;";

// The fixture's files are loaded into m_hub, and the page reads the hub through m_context, whose
// callbacks record pages, errors and commands in the members below. A test changes the held
// settings or a member, lets the page notice by a timer call, a repaint or a new show, and then
// compares the labels and the records.
class MonitorSummary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        FillMonitorFixture(m_server);
        m_server.m_settings.m_arrNodeTypeNames = {"L3 Device"}; // no save on show
        for (auto pSwitch : kScannerSwitches)
            m_server.m_settings.*pSwitch = 0;
        // With all switches cleared first, ports and MAC (rows 0 and 1) are the two that are on.
        // Later tests count on this start, so it has to be set before the load through the hub.
        m_server.m_settings.m_bScanPorts = 1;
        m_server.m_settings.m_bScanMac = 1;
        LoadThroughHub(m_server, m_folder.path().toStdString(), m_hub);
        m_router.Register(ID_RUN_SCAN_NOW, [this] { ++m_nScans; });
        m_router.Register(ID_DEVICES_MONITOR, [this] { m_arrRouted.push_back(ID_DEVICES_MONITOR); });
        m_router.Register(ID_NODES_MONITOR, [this] { m_arrRouted.push_back(ID_NODES_MONITOR); });
        m_pWnd = std::make_unique<CMonitorSummaryWnd>(m_context);
        // The positions expected in the options box test follow from this size.
        m_pWnd->resize(800, 560);
    }

    void Show()
    {
        m_pWnd->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWnd.get(), kWaitLimitMs));
    }

    // The page takes up rights, switches and the collapsed options box when it is shown, so a
    // change of these is tested by hiding and showing it again.
    void Reshow()
    {
        m_pWnd->hide();
        Show();
    }

    // The held settings with a change (as a reload of them would bring).
    template <class F>
    void ChangeHeld(F&& fnChange)
    {
        // Works on a copy and swaps it in whole, so that whoever still holds the former document
        // sees no change in it.
        auto pDoc = std::make_shared<CZandrelDoc>(*m_hub.CopySettings());
        fnChange(*pDoc);
        m_hub.SetSettings(pDoc);
    }

    void SetUsers(std::vector<std::string> arrUsers)
    {
        ChangeHeld([&](CZandrelDoc& doc) { doc.m_arrAccessUsers = std::move(arrUsers); });
    }

    static void Click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center()); }

    QTemporaryDir m_folder;
    FixtureServer m_server;
    CDataHub m_hub;
    CCommandRouter m_router {[](unsigned) { return true; }}; // the page decides
    // Read through a callback of m_context at the time the page asks, so a test may assign it at
    // any point and show the page again.
    std::string m_strPermissions;
    std::vector<std::pair<QString, std::string>> m_arrPages;
    std::vector<unsigned> m_arrErrors;
    std::vector<unsigned> m_arrRouted;
    int m_nScans = 0;
    // 1 is running, 0 stopped and -1 not known; the scanner rows treat -1 like 1.
    int m_nServiceState = 1;
    MonitorSummaryContext m_context {
        m_hub,
        m_router,
        [this] { return m_strPermissions; },
        [this](const QString& strTitle, const std::string& strHtml) { m_arrPages.emplace_back(strTitle, strHtml); },
        [this](unsigned nText) { m_arrErrors.push_back(nText); },
        [this] { return m_nServiceState; }};
    // Last member, so the page is destroyed before the context, router and hub it works with.
    std::unique_ptr<CMonitorSummaryWnd> m_pWnd;
};

TEST_F(MonitorSummary, CountsAsTheHubHoldsThemAndOnlyChangesAreWritten)
{
    Show();
    const CScanDetailsPanel& details = m_pWnd->m_wndScanDetails;
    const HubCounters counters = m_hub.Counters();
    // With no devices in the fixture, labels that were never filled could pass for correct zeros.
    ASSERT_GT(counters.nTotalDevices, 0u);
    const std::pair<const QLabel*, uint64_t> kCounts[] = {{&details.m_stcTotalDevices, counters.nTotalDevices},
                                                          {&details.m_stcActiveDevices, counters.nActiveDevices},
                                                          {&details.m_stcInactiveDevices, counters.nInactiveDevices},
                                                          {&details.m_stcTotalNodes, counters.nTotalNodes},
                                                          {&details.m_stcDirectNodes, counters.nDirectNodes},
                                                          {&details.m_stcIndirectNodes, counters.nIndirectNodes},
                                                          {&details.m_stcUnlocatedNodes, counters.nUnlocatedNodes}};
    for (const auto& [pLabel, n] : kCounts)
        EXPECT_EQ(pLabel->text().toStdString(), std::to_string(n));
    // A count of a large network shows whole in its box ("361245" showed as
    // "¡1245", cut on its left), clear of its caption; the unmanaged devices,
    // whose caption is the longest, up to 99,999.
    for (const QLabel* pLabel :
         {&details.m_stcTotalDevices, &details.m_stcTotalNodes, &details.m_stcActiveDevices,
          &details.m_stcInactiveDevices, &details.m_stcUnmanagedDevices, &details.m_stcDirectNodes,
          &details.m_stcIndirectNodes, &details.m_stcUnlocatedNodes}) {
        const QString strCount = pLabel == &details.m_stcUnmanagedDevices ? "99999" : "361245";
        EXPECT_GE(pLabel->contentsRect().width(), pLabel->fontMetrics().horizontalAdvance(strCount))
            << pLabel->geometry().width();
        // QRect::right() is the last column inside the rectangle, hence the panel's width less
        // one.
        EXPECT_LE(pLabel->geometry().right(), details.width() - 1);
        for (const QLabel* pCaption : details.findChildren<QLabel*>()) {
            // A caption belongs to a count when it is a direct child of the panel, ends with a
            // colon and has the same y.
            if (pCaption->parent() == &details && pCaption->text().endsWith(':') && pCaption->y() == pLabel->y()) {
                // Numbers sit at the right of their box, so the left edge of the digits is the
                // box's right edge less the text width. With a box at x 150, 50 wide, and digits
                // 42 wide, they begin at 158, and the caption has to end there or before.
                EXPECT_LE(pCaption->x() + pCaption->fontMetrics().horizontalAdvance(pCaption->text()),
                          pLabel->x() + pLabel->contentsRect().width()
                              - pLabel->fontMetrics().horizontalAdvance(strCount))
                    << pCaption->text().toStdString();
            }
        }
    }
    // This count comes from the settings and not from the hub's counters. It must not be zero, or
    // clearing the list further down would change nothing.
    const size_t nUnmanaged = m_hub.CopySettings()->m_arrUnmanagedDevices.size();
    ASSERT_GT(nUnmanaged, 0u);
    EXPECT_EQ(details.m_stcUnmanagedDevices.text().toStdString(), std::to_string(nUnmanaged));
    EXPECT_TRUE(details.RefreshTimer().isActive());
    EXPECT_EQ(details.RefreshTimer().interval(), 10'000);

    // No change: no text is set.
    const int nSet = details.TextsSet();
    // The refresh is called directly instead of waiting out its ten seconds. TextsSet counts the
    // label writes, so an equal number proves that the labels were left alone.
    m_pWnd->m_wndScanDetails.OnTimer();
    EXPECT_EQ(details.TextsSet(), nSet);

    // The unmanaged count follows the settings before any database reload.
    ChangeHeld([](CZandrelDoc& doc) { doc.m_arrUnmanagedDevices.clear(); });
    m_pWnd->m_wndScanDetails.OnTimer();
    // Exactly one write: the unmanaged count changed and the other labels kept their text.
    EXPECT_EQ(details.TextsSet(), nSet + 1);
    EXPECT_EQ(details.m_stcUnmanagedDevices.text(), "0");
    EXPECT_EQ(details.m_stcTotalDevices.text().toStdString(), std::to_string(counters.nTotalDevices));

    // A hidden page must not go on polling, so both panels stop their timers.
    m_pWnd->hide();
    EXPECT_FALSE(details.RefreshTimer().isActive());
    EXPECT_FALSE(m_pWnd->m_wndScanStatus.RefreshTimer().isActive());
}

// Rights of the three links, the expand icon, "Monitor scanners" and the
// Run New Scan button.
// "Run New Scan" whole beside its arrow: each line inside the width the
// picture leaves it, all lines inside the picture's height, every word
// kept.
TEST(RunScanPicture, TextShowsWholeBesideTheArrow)
{
    const QFontMetrics metrics(RunScanFont());
    const QStringList arrLines = RunScanLines();
    // Joining the lines with blanks has to give back the full caption, which shows that wrapping
    // lost no word.
    EXPECT_EQ(arrLines.join(' '), "Run New Scan");
    for (const QString& strLine : arrLines)
        EXPECT_LE(metrics.horizontalAdvance(strLine), kRunScanTextWidth) << strLine.toStdString();
    // 44 is the picture's height, as in the resize below; two lines fit if the font's line height
    // is at most 22.
    EXPECT_LE(int(arrLines.size()) * metrics.height(), 44);
    QLabel picture;
    picture.setPixmap(PaintRunScanPicture());
    picture.resize(160, 44);
    KeepShot(picture, "run-new-scan");
}

// The rows run on one page in sequence, so each also checks that the state left by the row before
// is undone. An empty users list grants everything, even with no rights held; with an entry in the
// list, the rights string decides.
TEST_F(MonitorSummary, PermissionTable)
{
    struct Case {
        const char* pszName;
        std::vector<std::string> arrUsers;
        std::string strRights;
        bool bDevices, bNodes, bStatus, bScanners, bNewScan;
    };
    // What matters here is that the list is not empty, which makes the page look at the rights
    // string.
    const std::vector<std::string> arrRestricted {"Everyone/all;"};
    const Case kCases[] = {
        {"users list empty", {}, "", true, true, true, true, true},
        {"every right held", arrRestricted, kAllRights, true, true, true, true, true},
        {"status right missing", arrRestricted, "New Scan Monitor;Scanners Monitor;Devices Monitor;Nodes Monitor;",
         true, true, false, true, true},
        {"every right missing", arrRestricted, "", false, false, false, false, false},
        {"a token without its ;", arrRestricted, "New Scan Monitor", false, false, false, false, false},
        {"list emptied after a restricted user", {}, "", true, true, true, true, true},
    };
    Show();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        SetUsers(c.arrUsers);
        m_strPermissions = c.strRights;
        Reshow();
        const CScanDetailsPanel& details = m_pWnd->m_wndScanDetails;
        EXPECT_EQ(details.m_stcMonitorDevices.isEnabled(), c.bDevices);
        EXPECT_EQ(details.m_stcMonitorNodes.isEnabled(), c.bNodes);
        EXPECT_EQ(details.m_stcMonitorStatus.isEnabled(), c.bStatus);
        EXPECT_EQ(m_pWnd->m_wndScanOptions.m_wndExpand.isEnabled(), c.bScanners);
        EXPECT_EQ(m_pWnd->m_wndScanStatus.m_stcMonitorScanners.isEnabled(), c.bScanners);

        // The counter runs on through the rows, so the click is judged by its difference: one more
        // with the right, none without.
        const int nScans = m_nScans;
        Click(m_pWnd->m_wndRunScan);
        EXPECT_EQ(m_nScans, nScans + (c.bNewScan ? 1 : 0));
        // The status link is left out of these clicks because it opens a page and sends no command
        // through the router.
        m_arrRouted.clear();
        Click(m_pWnd->m_wndScanDetails.m_stcMonitorDevices);
        Click(m_pWnd->m_wndScanDetails.m_stcMonitorNodes);
        std::vector<unsigned> arrExpected;
        if (c.bDevices)
            arrExpected.push_back(ID_DEVICES_MONITOR);
        if (c.bNodes)
            arrExpected.push_back(ID_NODES_MONITOR);
        EXPECT_EQ(m_arrRouted, arrExpected);
    }
}

TEST_F(MonitorSummary, StatusLinkShowsTheLastWholeReadOfTheStatusFile)
{
    // Written after the hub has loaded, as the link reads the status file from the folder itself
    // when clicked.
    m_server.m_status[7] = {"Running", "1700000000", "", ""};
    m_server.WriteTo(m_folder.path().toStdString());
    Show();
    Click(m_pWnd->m_wndScanDetails.m_stcMonitorStatus);
    ASSERT_EQ(m_arrPages.size(), 1u);
    EXPECT_EQ(m_arrPages[0].first, "Last Scan Information");
    // The expected page is built from a separate read of the same file, so the comparison does not
    // depend on the page's wording.
    ScanStatusGroups groups {};
    ASSERT_TRUE(ReadScanStatusInto(m_folder.path().toStdString(), groups));
    EXPECT_EQ(m_arrPages[0].second, BuildScanStatusPage(groups));

    const std::string strFile = zpath::Join(m_folder.path().toStdString(), SCAN_STATUS_FILE_NAME);
    // A third of the file cannot be read whole. The second click must then repeat the page of the
    // last good read, not show an empty or partial one.
    std::filesystem::resize_file(strFile, std::filesystem::file_size(strFile) / 3);
    Click(m_pWnd->m_wndScanDetails.m_stcMonitorStatus);
    ASSERT_EQ(m_arrPages.size(), 2u);
    EXPECT_EQ(m_arrPages[1].second, m_arrPages[0].second);
}

TEST_F(MonitorSummary, ScannerRowsFollowTheSwitchesAndTurnRedAtOnce)
{
    // SetUp leaves two switches on; all seven are needed for the full count.
    ChangeHeld([](CZandrelDoc& doc) {
        for (auto pSwitch : kScannerSwitches)
            doc.*pSwitch = 1;
    });
    Show();
    CScanStatusPanel& status = m_pWnd->m_wndScanStatus;
    EXPECT_EQ(status.m_stcCount.text(), "7");
    for (size_t i = 0; i < kScannerRows; ++i) {
        EXPECT_EQ(status.m_arrStates[i]->text(), "Active");
        EXPECT_EQ(status.m_arrShownIcons[i], CScanStatusPanel::RowIcon::Active);
    }
    const int nSet = status.TextsSet();
    status.OnTimer();
    EXPECT_EQ(status.TextsSet(), nSet);

    // Counts clearly red pixels, so the colour of painted text can be tested without knowing its
    // shape: (255, 0, 0) counts, while black, grey and the pale edges of smoothed letters do not.
    auto redPixels = [](QWidget& label) {
        const QImage image = GrabImage(label);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return n;
    };
    EXPECT_EQ(redPixels(*status.m_arrStates[5]), 0);
    // Row 5 is the VLAN scanner. Its colour is worked out from the held settings at each repaint,
    // while its text, icon and the count wait for OnTimer.
    ChangeHeld([](CZandrelDoc& doc) { doc.m_bScanVlans = 0; });
    // The next repaint, before any refresh: still "Active", but red.
    EXPECT_EQ(status.m_arrStates[5]->text(), "Active");
    EXPECT_GT(redPixels(*status.m_arrStates[5]), 0);
    EXPECT_EQ(redPixels(*status.m_arrStates[4]), 0);

    status.OnTimer();
    EXPECT_EQ(status.m_arrStates[5]->text(), "In-active");
    EXPECT_EQ(status.m_arrShownIcons[5], CScanStatusPanel::RowIcon::Inactive);
    EXPECT_EQ(status.m_stcCount.text(), "6");
    EXPECT_EQ(status.TextsSet(), nSet + 2); // the row and the count

    // The service stopped: no scanner runs, whatever is switched on; a
    // state not known counts as running.
    for (const auto& [nState, strCount] : {std::pair {0, "0"}, std::pair {-1, "6"}, std::pair {1, "6"}}) {
        // The VLAN switch is still off, so six is the most that can run. State 0 comes first, so
        // the two after it also show the rows coming back from a stop.
        m_nServiceState = nState;
        status.OnTimer();
        EXPECT_EQ(status.m_stcCount.text(), strCount) << "service state " << nState;
        EXPECT_EQ(status.m_arrStates[4]->text(), nState == 0 ? "In-active" : "Active");
        // Row 4 stays switched on throughout, so its red can come only from the service state.
        EXPECT_EQ(redPixels(*status.m_arrStates[4]) > 0, nState == 0);
    }
}

TEST_F(MonitorSummary, OptionsBoxOpensFromBothPlacesAndClosesOnEveryShow)
{
    Show();
    CScanOptionsPanel& options = m_pWnd->m_wndScanOptions;
    // The left box ends 5 below the options panel: closed, 85 + 30 = 115 gives 120; open, the
    // panel is 560 - 110 = 450 high, ends at 535 and gives 540.
    EXPECT_EQ(m_pWnd->LeftBoxBottom(), 120);
    EXPECT_EQ(options.geometry(), QRect(30, 85, 160, 30));
    Click(options.m_wndExpand);
    EXPECT_TRUE(options.m_bExpanded);
    EXPECT_EQ(options.geometry(), QRect(30, 85, 160, 560 - 110));
    EXPECT_EQ(m_pWnd->LeftBoxBottom(), 540);
    EXPECT_EQ(m_pWnd->m_wndScanStatus.pos(), QPoint(220, 30));
    // A margin of 30 on the right, and one less because right() is the last column inside.
    EXPECT_EQ(m_pWnd->m_wndScanDetails.geometry().right(), 800 - 30 - 1);
    EXPECT_EQ(m_pWnd->m_wndScanDetails.height(), 560 - 60);
    KeepShot(*m_pWnd, "monitor_summary_options_open");

    Reshow();
    EXPECT_FALSE(options.m_bExpanded);
    EXPECT_EQ(options.height(), 30);
    EXPECT_EQ(m_pWnd->LeftBoxBottom(), 120);
    // The link toggles the same box as the icon: the first click opens it and the second closes
    // it.
    Click(m_pWnd->m_wndScanStatus.m_stcMonitorScanners);
    EXPECT_TRUE(options.m_bExpanded);
    Click(m_pWnd->m_wndScanStatus.m_stcMonitorScanners);
    EXPECT_FALSE(options.m_bExpanded);
}

// A switch turned off elsewhere shows unchecked at the next show; the radio
// choice and the disabling stay as they were.
TEST_F(MonitorSummary, BoxesShowTheirOwnSwitchesAtEveryShow)
{
    Show();
    CScanOptionsPanel& options = m_pWnd->m_wndScanOptions;
    EXPECT_TRUE(options.m_wndEnableAll.isChecked());
    EXPECT_TRUE(options.m_arrBoxes[0]->isChecked());
    EXPECT_TRUE(options.m_arrLabels[0]->IsNotify());

    // Ports is still on, so "Enable all" stays chosen and only the MAC box loses its check and its
    // link.
    ChangeHeld([](CZandrelDoc& doc) { doc.m_bScanMac = 0; });
    Reshow();
    EXPECT_TRUE(options.m_wndEnableAll.isChecked());
    EXPECT_FALSE(options.m_arrBoxes[1]->isChecked());
    EXPECT_FALSE(options.m_arrLabels[1]->IsNotify());

    // The first four off, the VLANs on: "Disable all" with every box
    // disabled, the VLAN box checked.
    ChangeHeld([](CZandrelDoc& doc) {
        doc.m_bScanPorts = doc.m_bScanMac = doc.m_bScanIp = doc.m_bScanNames = 0;
        doc.m_bScanVlans = 1;
    });
    Reshow();
    EXPECT_TRUE(options.m_wndDisableAll.isChecked());
    for (size_t i = 0; i < kScannerRows; ++i) {
        EXPECT_FALSE(options.m_arrBoxes[i]->isEnabled()) << i;
        EXPECT_EQ(options.m_arrBoxes[i]->isChecked(), i == 5) << i;
        // A checked box is not enough for a live link: the VLAN box is checked but disabled, and
        // its label is off as well.
        EXPECT_FALSE(options.m_arrLabels[i]->IsNotify()) << i;
    }
}

// The fixture's server is another computer's: every save fails.
TEST_F(MonitorSummary, FailedSavesShowTheMessageAndPutTheBoxesBack)
{
    Show();
    CScanOptionsPanel& options = m_pWnd->m_wndScanOptions;
    Click(options.m_wndExpand);
    // The boxes can be clicked only while the panel is open; without this, a click that missed
    // would look like a save that was undone.
    ASSERT_TRUE(options.m_arrBoxes[2]->isVisible());
    // The IP switch is off from SetUp, so the click tries to turn it on; after the failed save the
    // box, its link and the held setting must all be off again.
    Click(*options.m_arrBoxes[2]); // IP, off
    EXPECT_EQ(m_arrErrors, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
    EXPECT_FALSE(options.m_arrBoxes[2]->isChecked());
    EXPECT_FALSE(options.m_arrLabels[2]->IsNotify());
    EXPECT_EQ(m_hub.CopySettings()->m_bScanIp, 0);

    m_arrErrors.clear();
    Click(options.m_wndDisableAll);
    // The choice returns to "Enable all" and the boxes stay usable, since the settings still have
    // ports and MAC on.
    EXPECT_TRUE(options.m_wndEnableAll.isChecked());
    EXPECT_TRUE(options.m_arrBoxes[0]->isEnabled());
    m_arrErrors.clear();
    Click(options.m_wndEnableAll);
    EXPECT_EQ(m_arrErrors, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
    // Back to the state of SetUp, with rows 0 and 1 checked, although the click asked for all
    // seven.
    for (size_t i = 0; i < kScannerRows; ++i)
        EXPECT_EQ(options.m_arrBoxes[i]->isChecked(), i < 2) << i;
    EXPECT_EQ(m_hub.CopySettings()->m_bScanUsers, 0);
}

// A panel that counts the sheets it would open.
class CCountingOptionsPanel : public CScanOptionsPanel {
public:
    using CScanOptionsPanel::CScanOptionsPanel;
    std::vector<std::pair<unsigned, QStringList>> m_arrSheets;

protected:
    // Takes the place of the real sheet and records the caption id and page names, so a click on a
    // link can be tested without a dialog opening.
    void OpenSheet(unsigned nCaption, const QStringList& arrPages) override
    {
        m_arrSheets.emplace_back(nCaption, arrPages);
    }
};

TEST_F(MonitorSummary, SettingsLinksOpenOnlyWhileTheirScannerIsChecked)
{
    // Types (row 4) and users (row 6) are switched on, while VLANs (row 5) stay off from SetUp.
    ChangeHeld([](CZandrelDoc& doc) { doc.m_bScanTypes = doc.m_bScanUsers = 1; });
    QWidget page;
    page.resize(220, 560);
    // Declared after its parent widget, so it is destroyed first and the parent does not delete an
    // object on the stack.
    CCountingOptionsPanel options(m_context, &page);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitLimitMs));
    // The labels have to be visible before they are clicked, and a new panel starts closed.
    options.OnToggleExpand();
    for (size_t i : {4, 5, 6})
        Click(*options.m_arrLabels[i]);
    // Three clicks give two sheets, as the link of row 5 does nothing while its scanner is
    // unchecked; the order of the records is that of the clicks.
    ASSERT_EQ(options.m_arrSheets.size(), 2u);
    EXPECT_EQ(options.m_arrSheets[0], std::make_pair(unsigned(IDS_TYPES_OPTIONS), QStringList {"Types"}));
    EXPECT_EQ(options.m_arrSheets[1],
              std::make_pair(unsigned(IDS_USERNAMES_OPTIONS), QStringList {"Log On", "Exclude"}));
}

} // namespace
