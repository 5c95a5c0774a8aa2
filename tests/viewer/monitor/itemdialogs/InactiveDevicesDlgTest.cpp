// The inactive-devices dialog on a hub the test fills: the rows and their
// boxes, the shared sort, Check all and Uncheck all, OK writing the ignore
// list into the viewer's settings file (under a private XDG_CONFIG_HOME), and
// where a click leads with and without the right to see the devices monitor.
#include "tests/viewer/support/ViewerFolders.h"
#include "viewer/ZandrelApp.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/monitor/itemdialogs/InactiveDevicesDlg.h"
#include "viewer/widgets/ColumnWidth.h"
#include "tests/support/WaitLimit.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

// The fixture gives the hub an in-memory database of five devices, four of them inactive, and each
// test opens the dialog on that hub. Tests drive it by its own methods or by real mouse clicks,
// and read it back through its row texts, its boxes and the accessibility tables. What leaves the
// dialog is caught in three places: the hub's ignore list, the settings file, and the two
// callbacks of Links, which count icon updates and record the MACs to show. The sort state is
// static in the dialog class and outlives any one dialog, so SetUp resets it before each test.
constexpr const char* kTen = "0016E30000A0";     // 10.0.0.10
constexpr const char* kNine = "0016E30000B0";    // 10.0.0.5;10.0.0.9; preferred 10.0.0.9
constexpr const char* kFive = "0016E30000C0";    // 10.0.0.5;10.0.0.9; no preferred entry
constexpr const char* kSysName = "0016E30000D0"; // 10.0.0.2, no name: its sysName
constexpr const char* kActive = "0016E30000E0";  // active: not listed

// The dialogs are locals of the tests, so they are gone before the fixture members that their
// callbacks write to. Among the members, m_folders is declared before m_app and is therefore
// destroyed after it.
class InactiveDevices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folders.IsValid());
        // This has to come before Construct, so that the app already finds the private folder when
        // it looks for its settings. The variable belongs to the whole process; each SetUp points
        // it at its own folder.
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        CZandrelApp::Options options;
        options.strRuntimeDir = Path("runtime");
        ASSERT_TRUE(m_app.Construct(options));

        CObMap<CDbItem> devices;
        // The map key and m_strMac are the same text, so a row's MAC also finds the device in the
        // map.
        auto Add = [&](const char* pszMac, const char* pszIp, const char* pszName, const char* pszSysName,
                       bool bActive) {
            auto p = std::make_unique<CDbItem>();
            p->m_strMac = pszMac;
            p->m_strIpList = pszIp;
            p->m_strName = pszName;
            p->m_strSysName = pszSysName;
            p->m_bActive = bActive ? 1 : 0;
            devices.SetAt(pszMac, std::move(p));
        };
        Add(kTen, "10.0.0.10", "ten", "sys-ten", false);
        // This device and the next have the same address list, so only the preferred entry below
        // can make one show .9 and the other .5.
        Add(kNine, "10.0.0.5;10.0.0.9;", "nine", "", false);
        Add(kFive, "10.0.0.5;10.0.0.9;", "five", "", false);
        Add(kSysName, "10.0.0.2", "", "sys-two", false);
        Add(kActive, "10.0.0.1", "up", "", true);
        m_settings.m_arrPreferredAddresses = {std::string(kNine) + "/10.0.0.9"};
        // The hub gets its own copy of the settings. A test that changes m_settings later must
        // call SetSettings again for the hub to see it.
        m_app.Hub().SetSettings(std::make_shared<CZandrelDoc>(m_settings));
        m_app.Hub().AdoptDatabase(MakeHubDevices(std::move(devices), m_settings), MakeHubPorts({}), MakeHubNodes({}));
        // One ignored MAC has a row and one is not in the database at all. The second shows what
        // OK does with entries that no row stands for.
        ASSERT_TRUE(m_app.SetIgnoredDevices({kSysName, "0016E3FFFFFF"}));
        // With -1 no column counts as sorted yet. The direction flips on each click, so starting
        // from ascending makes the first click sort descending.
        CInactiveDevicesDlg::s_nSortColumn = -1;
        CInactiveDevicesDlg::s_bSortAscending = true;
    }

    QString Path(const char* pszName) const { return m_folders.Path(pszName); }

    CInactiveDevicesDlg::Links Links()
    {
        return {[this] { ++m_nIconUpdates; }, [this](const std::string& strMac) { m_arrShown.push_back(strMac); }};
    }

    // Gives -1 when no row has the MAC. Tests look rows up this way because the order before a
    // sort is not something they rely on.
    static int RowOf(const CInactiveDevicesDlg& dlg, const std::string& strMac)
    {
        for (int nRow = 0; nRow < dlg.RowCount(); ++nRow)
            if (dlg.RowText(nRow, 0) == strMac)
                return nRow;
        return -1;
    }

    // The texts come in the present row order from the top, so comparing the result with a list
    // checks the sort itself.
    static std::vector<std::string> Column(const CInactiveDevicesDlg& dlg, int nColumn)
    {
        std::vector<std::string> arr;
        for (int nRow = 0; nRow < dlg.RowCount(); ++nRow)
            arr.push_back(dlg.RowText(nRow, nColumn));
        return arr;
    }

    // A click in the middle of a cell, or of a row's check box.
    static void ClickCell(CInactiveDevicesDlg& dlg, int nRow, int nColumn)
    {
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // list widget around it.
        CLinkListCtrl& list = dlg.m_ctlDevices;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(nRow, nColumn)).center());
    }
    static void ClickBox(CInactiveDevicesDlg& dlg, int nRow)
    {
        QTest::mouseClick(dlg.m_ctlDevices.viewport(), Qt::LeftButton, {}, dlg.CheckBoxRect(nRow).center());
    }

    std::vector<std::string> StoredDevices() const
    {
        // A fresh QSettings on the file's path reads what was stored, independently of the
        // settings the app holds in memory.
        QSettings conf(m_folders.SettingsFile(), QSettings::IniFormat);
        std::vector<std::string> arr;
        const int nSize = conf.beginReadArray("Devices");
        for (int i = 0; i < nSize; ++i) {
            conf.setArrayIndex(i);
            arr.push_back(conf.value("Key").toString().toStdString());
        }
        return arr;
    }

    CViewerFolders m_folders;
    CZandrelApp m_app;
    CZandrelDoc m_settings;
    int m_nIconUpdates = 0;
    std::vector<std::string> m_arrShown;
};

TEST_F(InactiveDevices, ListsEveryInactiveDeviceWithItsShownAddressNameAndBox)
{
    CInactiveDevicesDlg dlg(m_app, Links());
    ASSERT_EQ(dlg.RowCount(), 4);
    EXPECT_EQ(RowOf(dlg, kActive), -1);
    // The cells are address, name and box; any text in the third means checked. The device without
    // a name shows its sysName, and the one without a preferred entry shows the first address of
    // its list.
    const std::map<std::string, std::vector<std::string>> expected = {
        {kTen, {"10.0.0.10", "ten", ""}},
        {kNine, {"10.0.0.9", "nine", ""}},
        {kFive, {"10.0.0.5", "five", ""}},
        {kSysName, {"10.0.0.2", "sys-two", "checked"}},
    };
    for (const auto& [strMac, arrCells] : expected) {
        const int nRow = RowOf(dlg, strMac);
        // A missing row ends the test here, before -1 could be used as a row number below.
        ASSERT_GE(nRow, 0) << strMac;
        EXPECT_EQ(dlg.RowText(nRow, 1), arrCells[0]) << strMac;
        EXPECT_EQ(dlg.RowText(nRow, 2), arrCells[1]) << strMac;
        EXPECT_EQ(dlg.IsChecked(nRow), !arrCells[2].empty()) << strMac;
        // Screen readers read the box with its row's MAC.
        QAccessibleInterface* pCell =
            QAccessible::queryAccessibleInterface(&dlg.m_ctlDevices)->tableInterface()->cellAt(nRow, 0);
        ASSERT_NE(pCell, nullptr) << strMac;
        EXPECT_EQ(pCell->text(QAccessible::Name).toStdString(), strMac);
        EXPECT_TRUE(pCell->state().checkable) << strMac;
        EXPECT_EQ(pCell->state().checked, !arrCells[2].empty()) << strMac;
    }
    EXPECT_EQ(dlg.m_ctlDevices.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "DNS Name");
}

// Three equal columns cut a MAC address in pairs beside its box
// ("02:AB:02:00:0…") while the name had room to spare: the MAC and the IP
// address show whole, the name takes the rest, all three in sight.
TEST_F(InactiveDevices, AddressesShowWholeAndTheNameTakesTheRest)
{
    CObMap<CDbItem> devices;
    auto p = std::make_unique<CDbItem>();
    p->m_strMac = "02:AB:02:00:00:01";
    p->m_strIpList = "10.177.100.200";
    p->m_strName = "sw";
    devices.SetAt("02:AB:02:00:00:01", std::move(p));
    // The new database must be in place before the dialog is built, because the dialog has its
    // rows as soon as it is constructed.
    m_app.Hub().AdoptDatabase(MakeHubDevices(std::move(devices), m_settings), MakeHubPorts({}), MakeHubNodes({}));
    CInactiveDevicesDlg dlg(m_app, Links());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
    const CLinkListCtrl& list = dlg.m_ctlDevices;
    const QFontMetrics metrics = list.fontMetrics();
    // The first column holds the box as well as the text, so its least width is the sum of both.
    EXPECT_GE(list.columnWidth(0), zcol::CheckBoxSpace(list) + metrics.horizontalAdvance("02:AB:02:00:00:01"));
    EXPECT_GE(list.columnWidth(1), metrics.horizontalAdvance("10.177.100.200"));
    EXPECT_GE(list.columnWidth(2), metrics.horizontalAdvance("DNS Name"));
    // The three widths together must fit the viewport; otherwise the name column would be partly
    // out of sight.
    EXPECT_LE(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2), list.viewport()->width());
}

// What a screen reader reads of the shown list: its name, its three columns
// and their headers on screen, and each row's cells in every column.
TEST_F(InactiveDevices, ScreenReadersReadEveryColumnOfTheShownList)
{
    CInactiveDevicesDlg dlg(m_app, Links());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
    QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(&dlg.m_ctlDevices);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->text(QAccessible::Name), "Set the devices that will be ignored while inactive.");
    QAccessibleTableInterface* pTable = pList->tableInterface();
    ASSERT_EQ(pTable->columnCount(), 3);
    const QStringList arrHeaders = {"MAC Address", "IP Address", "DNS Name"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(pTable->columnDescription(c), arrHeaders[c]);
        for (int r = 0; r < pTable->rowCount(); ++r) {
            QAccessibleInterface* pCell = pTable->cellAt(r, c);
            ASSERT_NE(pCell, nullptr);
            EXPECT_FALSE(pCell->state().invisible) << r << " " << c;
            // Accessibility rectangles are in screen coordinates, so the cell's centre is mapped
            // back to the viewport before asking whether it is in view.
            EXPECT_TRUE(dlg.m_ctlDevices.viewport()->rect().contains(
                dlg.m_ctlDevices.viewport()->mapFromGlobal(pCell->rect().center())))
                << r << " " << c;
            EXPECT_EQ(pCell->text(QAccessible::Name).toStdString(), dlg.RowText(r, c)) << r << " " << c;
        }
    }
}

TEST_F(InactiveDevices, SortFirstDescendingAddressesAsNumbersTheRestByBytesAndBoxesFollowTheirRows)
{
    CInactiveDevicesDlg dlg(m_app, Links());
    dlg.m_ctlDevices.horizontalHeader()->sectionClicked(1); // through the header
    // By bytes the descending order would be .9, .5, .2, .10; having .10 first shows that the
    // parts are compared as numbers.
    EXPECT_EQ(Column(dlg, 1), (std::vector<std::string> {"10.0.0.10", "10.0.0.9", "10.0.0.5", "10.0.0.2"}));
    dlg.OnColumnClick(1);
    EXPECT_EQ(Column(dlg, 1), (std::vector<std::string> {"10.0.0.2", "10.0.0.5", "10.0.0.9", "10.0.0.10"}));
    EXPECT_TRUE(dlg.IsChecked(0)); // the sysName device's box moved with it
    EXPECT_FALSE(dlg.IsChecked(3));

    // The state is one for every instance: the next dialog's first click
    // goes on from it (descending now), and names sort by their bytes.
    CInactiveDevicesDlg second(m_app, Links());
    // The two clicks above left the direction ascending. This one flips it to descending although
    // the column is new, and the next one on column 0 flips it back, so the MACs run from A0 up to
    // D0.
    second.OnColumnClick(2);
    EXPECT_EQ(Column(second, 2), (std::vector<std::string> {"ten", "sys-two", "nine", "five"}));
    second.OnColumnClick(0);
    EXPECT_EQ(Column(second, 0), (std::vector<std::string> {kTen, kNine, kFive, kSysName}));
    EXPECT_EQ(CInactiveDevicesDlg::s_nSortColumn, 0);
}

TEST_F(InactiveDevices, CheckAllUncheckAllAndOkReplaceTheIgnoreListAndWriteIt)
{
    CInactiveDevicesDlg dlg(m_app, Links());
    dlg.OnCheckAll();
    for (int nRow = 0; nRow < dlg.RowCount(); ++nRow)
        EXPECT_TRUE(dlg.IsChecked(nRow));
    dlg.OnUncheckAll();
    for (int nRow = 0; nRow < dlg.RowCount(); ++nRow)
        EXPECT_FALSE(dlg.IsChecked(nRow));

    dlg.OnColumnClick(1);
    dlg.OnColumnClick(1); // ascending: .2, .5, .9, .10
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
    // With the ascending order row 3 is .10 and row 1 is .5. The lower row is clicked first, so
    // the saved order can be told apart from the click order.
    ClickBox(dlg, 3);
    ClickBox(dlg, 1);
    EXPECT_TRUE(dlg.isVisible()); // box clicks stay in the dialog
    EXPECT_TRUE(m_arrShown.empty());
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    // In list order; the ignored device that is not inactive any more left.
    const std::vector<std::string> arrExpected {kFive, kTen};
    // The same list is expected in the hub, in the app's settings and in the file, so none of the
    // three can lag behind the others.
    EXPECT_EQ(m_app.Hub().IgnoredDevices(), arrExpected);
    EXPECT_EQ(m_app.ViewerSettings().Settings().m_arrIgnoredDevices, arrExpected);
    EXPECT_EQ(StoredDevices(), arrExpected);
    EXPECT_EQ(m_nIconUpdates, 1);
    // Four inactive devices less the two now ignored leave 2.
    EXPECT_EQ(m_app.Hub().Counters().nInactiveNotIgnored, 2u);
}

TEST_F(InactiveDevices, WithTheRightARowClickShowsTheDeviceInTheMonitorAndABoxClickStays)
{
    CMonitorWnd monitor(m_app.Hub());
    monitor.resize(1000, 600);
    CInactiveDevicesDlg::Links links = Links();
    // The callback refers to the local monitor, which is why the monitor is declared before the
    // dialog. The MAC and the page are set before show(), so they are there when the window
    // appears.
    links.fnShowDevice = [&](const std::string& strMac) {
        m_arrShown.push_back(strMac);
        monitor.m_strSelectText = strMac;
        monitor.m_nPageMode = ID_DEVICES_MONITOR;
        monitor.show();
    };
    CInactiveDevicesDlg dlg(m_app, links);
    EXPECT_TRUE(dlg.m_bMonitorLinks); // an empty users list allows everything
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
    const int nRow = RowOf(dlg, kNine);
    ClickBox(dlg, nRow);
    EXPECT_TRUE(dlg.IsChecked(nRow));
    EXPECT_TRUE(dlg.isVisible());
    // The second click puts the box back, which shows that a box click toggles and leaves the row
    // where it was.
    ClickBox(dlg, nRow);
    EXPECT_FALSE(dlg.IsChecked(nRow));

    ClickCell(dlg, nRow, 1);
    EXPECT_FALSE(dlg.isVisible());
    // 0 is QDialog::Rejected: following a row closes the dialog without taking over its boxes.
    EXPECT_EQ(dlg.result(), 0);
    ASSERT_EQ(m_arrShown, std::vector<std::string> {kNine});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor, kWaitLimitMs));
    CCustomDrawListCtrl& devices = monitor.m_wndDevicesList;
    // The selection may only come once the event loop has run, so the test waits for it instead of
    // checking at once.
    QTRY_VERIFY_WITH_TIMEOUT(devices.selectionModel()->hasSelection(), kWaitLimitMs);
    const int nShown = devices.selectionModel()->selectedRows().front().row();
    // The selected row is a row of the view; SourceRow turns it into the row of the data behind it
    // before its text is read.
    EXPECT_EQ(devices.List().ItemText(devices.SourceRow(nShown), 0), kNine);
    // Nothing saved, and the icon not touched.
    EXPECT_EQ(StoredDevices(), (std::vector<std::string> {kSysName, "0016E3FFFFFF"}));
    EXPECT_EQ(m_nIconUpdates, 0);
}

TEST_F(InactiveDevices, WithoutTheRightNoClickLeavesTheDialog)
{
    // The users list is no longer empty, so it stops allowing everything. Its one entry names
    // another user, and the devices monitor is not among its rights.
    m_settings.m_arrAccessUsers = {"somebody-else/Operator;Start Service;Nodes Monitor;"};
    m_app.Hub().SetSettings(std::make_shared<CZandrelDoc>(m_settings));
    CInactiveDevicesDlg dlg(m_app, Links());
    EXPECT_FALSE(dlg.m_bMonitorLinks);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
    for (int nRow = 0; nRow < dlg.RowCount(); ++nRow) {
        // Each row gets one click on the address and one on the box. Only the second may toggle:
        // the device ignored at the start ends unchecked and the others end checked. If the
        // address click toggled too, both would be back where they began.
        ClickCell(dlg, nRow, 1);
        ClickBox(dlg, nRow);
    }
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(m_arrShown.empty());
    EXPECT_FALSE(dlg.IsChecked(RowOf(dlg, kSysName)));
    EXPECT_TRUE(dlg.IsChecked(RowOf(dlg, kTen)));
}

} // namespace
