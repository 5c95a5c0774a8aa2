// The header panels' filters on the fixture network: the filter menus, the
// user filter's pop-up, the link's caption, the refills and the counts.
#include "tests/viewer/support/MonitorFixture.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/dialogs/ReportDlg.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/resources/CommandIds.h"
#include "tests/support/WaitLimit.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Works the header panels through their own controls: the filter link, its menu and the user
// filter's pop-up. SetUp adds a thirteenth device to the fixture and installs refill callbacks
// that count and then fill the list. ShowMode waits for the rows of one list, ChooseFilter answers
// the menu, and UserFilter carries on into the pop-up. Keys are compared sorted, so row order
// plays no part in the filter tests; the report test at the end does compare the rows in shown
// order.
const char* const kOtherMac = "00AA11223344";

class MonitorFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        FillMonitorFixture(m_server);
        auto p = std::make_unique<CDbItem>();
        // This key contains "aa11", which the search for that text in lower case relies on to find
        // this one device.
        p->m_strMac = kOtherMac;
        p->m_strIpList = "10.2.0.1";
        p->m_strName = "thirteen";
        p->m_bActive = true;
        p->m_bSwitch = 1;
        m_server.m_database.m_mapDevices.SetAt(kOtherMac, std::move(p));
        LoadThroughHub(m_server, m_folder.path().toStdString(), m_hub);
        m_wnd.resize(1100, 640);
        // Count the refills the headers ask for.
        m_wnd.m_wndDevicesHeader.m_onRefill = [this] {
            ++m_nDeviceFills;
            // The callback stands in for the whole refill, so it must fill the list itself or a
            // chosen filter would not reach the rows.
            m_wnd.FillDevicesList();
        };
        m_wnd.m_wndNodesHeader.m_onRefill = [this] {
            ++m_nNodeFills;
            m_wnd.FillNodesList();
        };
    }

    void ShowMode(unsigned nMode, int nRows)
    {
        // A window that is visible already gets no show event, so it is hidden before the mode
        // changes.
        m_wnd.hide();
        m_wnd.m_nPageMode = nMode;
        m_wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_wnd, kWaitLimitMs));
        CCustomDrawListCtrl& list = nMode == ID_DEVICES_MONITOR ? m_wnd.m_wndDevicesList : m_wnd.m_wndNodesList;
        // Waits for the exact count, so a half-filled list does not pass. The assertions here end
        // this helper and not the test that called it.
        QTRY_COMPARE_WITH_TIMEOUT(list.List().GetItemCount(), nRows, kWaitLimitMs);
    }

    // Clicks the header's link and answers its menu with the item of that
    // text, or dismisses it (nullptr). The text of the menu's default item.
    static QString ChooseFilter(CMonitorHeaderPanel& header, const char* pszItem)
    {
        // Stays as it is when no menu shows; a menu without a default item gives an empty text
        // instead.
        QString strDefault = "(no menu)";
        bool bAnswered = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu || bAnswered)
                return;
            bAnswered = true;
            // The default item is read before the key is sent, while the menu is still open. It
            // therefore names the filter in force before this choice.
            strDefault = pMenu->defaultAction() ? pMenu->defaultAction()->text() : QString();
            if (!pszItem) {
                QTest::keyClick(pMenu, Qt::Key_Escape);
                return;
            }
            for (QAction* pAction : pMenu->actions())
                if (pAction->text() == pszItem)
                    pMenu->setActiveAction(pAction);
            QTest::keyClick(pMenu, Qt::Key_Return);
        });
        // The timer must run before the click. No wait follows the click, so the menu has to be
        // answered while the click is still being handled.
        timer.start();
        QTest::mouseClick(&header.m_ctlFilterLink, Qt::LeftButton);
        timer.stop();
        return strDefault;
    }

    // The user filter through the pop-up: field, value, then Enter.
    static void UserFilter(CMonitorHeaderPanel& header, CMonitorFilterDlg& dlg, int nField, const char* pszValue)
    {
        // The menu item opens the pop-up and does not filter yet; the filter is applied by the
        // Enter below.
        ChooseFilter(header, "User Define Filter...");
        ASSERT_TRUE(dlg.isVisible());
        dlg.m_arrButtons[size_t(nField)]->click();
        // The typed keys add to what the field holds, so this relies on the pop-up opening with an
        // empty value.
        QTest::keyClicks(&dlg.m_edtValue, pszValue);
        QTest::keyClick(&dlg.m_edtValue, Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible());
    }

    // The keys of the rows shown, sorted.
    static std::vector<std::string> Keys(const CCustomDrawListCtrl& list)
    {
        // Reads the rows of the source list directly, so the sorting of the view does not matter
        // here.
        std::vector<std::string> arrKeys;
        for (int r = 0; r < list.List().GetItemCount(); ++r)
            arrKeys.push_back(list.List().ItemText(r, 0));
        std::sort(arrKeys.begin(), arrKeys.end());
        return arrKeys;
    }

    static std::vector<std::string> Devices(std::initializer_list<unsigned> arrNumbers)
    {
        std::vector<std::string> arrKeys;
        // Number 13 stands for the device added in SetUp, the others for the fixture's own.
        for (unsigned n : arrNumbers)
            arrKeys.push_back(n == 13 ? kOtherMac : FixtureDevice(n));
        std::sort(arrKeys.begin(), arrKeys.end());
        return arrKeys;
    }

    // The window is declared after the hub, the server and the folder, so it is destroyed before
    // them.
    QTemporaryDir m_folder;
    FixtureServer m_server;
    CDataHub m_hub;
    CMonitorWnd m_wnd {m_hub};
    int m_nDeviceFills = 0;
    int m_nNodeFills = 0;
};

TEST_F(MonitorFilter, DevicesMenuAndUserFilters)
{
    ShowMode(ID_DEVICES_MONITOR, 13);
    CDevicesHeaderPanel& header = m_wnd.m_wndDevicesHeader;
    CCustomDrawListCtrl& list = m_wnd.m_wndDevicesList;
    // Before a choice is made the filter is the one for all devices, and the count is a plain
    // total.
    EXPECT_EQ(header.FilterLinkText(), "Filter by type: All Devices");
    EXPECT_EQ(header.CountText(), "13");

    // The current filter is the menu's default item.
    EXPECT_EQ(ChooseFilter(header, "Inactive Devices"), "All Devices");
    EXPECT_EQ(Keys(list), Devices({4, 11, 12})); // 5 is inactive but unmanaged
    EXPECT_EQ(header.FilterLinkText(), "Filter by type: Inactive Devices");
    // Under a filter the count reads shown/total: 3 of 13.
    EXPECT_EQ(header.CountText(), "3/13");
    // The menu is dismissed, yet its default item shows that the previous choice was taken over.
    EXPECT_EQ(ChooseFilter(header, nullptr), "Inactive Devices");
    EXPECT_EQ(m_nDeviceFills, 1); // dismissing the menu changes nothing
    EXPECT_EQ(ChooseFilter(header, "Inactive Devices"), "Inactive Devices");
    EXPECT_EQ(m_nDeviceFills, 2); // the devices refill on the same filter

    struct Case {
        // Index of the pop-up's button: 0 is Mac, 1 is Ip and 2 is Name, as the expected link
        // texts show.
        int nField;
        const char* pszValue;
        std::vector<std::string> arrKeys;
        const char* pszLink;
    };
    const Case arrCases[] = {
        {0, "aa11", Devices({13}), "Filter by type: Mac - aa11"},           // case ignored
        {1, "10.0.0.5", Devices({2, 7}), "Filter by type: Ip - 10.0.0.5"},  // 2 shows 10.0.0.6
        {2, "SYS-eight", Devices({8}), "Filter by type: Name - SYS-eight"}, // the shown name
        {2, "nothing", {}, "Filter by type: Name - nothing"},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.pszValue);
        UserFilter(header, header.m_dlgFilter, c.nField, c.pszValue);
        EXPECT_EQ(header.m_nFilterCommand, unsigned(ID_FILTER_USER_DEVICES));
        EXPECT_EQ(Keys(list), c.arrKeys);
        EXPECT_EQ(header.FilterLinkText(), c.pszLink);
        // No match is a valid result too: the last case expects an empty list and "0/13".
        EXPECT_EQ(header.CountText(), QString::number(c.arrKeys.size()) + "/13");
    }
    // All 13 keys contain "aa". This filter also sets the state that the next step must leave
    // alone.
    UserFilter(header, header.m_dlgFilter, 0, "aa");
    EXPECT_EQ(Keys(list).size(), 13u);

    // An empty value keeps the filter, the link and the list.
    const int nFills = m_nDeviceFills;
    ChooseFilter(header, "User Define Filter...");
    // Another field is picked on purpose: if the empty value were applied, the link would change
    // from Mac to Ip.
    header.m_dlgFilter.m_arrButtons[1]->click();
    QTest::mouseClick(&header.m_dlgFilter.m_ctlSelect, Qt::LeftButton);
    EXPECT_FALSE(header.m_dlgFilter.isVisible());
    EXPECT_EQ(m_nDeviceFills, nFills);
    EXPECT_EQ(header.FilterLinkText(), "Filter by type: Mac - aa");
    EXPECT_EQ(header.m_strFilterValue, "aa");

    // A menu filter after the user filter: the menu text and the plain count.
    ChooseFilter(header, "All Devices");
    EXPECT_EQ(header.FilterLinkText(), "Filter by type: All Devices");
    EXPECT_EQ(header.CountText(), "13");
    // A menu filter clears the field and the value of the user filter, with -1 meaning no field.
    EXPECT_EQ(header.m_nFilterField, -1);
    EXPECT_EQ(header.m_strFilterValue, "");
}

TEST_F(MonitorFilter, NodesFiltersAndThePopUp)
{
    ShowMode(ID_NODES_MONITOR, 8);
    CNodesHeaderPanel& header = m_wnd.m_wndNodesHeader;
    CCustomDrawListCtrl& list = m_wnd.m_wndNodesList;
    EXPECT_EQ(header.FilterLinkText(), "Filter by type: All Nodes");

    // The same filter chosen again does not refill the nodes.
    ChooseFilter(header, "Located Nodes");
    EXPECT_EQ(ChooseFilter(header, "Located Nodes"), "Located Nodes");
    // One refill for two choices, where the devices list refills each time.
    EXPECT_EQ(m_nNodeFills, 1);

    // Field 3, the location, is used with the nodes list. The value needs to match just a part of
    // the location's text.
    UserFilter(header, header.m_dlgFilter, 3, "10.0");
    std::vector<std::string> arrExpected;
    // The expected keys are not sorted here, so the fixture's node keys must rise with their
    // numbers to match the sorted result of Keys.
    for (unsigned n : {1, 2, 3, 4, 7, 8})
        arrExpected.push_back(FixtureNode(n));
    EXPECT_EQ(Keys(list), arrExpected);
    EXPECT_EQ(header.FilterLinkText(), "Filter by type: Location - 10.0");
    EXPECT_EQ(header.CountText(), "6/8");

    // The user filter chosen again opens the pop-up again; a click beside
    // it leaves it open, on the first field with an empty value; Escape
    // hides it unapplied.
    ChooseFilter(header, "User Define Filter...");
    CNodeFilterDlg& dlg = header.m_dlgFilter;
    ASSERT_TRUE(dlg.isVisible());
    // The last use had picked field 3 and typed "10.0", so this shows that opening the pop-up
    // resets both.
    EXPECT_TRUE(dlg.m_arrButtons[0]->isChecked());
    EXPECT_TRUE(dlg.m_edtValue.text().isEmpty());
    QTest::keyClicks(&dlg.m_edtValue, "pc-one");
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // Gives a hide that comes late the time to happen before the check.
    QTest::qWait(20);
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(&dlg.m_edtValue, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(header.FilterLinkText(), "Filter by type: Location - 10.0");
    // One refill came from Located Nodes and one from the location filter; Escape added none.
    EXPECT_EQ(m_nNodeFills, 2);

    // "X" hides it unapplied as well.
    ChooseFilter(header, "User Define Filter...");
    // A value is typed first, so an applied filter would show up as a third refill.
    QTest::keyClicks(&dlg.m_edtValue, "pc-one");
    QTest::mouseClick(&dlg.m_ctlClose, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(m_nNodeFills, 2);

    ChooseFilter(header, "All Nodes");
    EXPECT_EQ(header.CountText(), "8");
}

TEST_F(MonitorFilter, PopUpFrameAndShadow)
{
    ShowMode(ID_DEVICES_MONITOR, 13);
    CDevicesHeaderPanel& header = m_wnd.m_wndDevicesHeader;
    ChooseFilter(header, "User Define Filter...");
    CDeviceFilterDlg& dlg = header.m_dlgFilter;
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    // A window of type Qt::Popup would close on a click beside it; a Qt::Tool window stays open.
    EXPECT_EQ(dlg.windowType(), Qt::Tool);
    const int w = dlg.width();
    const int h = dlg.height();
    EXPECT_EQ(PixelAt(dlg, QPoint(0, 10)), QColor(172, 168, 153));
    // The bottom shadow is three pixels high and gets lighter outwards: 142, 171, 212. The
    // outermost column on the right has the same grey as the lowest row.
    EXPECT_EQ(PixelAt(dlg, QPoint(20, h - 3)), QColor(142, 142, 142));
    EXPECT_EQ(PixelAt(dlg, QPoint(20, h - 2)), QColor(171, 171, 171));
    EXPECT_EQ(PixelAt(dlg, QPoint(20, h - 1)), QColor(212, 212, 212));
    EXPECT_EQ(PixelAt(dlg, QPoint(w - 1, 20)), QColor(212, 212, 212));
    // The platform's name in the file name keeps the pictures of different platforms apart.
    KeepShot(dlg, "monitor-filter-popup-" + QGuiApplication::platformName());
    // On a real display: the pop-up over the list, as a person sees it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
    QTest::qWait(100);
    KeepScreenShot(m_wnd, "monitor-filter-over-list-" + QGuiApplication::platformName());
    // The key goes to the pop-up itself here and not to its edit field, and must hide it just the
    // same.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
}

// The report windows open now.
std::vector<CReportDlg*> Reports()
{
    std::vector<CReportDlg*> arrReports;
    // Qt also lists top-level widgets that are hidden, so a closed report that still exists is
    // kept out by the visibility check.
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (auto* pReport = dynamic_cast<CReportDlg*>(pWidget); pReport && pReport->isVisible())
            arrReports.push_back(pReport);
    return arrReports;
}

bool HasLabel(const QWidget& widget, const QString& strText)
{
    // Searches children at any depth and compares the whole text, not a part of it.
    for (const QLabel* pLabel : widget.findChildren<QLabel*>())
        if (pLabel->text() == strText)
            return true;
    return false;
}

TEST_F(MonitorFilter, ReportsHoldTheListedRowsInListOrder)
{
    ShowMode(ID_DEVICES_MONITOR, 13);
    CDevicesHeaderPanel& header = m_wnd.m_wndDevicesHeader;
    ChooseFilter(header, "Active Devices");
    CCustomDrawListCtrl& list = m_wnd.m_wndDevicesList;
    // The filter leaves 8 of 13 rows, so a report over the whole list would be noticed.
    ASSERT_EQ(list.model()->rowCount(), 8);
    // With no report open beforehand, the one found after the call must be the new one.
    ASSERT_TRUE(Reports().empty());
    m_wnd.m_wndDevicesToolbar.OnCreateReport();
    ASSERT_EQ(Reports().size(), 1u);
    CReportDlg& devices = *Reports().front();
    EXPECT_TRUE(HasLabel(devices, "Devices Report Information"));
    EXPECT_TRUE(HasLabel(devices, "Zandrel - devices report"));
    // The widths add up to 100: three times 24 and twice 14.
    EXPECT_EQ(devices.m_arrColumnWidths, (std::vector<int> {24, 24, 24, 14, 14}));
    // The index is the level, so level 0 reads "None" and level 5 "Severe".
    const char* const arrWords[] = {"None", "Low", "Moderate", "Elevated", "High", "Severe"};
    ASSERT_EQ(devices.Results().GetItemCount(), 8);
    bool bElevated = false;
    for (int r = 0; r < 8; ++r) {
        // Row r of the report must equal the r-th shown row, which SourceRow finds in the source
        // list.
        const int nSource = list.SourceRow(r);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(devices.Results().ItemText(r, c), list.List().ItemText(nSource, c));
        // The list holds the two levels as digits and the report as words, so these columns are
        // compared through the table above.
        for (int c = 3; c < 5; ++c)
            EXPECT_EQ(devices.Results().ItemText(r, c), arrWords[std::stoi(list.List().ItemText(nSource, c))]);
        if (list.List().ItemText(nSource, 0) == FixtureDevice(9)) {
            EXPECT_EQ(devices.Results().ItemText(r, 3), "Elevated"); // usage level 3
            // Records that device 9 was met; without it the check would pass unnoticed if that row
            // were missing.
            bElevated = true;
        }
    }
    EXPECT_TRUE(bElevated);
    // Closed before the second half, which again expects exactly one open report.
    devices.close();

    ShowMode(ID_NODES_MONITOR, 8);
    // Field 2 is the name, and "pc-t" matches two of the eight nodes.
    UserFilter(m_wnd.m_wndNodesHeader, m_wnd.m_wndNodesHeader.m_dlgFilter, 2, "pc-t");
    CCustomDrawListCtrl& nodes = m_wnd.m_wndNodesList;
    ASSERT_EQ(nodes.model()->rowCount(), 2); // pc-two, pc-three
    m_wnd.m_wndNodesToolbar.OnCreateReport();
    ASSERT_EQ(Reports().size(), 1u);
    CReportDlg& report = *Reports().front();
    EXPECT_TRUE(HasLabel(report, "Nodes Report Information"));
    EXPECT_TRUE(HasLabel(report, "Zandrel - nodes report"));
    ASSERT_EQ(report.Results().GetItemCount(), 2);
    // All four node columns go into the report as they are, with no levels to turn into words.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(report.Results().ItemText(r, c), nodes.List().ItemText(nodes.SourceRow(r), c));
    report.close();
}

} // namespace
