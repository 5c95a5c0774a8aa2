// The monitor page on a fixture server folder loaded through the hub: its
// fills, filters, counts, sorting, deletions, selection and both modes.
#include "tests/viewer/support/MonitorFixture.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/details/MonitorImages.h"
#include "viewer/details/MonitorRows.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/resources/CommandIds.h"
#include "tests/support/WaitLimit.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A page that counts the row notifications it is sent (and shows them).
class CCountingMonitorWnd : public CMonitorWnd {
public:
    using CMonitorWnd::CMonitorWnd;
    int m_nDeviceClicks = 0;
    int m_nLastDeviceRow = -1;

protected:
    void ShowDeviceInformation(int nRow) override
    {
        ++m_nDeviceClicks;
        m_nLastDeviceRow = nRow;
        CMonitorWnd::ShowDeviceInformation(nRow);
    }
};

class MonitorWnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        FillMonitorFixture(m_server);
    }

    void Load() { LoadThroughHub(m_server, m_folder.path().toStdString(), m_hub); }

    // Shows the page in a mode and waits for its fill.
    void ShowMode(unsigned nMode, int nRows)
    {
        m_wnd.hide();
        m_wnd.m_nPageMode = nMode;
        m_wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_wnd, kWaitLimitMs));
        QTest::qWait(20); // the fill runs right after the show
        CCustomDrawListCtrl& list = nMode == ID_DEVICES_MONITOR ? m_wnd.m_wndDevicesList : m_wnd.m_wndNodesList;
        QTRY_COMPARE_WITH_TIMEOUT(list.List().GetItemCount(), nRows, kWaitLimitMs);
    }

    // Column c of every row as shown.
    static std::vector<std::string> Column(const CCustomDrawListCtrl& list, int c)
    {
        std::vector<std::string> arrTexts;
        for (int r = 0; r < list.model()->rowCount(); ++r)
            arrTexts.push_back(list.List().ItemText(list.SourceRow(r), c));
        return arrTexts;
    }

    // The list's row (in fill order) of a key.
    static int RowOf(const CCustomDrawListCtrl& list, const std::string& strKey)
    {
        for (int r = 0; r < list.List().GetItemCount(); ++r)
            if (list.List().ItemText(r, 0) == strKey)
                return r;
        return -1;
    }

    void ClickHeader(CCustomDrawListCtrl& list, int nColumn)
    {
        QHeaderView* pHeader = list.horizontalHeader();
        const int x = pHeader->sectionViewportPosition(nColumn) + pHeader->sectionSize(nColumn) / 2;
        QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, {}, QPoint(x, pHeader->height() / 2));
    }

    QTemporaryDir m_folder;
    FixtureServer m_server;
    CDataHub m_hub;
    CCountingMonitorWnd m_wnd {m_hub};
};

TEST_F(MonitorWnd, FillTable)
{
    Load();
    m_wnd.resize(1100, 640);
    ShowMode(ID_DEVICES_MONITOR, 12);
    const CCustomDrawListCtrl& devices = m_wnd.m_wndDevicesList;
    EXPECT_EQ(m_wnd.m_wndDevicesHeader.CountText(), "12");
    const struct {
        unsigned nDevice;
        int nState;
        const char* pszAddress;
        bool bTag;
        const char* pszName;
        const char* pszUsage;
        const char* pszErrors;
    } deviceCases[] = {
        {1, STATE_ACTIVE, "10.0.0.9", false, "core-sw", "1", "0"},    // usage 0.5 over "0": Low
        {2, STATE_ACTIVE, "10.0.0.6", true, "Edge-Two", "2", "1"},    // preferred entry; usage 20: Moderate
        {3, STATE_ACTIVE, "10.0.0.7", false, "edge-three", "5", "3"}, // one address; errors on a 3-entry list
        {4, STATE_INACTIVE, "10.0.0.20", false, "down-sw", "0", "0"},
        {5, STATE_UNKNOWN, "10.0.0.21", false, "unmanaged-down", "0", "0"}, // unmanaged beats inactive
        {6, STATE_UNKNOWN, "10.0.0.22", false, "unmanaged-up", "0", "0"},
        {7, STATE_ACTIVE, "10.0.0.5", true, "wifi-ap", "0", "0"}, // no preferred entry; wireless bars off
        {8, STATE_ACTIVE, "10.0.0.10", false, "sys-eight", "0", "0"},
        {9, STATE_ACTIVE, "10.0.0.11", false, "", "3", "3"},
    };
    for (const auto& c : deviceCases) {
        const int r = RowOf(devices, FixtureDevice(c.nDevice));
        ASSERT_GE(r, 0) << c.nDevice;
        EXPECT_EQ(devices.List().GetItemImage(r, 0), c.nState) << c.nDevice;
        EXPECT_EQ(devices.List().ItemText(r, 1), c.pszAddress) << c.nDevice;
        EXPECT_EQ(devices.List().GetItemImage(r, 1), c.bTag ? kMoreAddressesImage : -1) << c.nDevice;
        EXPECT_EQ(devices.List().ItemText(r, 2), c.pszName) << c.nDevice;
        EXPECT_EQ(devices.List().ItemText(r, 3), c.pszUsage) << c.nDevice;
        EXPECT_EQ(devices.List().ItemText(r, 4), c.pszErrors) << c.nDevice;
    }

    const struct {
        MonitorFilter filter;
        const char* pszCount;
    } deviceFilters[] = {
        {{ID_FILTER_ACTIVE_DEVICES, -1, ""}, "7/12"},
        {{ID_FILTER_INACTIVE_DEVICES, -1, ""}, "3/12"},
        {{ID_FILTER_MANAGED_DEVICES, -1, ""}, "10/12"},
        {{ID_FILTER_UNMANAGED_DEVICES, -1, ""}, "2/12"},
        {{ID_FILTER_USER_DEVICES, 0, "00aa00000001"}, "1/12"},
        {{ID_FILTER_USER_DEVICES, 1, "10.0.0.6"}, "2/12"}, // the whole address list, not the shown address
        {{ID_FILTER_USER_DEVICES, 2, "edge"}, "2/12"},
        {{ID_FILTER_USER_DEVICES, 2, "EDGE"}, "2/12"},
        {{ID_FILTER_USER_DEVICES, 2, "SYS-eight"}, "1/12"}, // the system name stands in for the name
        {{ID_FILTER_USER_DEVICES, 7, "edge"}, "0/12"},
        {{ID_FILTER_ALL_NODES, -1, ""}, "0/12"}, // another list's command keeps nothing
        {{ID_FILTER_ALL_DEVICES, -1, ""}, "12"},
    };
    for (const auto& c : deviceFilters) {
        m_wnd.m_wndDevicesHeader.SetFilter(c.filter.nCommand, c.filter.nField, c.filter.strValue);
        m_wnd.FillDevicesList();
        EXPECT_EQ(m_wnd.m_wndDevicesHeader.CountText().toStdString(), c.pszCount)
            << c.filter.nCommand << " " << c.filter.strValue;
    }

    ShowMode(ID_NODES_MONITOR, 8);
    const CCustomDrawListCtrl& nodes = m_wnd.m_wndNodesList;
    EXPECT_EQ(m_wnd.m_wndNodesHeader.CountText(), "8");
    const struct {
        unsigned nNode;
        int nState;
        const char* pszLocation;
    } nodeCases[] = {
        {1, STATE_ACTIVE, "core-sw (10.0.0.9) - Gi0/1 (uplink)"},
        {2, STATE_INACTIVE, "core-sw (10.0.0.9) - Gi0/2"},
        {3, STATE_UNKNOWN, "down-sw (10.0.0.20) - Gi0/1"}, // inactive switch
        {4, STATE_UNKNOWN, "core-sw (10.0.0.9) - Gi0/3"},  // unmanaged port
        {5, STATE_UNKNOWN, ""},
        {6, STATE_UNKNOWN, ""},                 // switch not in the hub
        {7, STATE_ACTIVE, "10.0.0.11 - Gi0/1"}, // a switch without names: its address alone
        {8, STATE_UNKNOWN, "unmanaged-up (10.0.0.22) - Gi0/1"},
    };
    for (const auto& c : nodeCases) {
        const int r = RowOf(nodes, FixtureNode(c.nNode));
        ASSERT_GE(r, 0) << c.nNode;
        EXPECT_EQ(nodes.List().GetItemImage(r, 0), c.nState) << c.nNode;
        EXPECT_EQ(nodes.List().ItemText(r, 3), c.pszLocation) << c.nNode;
    }
    const struct {
        MonitorFilter filter;
        std::vector<unsigned> arrNodes;
    } nodeFilters[] = {
        {{ID_FILTER_ACTIVE_NODES, -1, ""}, {1, 7}},
        {{ID_FILTER_INACTIVE_NODES, -1, ""}, {2}}, // not 3: its switch is inactive
        {{ID_FILTER_LOCATED_NODES, -1, ""}, {1, 2, 3, 4, 7, 8}},
        {{ID_FILTER_UNLOCATED_NODES, -1, ""}, {5, 6}},
        {{ID_FILTER_DIRECT_NODES, -1, ""}, {1, 3, 7, 8}},
        {{ID_FILTER_INDIRECT_NODES, -1, ""}, {2, 4}},
        {{ID_FILTER_USER_NODES, 0, "525400000003"}, {3}},
        {{ID_FILTER_USER_NODES, 1, "10.1.0.5"}, {5}},
        {{ID_FILTER_USER_NODES, 2, "pc-two"}, {2}},
        {{ID_FILTER_USER_NODES, 3, "core-sw (10.0.0.9)"}, {1, 2, 4}},
        {{ID_FILTER_USER_NODES, 3, "CORE-SW"}, {1, 2, 4}},
        {{ID_FILTER_USER_NODES, 4, "pc"}, {}},
        {{ID_FILTER_ALL_DEVICES, -1, ""}, {}},
    };
    for (const auto& c : nodeFilters) {
        m_wnd.m_wndNodesHeader.SetFilter(c.filter.nCommand, c.filter.nField, c.filter.strValue);
        m_wnd.FillNodesList();
        std::vector<std::string> arrShown = Column(nodes, 0);
        std::sort(arrShown.begin(), arrShown.end());
        std::vector<std::string> arrExpected;
        for (unsigned n : c.arrNodes)
            arrExpected.push_back(FixtureNode(n));
        EXPECT_EQ(arrShown, arrExpected) << c.filter.nCommand << " " << c.filter.strValue;
        EXPECT_EQ(m_wnd.m_wndNodesHeader.CountText().toStdString(), std::to_string(arrExpected.size()) + "/8");
    }
}

TEST_F(MonitorWnd, SortingAfterEachShow)
{
    Load();
    m_wnd.resize(1100, 640);
    ShowMode(ID_DEVICES_MONITOR, 12);
    CCustomDrawListCtrl& devices = m_wnd.m_wndDevicesList;
    // Shown with the bars: by the levels, descending, no arrow.
    const std::vector<std::string> arrUsage = Column(devices, 3);
    EXPECT_EQ(Column(devices, 0).front(), FixtureDevice(3));
    EXPECT_TRUE(std::is_sorted(arrUsage.rbegin(), arrUsage.rend()));
    EXPECT_FALSE(devices.horizontalHeader()->isSortIndicatorShown());

    // The first click sorts ascending: addresses as numbers, unparsable last.
    ClickHeader(devices, 1);
    EXPECT_TRUE(CMonitorWnd::s_bSortAscending);
    const std::vector<std::string> arrAddresses = Column(devices, 1);
    const auto Position = [&](const char* psz) {
        return std::find(arrAddresses.begin(), arrAddresses.end(), psz) - arrAddresses.begin();
    };
    EXPECT_LT(Position("10.0.0.9"), Position("10.0.0.10"));
    EXPECT_EQ(arrAddresses.back(), "bogus");
    EXPECT_EQ(devices.horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(devices.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    // Another column goes on alternating: descending now.
    ClickHeader(devices, 2);
    const std::vector<std::string> arrNames = Column(devices, 2);
    EXPECT_TRUE(std::is_sorted(arrNames.rbegin(), arrNames.rend()));
    ClickHeader(devices, 2);
    const std::vector<std::string> arrNamesUp = Column(devices, 2);
    EXPECT_TRUE(std::is_sorted(arrNamesUp.begin(), arrNamesUp.end()));

    // Nodes: shown ascending by MAC, so the first click sorts descending.
    ShowMode(ID_NODES_MONITOR, 8);
    CCustomDrawListCtrl& nodes = m_wnd.m_wndNodesList;
    EXPECT_EQ(Column(nodes, 0).front(), FixtureNode(1));
    ClickHeader(nodes, 0);
    EXPECT_EQ(Column(nodes, 0).front(), FixtureNode(8));
    EXPECT_EQ(nodes.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // And a show of the devices starts again from the level sort.
    ShowMode(ID_DEVICES_MONITOR, 12);
    EXPECT_EQ(Column(devices, 0).front(), FixtureDevice(3));
}

// A refill when the hub takes new data builds the rows off the GUI thread
// and shows them sorted as the page's own sort would; a fill begun while it
// builds stands, and the refill is dropped.
TEST_F(MonitorWnd, RefillBuiltOffTheGuiThreadKeepsTheSortAndYieldsToALaterFill)
{
    Load();
    m_wnd.resize(1100, 640);
    ShowMode(ID_DEVICES_MONITOR, 12);
    CCustomDrawListCtrl& devices = m_wnd.m_wndDevicesList;
    // Shown by the levels, descending, rows of equal levels in build order:
    // a refill of the same data shows every row where the fill did.
    const std::vector<std::string> arrFilled = Column(devices, 0);
    Load();
    m_wnd.RefillShownList();
    QTRY_VERIFY_WITH_TIMEOUT(m_wnd.IsListCurrent(), kWaitLimitMs);
    EXPECT_EQ(Column(devices, 0), arrFilled);
    EXPECT_FALSE(devices.horizontalHeader()->isSortIndicatorShown());

    ClickHeader(devices, 1); // addresses ascending, as numbers
    ASSERT_TRUE(CMonitorWnd::s_bSortAscending);

    Load();
    ASSERT_FALSE(m_wnd.IsListCurrent());
    m_wnd.RefillShownList();
    QTRY_VERIFY_WITH_TIMEOUT(m_wnd.IsListCurrent(), kWaitLimitMs);
    EXPECT_EQ(devices.List().GetItemCount(), 12);
    EXPECT_EQ(m_wnd.m_wndDevicesHeader.CountText(), "12");
    const std::vector<std::string> arrAddresses = Column(devices, 1);
    const auto Position = [&](const char* psz) {
        return std::find(arrAddresses.begin(), arrAddresses.end(), psz) - arrAddresses.begin();
    };
    EXPECT_LT(Position("10.0.0.9"), Position("10.0.0.10"));
    EXPECT_LT(Position("10.0.0.10"), Position("10.0.0.20"));
    EXPECT_EQ(arrAddresses.back(), "bogus");
    EXPECT_EQ(devices.horizontalHeader()->sortIndicatorSection(), 1);

    Load();
    m_wnd.RefillShownList();
    m_wnd.m_wndDevicesHeader.SetFilter(ID_FILTER_INACTIVE_DEVICES, -1, "");
    m_wnd.FillDevicesList();
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50); // the refill's hand-back, dropped
    EXPECT_EQ(m_wnd.m_wndDevicesHeader.CountText(), "3/12");
    EXPECT_EQ(devices.List().GetItemCount(), 3);
}

// Screen readers get a level bar's word, as the bar shows it, and the other
// cells' texts.
TEST_F(MonitorWnd, LevelBarsGiveTheirWordsToScreenReaders)
{
    Load();
    m_wnd.resize(1100, 640);
    ShowMode(ID_DEVICES_MONITOR, 12);
    CCustomDrawListCtrl& devices = m_wnd.m_wndDevicesList;
    QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(&devices);
    ASSERT_NE(pList, nullptr);
    ASSERT_NE(pList->tableInterface(), nullptr);
    const struct {
        unsigned nDevice;
        const char* pszUsage;
        const char* pszErrors;
    } kCases[] = {{1, "Low", "None"}, {2, "Moderate", "Low"}, {3, "Severe", "Elevated"}, {4, "None", "None"}};
    for (const auto& c : kCases) {
        const int r = devices.ShownRow(RowOf(devices, FixtureDevice(c.nDevice)));
        ASSERT_GE(r, 0) << c.nDevice;
        const auto Name = [&](int nColumn) {
            QAccessibleInterface* pCell = pList->tableInterface()->cellAt(r, nColumn);
            return pCell ? pCell->text(QAccessible::Name).toStdString() : std::string("(none)");
        };
        EXPECT_EQ(Name(3), c.pszUsage) << c.nDevice;
        EXPECT_EQ(Name(4), c.pszErrors) << c.nDevice;
        EXPECT_EQ(Name(1), devices.List().ItemText(devices.SourceRow(r), 1)) << c.nDevice;
    }
}

TEST_F(MonitorWnd, BarsOffAndModeSwitch)
{
    m_server.m_settings.m_bAlertBars = 0;
    Load();
    m_wnd.resize(1100, 640);
    ShowMode(ID_NODES_MONITOR, 8);
    ShowMode(ID_DEVICES_MONITOR, 12);
    CCustomDrawListCtrl& devices = m_wnd.m_wndDevicesList;
    EXPECT_EQ(devices.columnWidth(3), 0);
    EXPECT_EQ(devices.columnWidth(4), 0);
    EXPECT_GT(devices.columnWidth(2), 0);
    // By MAC, descending, and every level "0".
    const std::vector<std::string> arrMacs = Column(devices, 0);
    EXPECT_EQ(arrMacs.front(), FixtureDevice(12));
    EXPECT_TRUE(std::is_sorted(arrMacs.rbegin(), arrMacs.rend()));
    for (const std::string& strLevel : Column(devices, 3))
        EXPECT_EQ(strLevel, "0");
    // Only this mode's widgets are shown.
    for (QWidget* pWidget : std::initializer_list<QWidget*> {&m_wnd.m_wndDevicesList, &m_wnd.m_wndDevicesHeader,
                                                             &m_wnd.m_wndDevicesToolbar, &m_wnd.m_wndDevicesSearch})
        EXPECT_TRUE(pWidget->isVisible());
    for (QWidget* pWidget : std::initializer_list<QWidget*> {&m_wnd.m_wndNodesList, &m_wnd.m_wndNodesHeader,
                                                             &m_wnd.m_wndNodesToolbar, &m_wnd.m_wndNodesSearch})
        EXPECT_FALSE(pWidget->isVisible());
    // Hidden, the page shows nothing of either mode.
    m_wnd.hide();
    EXPECT_FALSE(m_wnd.m_wndDevicesList.isVisibleTo(&m_wnd));
}

TEST_F(MonitorWnd, DeletionsKeepTheCountsForm)
{
    Load();
    m_wnd.resize(1100, 640);
    ShowMode(ID_DEVICES_MONITOR, 12);
    CCustomDrawListCtrl& devices = m_wnd.m_wndDevicesList;
    m_wnd.m_wndDevicesHeader.SetFilter(ID_FILTER_INACTIVE_DEVICES, -1, "");
    m_wnd.FillDevicesList();
    ASSERT_EQ(m_wnd.m_wndDevicesHeader.CountText(), "3/12");
    devices.List().DeleteItem(1);
    EXPECT_EQ(m_wnd.m_wndDevicesHeader.CountText(), "2/11");
    devices.List().DeleteItem(0);
    devices.List().DeleteItem(0);
    EXPECT_EQ(m_wnd.m_wndDevicesHeader.CountText(), "0/9");
    EXPECT_FALSE(m_wnd.m_wndDevicesToolbar.isVisible());

    // Unfiltered: down to "0", then the toolbar goes.
    m_wnd.m_wndDevicesHeader.SetFilter(ID_FILTER_ALL_DEVICES, -1, "");
    ShowMode(ID_DEVICES_MONITOR, 12);
    for (int n = 11; n >= 1; --n) {
        devices.List().DeleteItem(0);
        EXPECT_EQ(m_wnd.m_wndDevicesHeader.CountText().toStdString(), std::to_string(n));
    }
    EXPECT_TRUE(m_wnd.m_wndDevicesToolbar.isVisible());
    devices.List().DeleteItem(0);
    EXPECT_EQ(m_wnd.m_wndDevicesHeader.CountText(), "0");
    EXPECT_FALSE(m_wnd.m_wndDevicesToolbar.isVisible());
    // A refill is not a deletion: the toolbar stays as it is.
    m_wnd.FillDevicesList();
    EXPECT_EQ(m_wnd.m_wndDevicesHeader.CountText(), "12");
}

TEST_F(MonitorWnd, SelectTextSelectsItsRowOnce)
{
    Load();
    m_wnd.resize(1100, 640);
    std::string strLower = FixtureDevice(4);
    std::transform(strLower.begin(), strLower.end(), strLower.begin(), ::tolower);
    m_wnd.m_strSelectText = strLower;
    ShowMode(ID_DEVICES_MONITOR, 12);
    CCustomDrawListCtrl& devices = m_wnd.m_wndDevicesList;
    ASSERT_TRUE(devices.selectionModel()->hasSelection());
    const int nShown = devices.selectionModel()->selectedRows().front().row();
    EXPECT_EQ(devices.List().ItemText(devices.SourceRow(nShown), 0), FixtureDevice(4));
    EXPECT_EQ(m_wnd.m_nDeviceClicks, 1);
    EXPECT_EQ(m_wnd.m_nLastDeviceRow, nShown);
    EXPECT_TRUE(m_wnd.m_strSelectText.empty());
    EXPECT_TRUE(m_wnd.m_wndDevicesSearch.IsActionsVisible());

    // Down shows the next row, Up the one before; nothing past either end.
    devices.setFocus();
    QTest::keyClick(&devices, Qt::Key_Down);
    EXPECT_EQ(m_wnd.m_nDeviceClicks, 2);
    EXPECT_EQ(m_wnd.m_nLastDeviceRow, nShown + 1);
    devices.selectRow(devices.model()->rowCount() - 1);
    QTest::keyClick(&devices, Qt::Key_Down);
    devices.selectRow(0);
    QTest::keyClick(&devices, Qt::Key_Up);
    EXPECT_EQ(m_wnd.m_nDeviceClicks, 2);
    QTest::keyClick(&devices, Qt::Key_Down);
    EXPECT_EQ(m_wnd.m_nLastDeviceRow, 1);

    // Not found: nothing selected, no notification, emptied all the same.
    m_wnd.m_nDeviceClicks = 1;
    m_wnd.m_strSelectText = "00AA0000FFFF";
    m_wnd.FillDevicesList();
    EXPECT_FALSE(devices.selectionModel()->hasSelection());
    EXPECT_EQ(m_wnd.m_nDeviceClicks, 1);
    EXPECT_TRUE(m_wnd.m_strSelectText.empty());
    EXPECT_FALSE(m_wnd.m_wndDevicesSearch.IsActionsVisible());
}

} // namespace

namespace {

// Whether a colour is painted anywhere in a rectangle of the image.
bool Holds(const QImage& image, const QRect& rect, const QColor& colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST_F(MonitorWnd, ShotsOfBothModes)
{
    Load();
    m_wnd.resize(1100, 640);
    ShowMode(ID_DEVICES_MONITOR, 12);
    CCustomDrawListCtrl& devices = m_wnd.m_wndDevicesList;
    devices.selectRow(devices.ShownRow(RowOf(devices, FixtureDevice(9))));
    m_wnd.OnListClick(devices, devices.ShownRow(RowOf(devices, FixtureDevice(9))));
    const QImage image = GrabImage(*devices.viewport());
    const auto Cell = [&](unsigned nDevice, int nColumn) {
        return devices.visualRect(
            devices.model()->index(devices.ShownRow(RowOf(devices, FixtureDevice(nDevice))), nColumn));
    };
    EXPECT_TRUE(Holds(image, Cell(1, 0), monitor_look::kTick));
    EXPECT_TRUE(Holds(image, Cell(4, 0), monitor_look::kCross));
    EXPECT_TRUE(Holds(image, Cell(5, 0), monitor_look::kQuestion));
    EXPECT_TRUE(Holds(image, Cell(2, 1), monitor_look::kMoreTag));
    EXPECT_FALSE(Holds(image, Cell(1, 1), monitor_look::kMoreTag));
    EXPECT_TRUE(Holds(image, Cell(3, 3), monitor_look::kSegments[4]));  // "Severe"
    EXPECT_FALSE(Holds(image, Cell(1, 3), monitor_look::kSegments[1])); // "Low"
    EXPECT_TRUE(Holds(image, Cell(1, 3), monitor_look::kSegments[0]));
    const QString strPlatform = QGuiApplication::platformName();
    KeepShot(m_wnd, "monitor-devices-" + strPlatform);

    ShowMode(ID_NODES_MONITOR, 8);
    CCustomDrawListCtrl& nodes = m_wnd.m_wndNodesList;
    nodes.selectRow(nodes.ShownRow(RowOf(nodes, FixtureNode(1))));
    m_wnd.OnListClick(nodes, nodes.ShownRow(RowOf(nodes, FixtureNode(1))));
    KeepShot(m_wnd, "monitor-nodes-" + strPlatform);
}

// The MAC column cut every address ("02:AB:02:00:0…") while the name had
// hundreds of pixels to spare: it holds its state picture and a MAC
// address in pairs whole, the name taking the rest, with the level bars
// and without, on the page of a 1024 and a 1920 pixel screen.
TEST_F(MonitorWnd, MacColumnHoldsAWholeAddressBesideItsPicture)
{
    for (const int nBars : {1, 0}) {
        m_server.m_settings.m_bAlertBars = nBars;
        Load();
        for (const int nWidth : {1004, 1900}) {
            m_wnd.resize(nWidth, 640);
            ShowMode(ID_DEVICES_MONITOR, 12);
            for (CCustomDrawListCtrl* pList : {&m_wnd.m_wndDevicesList, &m_wnd.m_wndNodesList}) {
                const QFontMetrics metrics(pList->RowFont());
                // As a row draws it: 2 pixels, the 16-pixel picture, 4 pixels,
                // the text.
                EXPECT_GE(pList->columnWidth(0), 2 + 16 + 4 + metrics.horizontalAdvance("02:AB:02:00:00:01"))
                    << nWidth << " " << nBars;
            }
            CCustomDrawListCtrl& devices = m_wnd.m_wndDevicesList;
            int nAll = 0;
            for (int c = 0; c < 5; ++c)
                nAll += devices.columnWidth(c);
            EXPECT_LE(nAll, devices.viewport()->width()) << nWidth << " " << nBars;
            EXPECT_GT(devices.columnWidth(2), 100) << nWidth << " " << nBars;
        }
    }
}

} // namespace
