// The device details dialog offscreen on a fixture folder: the cell texts
// and state images of both tabs, the rows' order, the column sorts, the
// unmanaged note, the rescan's reading of the switch-scan file, the port
// history page from a rate link (mouse, keyboard, screen reader), export and
// print.
#include "common/text/DateTimeText.h"
#include "common/text/DecimalText.h"
#include "tests/viewer/support/FixtureServer.h"
#include "viewer/widgets/CustomDrawListCtrl.h"
#include "viewer/dialogs/ExportDialog.h"
#include "viewer/widgets/LinkListCtrl.h"
#include "viewer/utils/PagePrinter.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/resources/StringTable.h"
#include "viewer/monitor/itemdialogs/DeviceDetailsDlg.h"
#include "viewer/monitor/itemdialogs/PortHistoryPage.h"
#include "tests/support/WaitLimit.h"

#include <QAccessible>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;

// These three strings are both the map keys and the left half of port keys, so port 2 of the
// device under test is stored as "0016E3000100/2". Change one here and the links built in
// BuildNetwork follow.
constexpr const char* kMac = "0016E3000100";
constexpr const char* kParent = "0016E3000200";
constexpr const char* kChild = "0016E3000300";

// The map owns the new item and the reference only lends it. Fill the item before its map is moved
// into the hub, as BuildNetwork does.
CDbItem& Add(CObMap<CDbItem>& map, const std::string& strKey)
{
    return *map.SetAt(strKey, std::make_unique<CDbItem>());
}

// One port as the database stores it: numbers are decimal text, the speed in bits per second, and
// an empty rate is allowed (the cell then shows 0).
struct PortSpec {
    const char* pszIfIndex;
    const char* pszSpeed;
    bool bUp;
    const char* pszRcv;
    const char* pszMaxRcv;
};

// Keeps a hub with no service behind it. A test calls BuildNetwork first and Open afterwards,
// since the dialog takes its rows from what the hub holds. m_settings is the fixture's own copy: a
// later change to it reaches the hub only when a new shared copy goes through SetSettings.
class DeviceDetails : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_hub.SetServer(FixtureServer::OfflineTarget(Folder()));
        // The sort state is static in the dialog class and outlives each dialog. Without this
        // reset a click in one test would reorder the rows that the next test in the same process
        // expects by interface index.
        CDeviceDetailsDlg::s_nSortColumn = -1;
        CDeviceDetailsDlg::s_bSortAscending = false;
    }

    std::string Folder() const { return m_folder.path().toStdString(); }

    // The device with ports 2, 10 and 1 (10 down, 1 unmanaged), its
    // parent above it on the parent's port 7, a child device below it on
    // port 2 and a node on port 10.
    void BuildNetwork(bool bActive = true)
    {
        CObMap<CDbItem> devices, ports, nodes;
        CDbItem& device = Add(devices, kMac);
        device.m_strMac = kMac;
        device.m_strIpList = "10.0.0.1";
        device.m_strName = "core";
        device.m_bActive = bActive ? 1 : 0;
        // A link is stored from both ends on the lower device: the uplink port is its own port,
        // the downlink port is the port of the device above. Here port 1 of this device hangs on
        // port 7 of the parent.
        device.m_strUplinkPort = std::string(kMac) + "/1";
        device.m_strDownlinkPort = std::string(kParent) + "/7";
        CDbItem& parent = Add(devices, kParent);
        parent.m_strMac = kParent;
        parent.m_strIpList = "10.0.0.10;10.0.0.9;";
        parent.m_strName = "top";
        parent.m_bActive = 1;
        CDbItem& child = Add(devices, kChild);
        child.m_strMac = kChild;
        child.m_strIpList = "10.0.0.20";
        // Only the system name is set, m_strName stays empty; the downlink row must then show
        // "edge-sys".
        child.m_strSysName = "edge-sys";
        child.m_strLastSeen = "1700000500";
        child.m_bActive = 1;
        child.m_strDownlinkPort = std::string(kMac) + "/2";
        child.m_strUplinkPort = "24"; // no "/": its own name and time

        // The order 2, 10, 1 is neither the numeric order (1, 2, 10) nor the text order (1, 10,
        // 2), so rows that come out as 1, 2, 10 were really sorted by number.
        const PortSpec specs[] = {{"2", "1000000000", true, "12.5", "40"},
                                  {"10", "10000000", false, "0.005", ""},
                                  {"1", "100000000", true, "0.01", "0.01"}};
        for (const PortSpec& spec : specs) {
            CDbItem& port = Add(ports, std::string(kMac) + "/" + spec.pszIfIndex);
            port.m_strPortDevice = kMac;
            port.m_strPortIfIndex = spec.pszIfIndex;
            port.m_strPortDescr = std::string("Port ") + spec.pszIfIndex;
            port.m_strPortSpeed = spec.pszSpeed;
            port.m_bPortUp = spec.bUp ? 1 : 0;
            port.m_strPortAdminStatus = "up";
            port.m_strPortVlans = "1,20";
            port.m_strRcvRate = spec.pszRcv;
            port.m_strMaxRcvRate = spec.pszMaxRcv;
            port.m_strPortLastSeen = "1700000000";
        }
        // The alias is appended in the lists, as "Port 2 (to edge)", while the heading of the port
        // history page uses the description alone.
        ports.Lookup(std::string(kMac) + "/2")->m_strPortAlias = "to edge";
        CDbItem& parentPort = Add(ports, std::string(kParent) + "/7");
        parentPort.m_strPortDevice = kParent;
        parentPort.m_strPortIfIndex = "7";
        parentPort.m_strPortDescr = "Gi0/7";
        // This time differs from the device ports' 1700000000, which shows that the uplink row
        // takes its Last Seen from the parent's port.
        parentPort.m_strPortLastSeen = "1700000900";

        CDbItem& node = Add(nodes, "AABBCC000001");
        node.m_strNodeMac = "AABBCC000001";
        node.m_strNodeIp = "10.0.0.200";
        node.m_strNodeName = "pc1";
        node.m_strNodeDevice = kMac;
        node.m_strNodeIfIndex = "10";
        // Shown as "Direct" in the Connectivity tab.
        node.m_strNodeConnection = "1";
        node.m_strNodeLastSeen = "1700000100";

        m_settings.m_arrUnmanagedPorts = {std::string(kMac) + "/1"};
        m_settings.m_arrPreferredAddresses = {std::string(kParent) + "/10.0.0.9"};
        m_hub.SetSettings(std::make_shared<CZandrelDoc>(m_settings));
        // The settings also go into MakeHubDevices, so the unmanaged ports and preferred addresses
        // must be set before this call. The three maps are moved from here and must not be used
        // afterwards.
        m_hub.AdoptDatabase(MakeHubDevices(std::move(devices), m_settings), MakeHubPorts(std::move(ports)),
                            MakeHubNodes(std::move(nodes)));
    }

    // Builds the dialog but does not show it. An empty name makes titles and reports fall back to
    // the address. The callbacks capture the fixture, so the dialog must be gone before the
    // fixture is; a local in the test body is.
    std::unique_ptr<CDeviceDetailsDlg> Open(const std::string& strName = "core")
    {
        auto pDlg = std::make_unique<CDeviceDetailsDlg>(m_hub, nullptr, kMac, "10.0.0.1", strName);
        // Message texts are collected for the test to compare, so an empty m_arrMessages means
        // nothing was reported.
        pDlg->m_fnMessage = [this](QMessageBox::Icon, const QString& strText) {
            m_arrMessages.push_back(strText.toStdString());
        };
        // Each page opened adds one title and HTML pair, so the size of m_arrPages counts the
        // openings.
        pDlg->m_fnShowPage = [this](const QString& strTitle, const std::string& strHtml) {
            m_arrPages.emplace_back(strTitle.toStdString(), strHtml);
        };
        return pDlg;
    }

    // Reads the dialog's row data, not the list widget. A test that wants to know whether the list
    // shows the same must ask List() itself.
    static std::vector<std::string> Column(const CDeviceDetailsDlg& dlg, int nColumn)
    {
        std::vector<std::string> arr;
        for (const DetailsRow& row : dlg.m_arrRows)
            arr.push_back(row.arrCells[size_t(nColumn)]);
        return arr;
    }
    static std::vector<int> Images(const CDeviceDetailsDlg& dlg)
    {
        std::vector<int> arr;
        for (const DetailsRow& row : dlg.m_arrRows)
            arr.push_back(row.nImage);
        return arr;
    }

    // The folder and its files are deleted when the fixture is destroyed, after each test.
    QTemporaryDir m_folder;
    CZandrelDoc m_settings;
    CDataHub m_hub;
    std::vector<std::string> m_arrMessages;
    std::vector<std::pair<std::string, std::string>> m_arrPages;
};

TEST(DeviceDetailsCells, SpeedsAndRates)
{
    // The number is cut to a whole unit, not rounded: 2500000000 gives "2 Gb". Below 1000 it stays
    // bare, and an empty speed stays empty.
    const std::pair<const char*, const char*> speeds[] = {
        {"1000000000", "1 Gb"}, {"100000000", "100 Mb"}, {"10000", "10 Kb"}, {"100", "100"}, {"", ""},
        {"2500000000", "2 Gb"}};
    for (const auto& [pszStored, pszShown] : speeds)
        EXPECT_EQ(DetailsSpeedText(pszStored), pszShown) << pszStored;
    // A rate under a hundredth and a missing one both read "0", while 0.01 is the smallest one
    // here that is kept.
    const std::pair<const char*, const char*> rates[] = {{"0.005", "0"}, {"", "0"}, {"0.01", "0.01"}, {"12.5", "12.5"}};
    for (const auto& [pszStored, pszShown] : rates)
        EXPECT_EQ(DetailsRateText(pszStored), pszShown) << pszStored;
}

TEST_F(DeviceDetails, PortsTabRowsByIfIndexWithTheirCellsAndImages)
{
    BuildNetwork();
    auto pDlg = Open();
    EXPECT_EQ(pDlg->windowTitle().toStdString(), "Device Details for - core (10.0.0.1)");
    EXPECT_TRUE(pDlg->m_pRescanNow->isEnabled());
    // The dialog is not shown in this test, so isVisible would be false for every child.
    // isVisibleTo tells instead whether the child would appear once the dialog does.
    EXPECT_FALSE(pDlg->m_pUnmanagedNote->isVisibleTo(pDlg.get()));
    const CListModel& list = pDlg->m_pList->List();
    ASSERT_EQ(list.GetColumnCount(), 8);
    EXPECT_EQ(list.GetHeaderText(2), "Speed");
    // The index is padded on the left to seven characters, six blanks before "1" and five before
    // "10", so comparing these cells as text gives the numeric order too.
    EXPECT_EQ(Column(*pDlg, 0), (std::vector<std::string> {"      1", "      2", "     10"}));
    EXPECT_EQ(Column(*pDlg, 1), (std::vector<std::string> {"Port 1", "Port 2 (to edge)", "Port 10"}));
    EXPECT_EQ(Column(*pDlg, 2), (std::vector<std::string> {"100 Mb", "1 Gb", "10 Mb"}));
    // Current and maximum rate share a cell. Port 10 has "0.005" and an empty maximum, and both
    // halves become 0.
    EXPECT_EQ(Column(*pDlg, 4), (std::vector<std::string> {"0.01 - 0.01", "12.5 - 40", "0 - 0"}));
    // Port 1 is unmanaged (3 even though up), port 10 down.
    EXPECT_EQ(Images(*pDlg), (std::vector<int> {DETAILS_UNKNOWN, DETAILS_UP, DETAILS_DOWN}));
    // The image is asked from the list as well, since Images only looks at the row data. Row 2 is
    // port 10.
    EXPECT_EQ(list.GetItemImage(2, 0), DETAILS_DOWN);
    // The four rate cells of each row are links, the others not.
    EXPECT_TRUE(pDlg->m_pList->IsLink(0, 4));
    // Without Vlans the links are columns 4 to 7; column 3, just before them, marks the boundary.
    EXPECT_TRUE(pDlg->m_pList->IsLink(2, 7));
    EXPECT_FALSE(pDlg->m_pList->IsLink(0, 3));

    // With the VLAN scan on, Vlans is the third column of both tabs.
    m_settings.m_bScanVlans = 1;
    // The settings are handed over as a fresh copy and the dialog is opened anew to take up the
    // extra column.
    m_hub.SetSettings(std::make_shared<CZandrelDoc>(m_settings));
    // The new dialog is built before the assignment destroys the old one, so for a moment two of
    // them stand on the same hub.
    pDlg = Open("");
    EXPECT_EQ(pDlg->windowTitle().toStdString(), "Device Details for - 10.0.0.1");
    EXPECT_EQ(pDlg->m_pList->List().GetHeaderText(2), "Vlans");
    EXPECT_EQ(pDlg->m_pList->List().GetHeaderText(3), "Speed");
    EXPECT_EQ(pDlg->m_pList->List().GetColumnCount(), 9);
    pDlg->OnTab(CDeviceDetailsDlg::kTabConnectivity);
    EXPECT_EQ(pDlg->m_pList->List().GetHeaderText(2), "Vlans");
    // Vlans pushes everything after it one place to the right: the address moves from column 4 to
    // 5, and seven columns become eight.
    EXPECT_EQ(pDlg->m_pList->List().GetHeaderText(5), "Ip Address");
    EXPECT_EQ(pDlg->m_pList->List().GetColumnCount(), 8);
}

// The state of the device overrides that of its ports: with the device inactive, even ports stored
// as up show unknown, in both tabs.
TEST_F(DeviceDetails, AnInactiveDeviceShowsEveryRowUnknown)
{
    BuildNetwork(false);
    auto pDlg = Open();
    EXPECT_EQ(Images(*pDlg), (std::vector<int> {DETAILS_UNKNOWN, DETAILS_UNKNOWN, DETAILS_UNKNOWN}));
    pDlg->OnTab(CDeviceDetailsDlg::kTabConnectivity);
    for (int nImage : Images(*pDlg))
        EXPECT_EQ(nImage, DETAILS_UNKNOWN);
}

// The tab joins three sources: nodes that name this device, devices whose downlink port lies on
// it, and the device's own uplink. The network has one of each, hence three rows.
TEST_F(DeviceDetails, ConnectivityTabNodesDownlinksAndTheUplink)
{
    BuildNetwork();
    auto pDlg = Open();
    pDlg->OnTab(CDeviceDetailsDlg::kTabConnectivity);
    // The chosen tab is kept in a static, like the sort, and not only in the dialog.
    EXPECT_FALSE(CDeviceDetailsDlg::s_bPortsTab);
    ASSERT_EQ(pDlg->m_arrRows.size(), 3u);
    // By interface index: the uplink on 1, the child on 2, the node on 10.
    const auto& up = pDlg->m_arrRows[0].arrCells;
    // MAC and address come from the parent device; name and time come from the parent's port,
    // found through the key in m_strDownlinkPort.
    EXPECT_EQ(up,
              (std::vector<std::string> {"      1", "Port 1", "Trunk/Uplink", kParent, "10.0.0.9", "Gi0/7",
                                         FormatDateTimeText(1700000900)}));
    const auto& down = pDlg->m_arrRows[1].arrCells;
    EXPECT_EQ(down,
              (std::vector<std::string> {"      2", "Port 2 (to edge)", "Trunk/Downlink", kChild, "10.0.0.20",
                                         "edge-sys", FormatDateTimeText(1700000500)}));
    const auto& node = pDlg->m_arrRows[2].arrCells;
    EXPECT_EQ(node,
              (std::vector<std::string> {"     10", "Port 10", "Direct", "AABBCC000001", "10.0.0.200", "pc1",
                                         FormatDateTimeText(1700000100)}));

    // A device that hangs on nothing keeps its uplink row, with four empty cells.
    CObMap<CDbItem> devices;
    // The new map holds neither parent nor child, and the device has no downlink port. So the
    // child's row goes and the uplink row has nobody to name, which leaves the uplink and the
    // node.
    CDbItem& device = Add(devices, kMac);
    device.m_strMac = kMac;
    device.m_bActive = 1;
    device.m_strUplinkPort = std::string(kMac) + "/1";
    // AdoptDatabase takes all three maps at once, so the ports and nodes to be kept are copied out
    // of the hub and passed back in.
    m_hub.AdoptDatabase(MakeHubDevices(std::move(devices), m_settings), m_hub.CopyPorts(), m_hub.CopyNodes());
    // The open dialog works on rows it has already built; Refresh builds them again from the hub's
    // new data.
    pDlg->Refresh();
    ASSERT_EQ(pDlg->m_arrRows.size(), 2u);
    EXPECT_EQ(pDlg->m_arrRows[0].arrCells,
              (std::vector<std::string> {"      1", "Port 1", "Trunk/Uplink", "", "", "", ""}));
}

// Every header and every cell of both tabs shows whole in the dialog's
// list: "Status" over the icons, a port's long name, and in the
// Connectivity tab the MAC and IP addresses and the times.
TEST_F(DeviceDetails, ColumnsHoldTheirHeadersAndValues)
{
    BuildNetwork();
    auto pDlg = Open();
    pDlg->show();
    // Column widths and fonts are only compared once the window is really laid out on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg.get(), kWaitLimitMs));
    CLinkListCtrl& list = *pDlg->m_pList;
    const QFontMetrics metrics = list.fontMetrics();
    for (int nTab : {CDeviceDetailsDlg::kTabPorts, CDeviceDetailsDlg::kTabConnectivity}) {
        pDlg->OnTab(nTab);
        SCOPED_TRACE(nTab);
        QHeaderView& header = *list.horizontalHeader();
        // A visible sort arrow needs room of its own and raises the header's size hint, so this is
        // the harder case for the widths.
        header.setSortIndicatorShown(true); // as after a click on a header
        for (int c = 0; c < list.List().GetColumnCount(); ++c)
            EXPECT_GE(list.columnWidth(c), header.sectionSizeHint(c)) << list.List().GetHeaderText(c);
        // The cells' texts, but the state column's (only its icon shows).
        for (int r = 0; r < list.List().GetItemCount(); ++r) {
            for (int c = 1; c < list.List().GetColumnCount(); ++c) {
                const QString strCell = QString::fromStdString(list.List().GetItemText(r, c));
                // The text needs its margin on both sides, hence twice kTextMargin.
                EXPECT_GE(list.columnWidth(c), metrics.horizontalAdvance(strCell) + 2 * CLinkListCtrl::kTextMargin)
                    << strCell.toStdString();
            }
        }
    }
}

// The scan status line shows its text whole between the group's caption
// and the progress bar.
TEST_F(DeviceDetails, TheScanStatusLineHoldsItsTextBetweenCaptionAndBar)
{
    BuildNetwork();
    auto pDlg = Open();
    pDlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg.get(), kWaitLimitMs));
    const QLabel& status = *pDlg->m_pStatus;
    const QFontMetrics metrics = status.fontMetrics();
    EXPECT_GE(status.height(), metrics.height());
    // The label must hold the text it has at this moment; a longer status text set later is not
    // measured here.
    EXPECT_GE(status.width(), metrics.horizontalAdvance(status.text()));
    const auto* pGroup = pDlg->findChild<QGroupBox*>();
    ASSERT_NE(pGroup, nullptr);
    // Below the caption's line, inside the frame, above the bar.
    EXPECT_GE(status.y(), pGroup->y() + pGroup->fontMetrics().height());
    EXPECT_LE(status.geometry().bottom(), pDlg->m_pProgress->y());
}

// The clicks run on one dialog and build on each other, because the direction is a single flag
// shared by all columns. A step added in between turns the expected order of those after it.
TEST_F(DeviceDetails, ColumnSorts)
{
    BuildNetwork();
    auto pDlg = Open();
    // Speed: the first click sorts ascending, by the number, not the text.
    pDlg->OnColumnClick(2);
    // SetUp left the flag false and a click flips it, so the first click sorts ascending.
    EXPECT_TRUE(CDeviceDetailsDlg::s_bSortAscending);
    // As text the order would be "1 Gb", "10 Mb", "100 Mb"; only a comparison of the stored speeds
    // puts 1 Gb last.
    EXPECT_EQ(Column(*pDlg, 2), (std::vector<std::string> {"10 Mb", "100 Mb", "1 Gb"}));
    EXPECT_EQ(pDlg->m_pList->List().GetItemText(0, 2), "10 Mb"); // the list follows
    // Sorting fills the list again, and the rate cells must still be links afterwards.
    EXPECT_TRUE(pDlg->m_pList->IsLink(0, 4));
    pDlg->OnColumnClick(2);
    EXPECT_EQ(Column(*pDlg, 2), (std::vector<std::string> {"1 Gb", "100 Mb", "10 Mb"}));
    // Status: by image; any click reverses the direction.
    pDlg->OnColumnClick(0);
    // The third click flips the flag back to ascending although the column is new, which puts up
    // first, then down, then unknown.
    EXPECT_EQ(Images(*pDlg), (std::vector<int> {DETAILS_UP, DETAILS_DOWN, DETAILS_UNKNOWN}));

    // Addresses as numbers; Last Seen by the stored seconds.
    DetailsRow a, b;
    a.arrCells = {"", "", "", "", "10.0.0.9", "", ""};
    b.arrCells = {"", "", "", "", "10.0.0.10", "", ""};
    EXPECT_LT(CompareDetailsRows(a, b, 4, false, false), 0);
    EXPECT_GT(CompareDetailsRows(a, b, 4, true, false), 0); // the Ports tab's column 4 is text
    // Adds the Vlans cell in third place, as the lists do. Address and Last Seen move to columns 5
    // and 7, and the comparison must be told so by its last argument.
    a.arrCells.insert(a.arrCells.begin() + 2, "1");
    b.arrCells.insert(b.arrCells.begin() + 2, "1");
    EXPECT_LT(CompareDetailsRows(a, b, 5, false, true), 0);
    a.nLastSeen = 1700000000; // later in the text of most locales, earlier in time
    b.nLastSeen = 1800000000;
    // The texts contradict the times on purpose: compared as text, a would come after b and the
    // sign would be wrong.
    a.arrCells[7] = "9";
    b.arrCells[7] = "1";
    EXPECT_LT(CompareDetailsRows(a, b, 7, false, true), 0);
    EXPECT_EQ(CompareDetailsRows(a, a, 7, false, true), 0);
}

TEST_F(DeviceDetails, AnUnmanagedDeviceShowsTheNoteAndTheManageLink)
{
    // The device must be listed as unmanaged before the dialog is opened. It still has its three
    // ports in the hub, yet the list stays empty.
    BuildNetwork();
    m_settings.m_arrUnmanagedDevices = {kMac};
    m_hub.SetSettings(std::make_shared<CZandrelDoc>(m_settings));
    auto pDlg = Open();
    EXPECT_FALSE(pDlg->m_bDeviceManaged);
    EXPECT_FALSE(pDlg->m_pList->isVisibleTo(pDlg.get()));
    EXPECT_EQ(pDlg->m_pList->List().GetItemCount(), 0);
    EXPECT_FALSE(pDlg->m_pRescanNow->isEnabled());
    EXPECT_TRUE(pDlg->m_pUnmanagedNote->isVisibleTo(pDlg.get()));
    EXPECT_TRUE(pDlg->m_pManageLink->isVisibleTo(pDlg.get()));
    EXPECT_FALSE(pDlg->m_pTabPorts->isVisibleTo(pDlg.get()));

    std::string strManaged;
    // The dialog must already be hidden when the callback runs. The strManaged check after the
    // click proves that the callback ran at all.
    pDlg->m_fnManageDevice = [&](CCustomDrawListCtrl*, const std::string& strMac) {
        EXPECT_FALSE(pDlg->isVisible());
        strManaged = strMac;
    };
    // Needed for the callback's visibility check: a dialog that was never shown would be invisible
    // anyway.
    pDlg->show();
    pDlg->m_pManageLink->click();
    EXPECT_EQ(strManaged, kMac);
    // Zero is QDialog's Rejected, so the link closes the dialog without accepting it.
    EXPECT_EQ(pDlg->result(), 0);
}

// Adds the switch-scan file to the fixture. The dialog reads it only when the progress bar wraps,
// so a test writes the state first and then ticks with ToWrap.
class DeviceDetailsScan : public DeviceDetails {
protected:
    // Puts the device's scan entry into the fixture and writes the whole fixture to the folder
    // again. Step and done flag are independent: (0, false) is a scan at its first step, (0, true)
    // a finished one, (-1, true) one that ended without an answer.
    void WriteScan(int nStep, bool bDone)
    {
        auto pItem = std::make_unique<CScanSwitchItem>();
        pItem->m_nStep = nStep;
        pItem->m_bDone = bDone ? 1 : 0;
        m_fixture.m_switchScans.SetAt(kMac, std::move(pItem));
        m_fixture.WriteTo(Folder());
    }
    // The ticks up to the next wrap of the bar, where the file is read (or
    // up to the end of the scan, which puts the bar back to 0).
    static void ToWrap(CDeviceDetailsDlg& dlg)
    {
        // Ticks before it tests, because the bar already stands at 0 or 100 when this is called;
        // testing first would return without a single tick.
        do
            dlg.OnTimer();
        while (dlg.m_pProgress->value() != 100 && dlg.m_pProgress->value() != 0);
    }

    FixtureServer m_fixture;
};

TEST_F(DeviceDetailsScan, TheSwitchScanFileDrivesTheStatusLine)
{
    BuildNetwork();
    auto pDlg = Open();
    int nLoads = 0;
    pDlg->m_fnLoadDatabase = [&] { ++nLoads; };
    pDlg->OnTab(CDeviceDetailsDlg::kTabConnectivity);
    // As after a Rescan Now the service took.
    pDlg->m_flow.m_state = CScanRequestFlow::State::Scanning;
    // State, key and buttons are set by hand since no service is there to take a request. The
    // ticks come from direct calls of OnTimer, not from the running timer.
    pDlg->m_flow.m_strKey = kMac;
    pDlg->m_pStopScan->setEnabled(true);
    pDlg->m_pRescanNow->setEnabled(false);

    const std::pair<int, unsigned> running[] = {{0, IDS_RESCAN_DEVICE}, {1, IDS_RESCAN_PORTS}, {2, IDS_RESCAN_MACS}};
    for (const auto& [nStep, nText] : running) {
        // The file has to be written before the ticks: the read at the wrap picks up whatever it
        // holds then.
        WriteScan(nStep, false);
        ToWrap(*pDlg);
        EXPECT_EQ(pDlg->Status().toStdString(), LoadString(nText)) << nStep;
        EXPECT_EQ(pDlg->m_flow.m_state, CScanRequestFlow::State::Scanning);
    }
    // Between wraps the file is not looked at.
    WriteScan(0, true);
    // ToWrap stopped right at a wrap, so this one tick falls between two reads and the finished
    // entry just written stays unseen.
    pDlg->OnTimer();
    EXPECT_EQ(pDlg->Status().toStdString(), LoadString(IDS_RESCAN_MACS));

    // The next wrap reads the finished entry. The dialog then loads the database once, goes from
    // Connectivity to the Ports tab, and puts buttons and bar back.
    ToWrap(*pDlg);
    EXPECT_EQ(pDlg->Status().toStdString(), "Scanning finished successfully.");
    EXPECT_EQ(nLoads, 1);
    EXPECT_EQ(pDlg->m_nTab, CDeviceDetailsDlg::kTabPorts);
    EXPECT_FALSE(pDlg->m_timer.isActive());
    EXPECT_FALSE(pDlg->m_pStopScan->isEnabled());
    EXPECT_TRUE(pDlg->m_pRescanNow->isEnabled());
    EXPECT_EQ(pDlg->m_pProgress->value(), 0);
    EXPECT_TRUE(m_arrMessages.empty()) << m_arrMessages.front(); // not listed: nothing to withdraw

    pDlg->m_flow.m_state = CScanRequestFlow::State::Scanning;
    // Done with step -1 is the end without an answer; done with step 0 above was the successful
    // one.
    WriteScan(-1, true);
    ToWrap(*pDlg);
    EXPECT_EQ(pDlg->Status().toStdString(), "No response from device, scanning stopped.");

    // A missing or damaged file changes nothing.
    pDlg->m_flow.m_state = CScanRequestFlow::State::Scanning;
    // A marker text: any status the dialog set during the next two rounds would replace it.
    pDlg->m_pStatus->setText("before");
    std::remove((Folder() + "/Zandrel.sdl").c_str());
    ToWrap(*pDlg);
    // The stream is a temporary and is closed at the end of this statement, so the text is on disk
    // before the ticks read it.
    std::ofstream(Folder() + "/Zandrel.sdl") << "damaged";
    ToWrap(*pDlg);
    EXPECT_EQ(pDlg->Status().toStdString(), "before");
    EXPECT_EQ(pDlg->m_flow.m_state, CScanRequestFlow::State::Scanning);
}

// The settings can be read from the folder, but the request cannot be handed to a service. The
// dialog reports this once and stays idle, so Rescan Now can be tried again.
TEST_F(DeviceDetailsScan, WithoutTheServiceRescanFailsAndTheButtonsStay)
{
    BuildNetwork();
    m_fixture.WriteTo(Folder());
    auto pDlg = Open();
    pDlg->OnRescanNow();
    EXPECT_EQ(m_arrMessages, std::vector<std::string> {LoadString(IDS_SCAN_DEVICE_FAILED)});
    EXPECT_TRUE(pDlg->m_pRescanNow->isEnabled());
    EXPECT_FALSE(pDlg->m_pStopScan->isEnabled());
    EXPECT_FALSE(pDlg->m_timer.isActive());
}

// Three snapshots of which the middle one lacks the port.
void WriteHistory(FixtureServer& fixture, const std::string& strKey)
{
    // Newest first, 300 seconds apart: i = 0 gives 1700000000 with 12.5, i = 2 gives 1699999400
    // with 3. The snapshot at i = 1 is added without the port, and the graph closes that gap: its
    // points are x 0 and x 1.
    for (int i = 0; i < 3; ++i) {
        auto pSnapshot = std::make_unique<CMapStringToOb>();
        if (i != 1) {
            auto pSample = std::make_unique<CPortStatItem>();
            pSample->m_strTime = FormatDecimal(1700000000 - 300 * i);
            pSample->m_strRcvRate = i == 0 ? "12.5" : "3";
            pSample->m_strErrRate = "0";
            pSnapshot->SetAt(strKey, std::move(pSample));
        }
        fixture.m_portHistory.AddTail(std::move(pSnapshot));
    }
}

TEST_F(DeviceDetailsScan, ARateLinkOpensThePortHistoryPage)
{
    BuildNetwork();
    WriteHistory(m_fixture, std::string(kMac) + "/2");
    m_fixture.WriteTo(Folder());
    auto pDlg = Open();
    // Looks idle, but an explicit resize marks the size as set, so show() keeps it and does not
    // adjust it to the contents.
    pDlg->resize(pDlg->size());
    pDlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg.get(), kWaitLimitMs));
    CLinkListCtrl& list = *pDlg->m_pList;
    // Row 1 is port 2; its receive cell's text is the link.
    const QRect cell = list.visualRect(list.model()->index(1, 4));
    // A cell that is scrolled out of view has no valid rectangle, and the clicks below would miss
    // it.
    ASSERT_TRUE(cell.isValid());
    // One pixel into the cell is still inside the text margin, so this click hits the cell but not
    // the link.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(1, 1)); // left of the text
    EXPECT_TRUE(m_arrPages.empty());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + CLinkListCtrl::kTextMargin + 2, cell.center().y()));
    // Each step below adds to the same m_arrPages, so the counts run on: 1 here, 2 after the
    // double-click, 3 after the last click.
    ASSERT_EQ(m_arrPages.size(), 1u);
    EXPECT_EQ(m_arrPages[0].first, "Port details");
    const std::string& strPage = m_arrPages[0].second;
    EXPECT_NE(strPage.find("<h1>Zandrel - report for core/Port 2</h1>"), std::string::npos);
    EXPECT_NE(strPage.find("<b>Port receive history</b>"), std::string::npos);
    EXPECT_NE(strPage.find("var data = [{data: [{x: 0, y: 12.5},{x: 1, y: 3}], color: '#7896BE'}];"),
              std::string::npos);

    // A double-click opens it once; a press beside the text that is
    // released on it opens nothing.
    const QPoint ptLink(cell.left() + CLinkListCtrl::kTextMargin + 2, cell.center().y());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, ptLink);  // a double-click as it comes:
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, ptLink); // click, double-click, release
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, ptLink);
    EXPECT_EQ(m_arrPages.size(), 2u);
    // Press and release must both fall on the text. Here only the release does, and the count
    // stays at 2.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(1, 1));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, ptLink);
    EXPECT_EQ(m_arrPages.size(), 2u);

    // With the history switched off the link still opens a page, but without the graph's script.
    pDlg->m_bViewHistoryPorts = false;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, ptLink);
    ASSERT_EQ(m_arrPages.size(), 3u);
    EXPECT_EQ(m_arrPages[2].second.find("<script"), std::string::npos);
}

// The same link from the keyboard (Enter or Space on the current cell, which
// shows the focus frame) and from a screen reader (a link cell named by its
// text whose press opens the page); a plain cell is no link: no press, only
// the toggle that selects its row.
TEST_F(DeviceDetailsScan, RateLinksAnswerTheKeyboardAndScreenReaders)
{
    BuildNetwork();
    m_fixture.WriteTo(Folder());
    auto pDlg = Open();
    pDlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg.get(), kWaitLimitMs));
    CLinkListCtrl& list = *pDlg->m_pList;
    const QModelIndex link = list.model()->index(1, 4);
    const QModelIndex plain = list.model()->index(1, 1);
    ASSERT_TRUE(list.IsLink(1, 4));
    ASSERT_FALSE(list.IsLink(1, 1));
    // Taken before the list has focus, as the picture to compare the focused cell with.
    const QImage unfocused = list.viewport()->grab(list.visualRect(link)).toImage();

    // A widget gets the keyboard focus only in the active window, and both the key handling and
    // the focus frame depend on it.
    pDlg->activateWindow();
    list.setFocus();
    list.setCurrentIndex(plain);
    QTest::keyClick(&list, Qt::Key_Return); // not a link: nothing
    EXPECT_TRUE(m_arrPages.empty());
    list.setCurrentIndex(link);
    ASSERT_TRUE(list.hasFocus());
    EXPECT_NE(list.viewport()->grab(list.visualRect(link)).toImage(), unfocused); // the focus frame
    // Each of the two keys opens one page, which makes two.
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Space);
    ASSERT_EQ(m_arrPages.size(), 2u);
    EXPECT_EQ(m_arrPages[1].first, "Port details");

    // Qt keeps the accessible interfaces and hands out pointers to them; the test must not delete
    // them.
    QAccessibleInterface* pTable = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(pTable, nullptr);
    ASSERT_NE(pTable->tableInterface(), nullptr);
    EXPECT_EQ(pTable->role(), QAccessible::Table);
    QAccessibleInterface* pLink = pTable->tableInterface()->cellAt(1, 4);
    ASSERT_NE(pLink, nullptr);
    EXPECT_EQ(pLink->role(), QAccessible::Link);
    EXPECT_EQ(pLink->text(QAccessible::Name), list.model()->data(link).toString());
    // The link is still the current cell from the keyboard part above, so the table must name it
    // as its focused child.
    EXPECT_TRUE(pLink->state().focused);
    EXPECT_EQ(pTable->focusChild(), pLink);
    // Accessible children count the header row and the header column too. With eight columns, row
    // 1 and column 4 give 2 * 9 + 5 = 23.
    EXPECT_EQ(pTable->indexOfChild(pLink), (1 + 1) * (list.model()->columnCount() + 1) + 4 + 1);
    // Accessibility works in screen coordinates, the list in those of its viewport, hence the
    // mapping.
    EXPECT_EQ(pLink->rect().center(), list.viewport()->mapToGlobal(list.visualRect(link).center()));
    ASSERT_NE(pLink->tableCellInterface(), nullptr);
    ASSERT_EQ(pLink->tableCellInterface()->columnHeaderCells().size(), 1);
    EXPECT_EQ(pLink->tableCellInterface()->columnHeaderCells()[0]->text(QAccessible::Name),
              QString::fromStdString(list.List().GetHeaderText(4)));
    ASSERT_NE(pLink->actionInterface(), nullptr);
    EXPECT_EQ(pLink->actionInterface()->actionNames(), QStringList {QAccessibleActionInterface::pressAction()});
    pLink->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(m_arrPages.size(), 3u);
    EXPECT_EQ(m_arrPages[2].first, "Port details");

    QAccessibleInterface* pPlain = pTable->tableInterface()->cellAt(1, 1);
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(pPlain->role(), QAccessible::Cell);
    EXPECT_EQ(pPlain->text(QAccessible::Name), list.model()->data(plain).toString());
    EXPECT_EQ(pPlain->actionInterface()->actionNames(), QStringList {QAccessibleActionInterface::toggleAction()});
    // A plain cell does not offer the press action; asked for it all the same, it must do nothing,
    // so the count stays at 3.
    pPlain->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m_arrPages.size(), 3u);
    // Its toggle selects its row, and unselects it.
    list.clearSelection();
    pPlain->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(list.selectionModel()->isRowSelected(1));
    // The selection covers whole rows, so toggling the plain cell also selects the link cell in
    // the same row.
    EXPECT_TRUE(pLink->state().selected);
    pPlain->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(list.selectionModel()->isRowSelected(1));
}

// The page builder is called without a dialog. The column header picks the graph, an empty history
// gives a graph without points, and a null history leaves the graph out.
TEST(PortHistoryPage, DetailsRowsGraphAndEmptyPage)
{
    CDbItem port;
    port.m_strPortDevice = kMac;
    port.m_strPortIfIndex = "5";
    port.m_strPortDescr = "Gi<5>";
    port.m_strPortSpeed = "100000000";
    port.m_bPortUp = 0;
    CZandrelDoc settings;
    PortHistory empty;

    std::string strPage = BuildPortHistoryPage("Err/s - Max/s", &port, "", "10.0.0.1", settings, &empty);
    // rfind with position 0 can only match at the very start, so this tests that the page begins
    // with the doctype.
    EXPECT_EQ(strPage.rfind("<!DOCTYPE html>\r\n", 0), 0u);
    // The border and the curve share one colour: 250, 70, 90 is FA, 46, 5A in hex, the '#FA465A'
    // expected below.
    EXPECT_NE(strPage.find("border: 3px solid rgba(250,70,90,0.8);"), std::string::npos);
    // No name was given, so the address stands in the heading, and the angle brackets of the
    // description are escaped.
    EXPECT_NE(strPage.find("<h1>Zandrel - report for 10.0.0.1/Gi&lt;5&gt;</h1>"), std::string::npos);
    EXPECT_EQ(strPage.find(">Alias<"), std::string::npos);
    EXPECT_NE(strPage.find(">100 Mb<"), std::string::npos);
    EXPECT_NE(strPage.find(">down<"), std::string::npos);
    EXPECT_NE(strPage.find("<b>Port errors history</b>"), std::string::npos);
    EXPECT_NE(strPage.find("var data = [{data: [], color: '#FA465A'}];"), std::string::npos);
    EXPECT_NE(strPage.find("+ ' /s';}"), std::string::npos);

    // The port is set to up at the same time, so "unmanaged" on the page shows that the setting
    // outranks the stored state.
    settings.m_arrUnmanagedPorts = {std::string(kMac) + "/5"};
    port.m_bPortUp = 1;
    port.m_strPortSpeed = "100";
    strPage = BuildPortHistoryPage("Rcv% - Max%", &port, "", "", settings, nullptr);
    EXPECT_EQ(strPage.find("<h1>"), std::string::npos); // neither name nor address: no heading
    EXPECT_NE(strPage.find(">unmanaged<"), std::string::npos);
    // The page adds a unit to a small speed and says "unknown" for an empty one, where the list
    // shows "100" and an empty cell.
    EXPECT_NE(strPage.find(">100 Bps<"), std::string::npos);
    EXPECT_TRUE(strPage.ends_with("</table>\r\n\r\n</body>")); // history pages off
    port.m_strPortSpeed = "";
    EXPECT_NE(BuildPortHistoryPage("", &port, "", "", settings, nullptr).find(">unknown<"), std::string::npos);
    // Only the leading number is converted; the remark after it is carried over unchanged.
    port.m_strPortSpeed = "10000000000 (32-bit counters: rate not measurable at this interval)";
    EXPECT_NE(BuildPortHistoryPage("", &port, "", "", settings, nullptr)
                  .find(">10 Gb (32-bit counters: rate not measurable at this interval)<"),
              std::string::npos);

    // Without a port just the end of the page is left, whatever the other arguments hold.
    EXPECT_EQ(BuildPortHistoryPage("Rcv% - Max%", nullptr, "core", "10.0.0.1", settings, &empty), "\r\n</body>");
}

TEST_F(DeviceDetails, ExportWritesANewFileWithQuotedCellsAndReportsFailures)
{
    BuildNetwork();
    CObMap<CDbItem> ports;
    // Two awkward descriptions. The one starting with "=" must get an apostrophe in front, so that
    // a spreadsheet takes it as text, and its quotes doubled. The other has a comma and a line
    // break, which must stay inside the quoted cell.
    for (auto [pszIndex, pszDescr] : {std::pair {"1", "=HYPERLINK(\"http://x\")"}, std::pair {"2", "a,b\r\nc"}}) {
        CDbItem& port = Add(ports, std::string(kMac) + "/" + pszIndex);
        port.m_strPortDevice = kMac;
        port.m_strPortIfIndex = pszIndex;
        port.m_strPortDescr = pszDescr;
        port.m_bPortUp = pszIndex[0] == '2' ? 0 : 1;
    }
    // BuildNetwork made port 1 unmanaged; without this its row would not be exported as "up".
    m_settings.m_arrUnmanagedPorts.clear();
    m_hub.SetSettings(std::make_shared<CZandrelDoc>(m_settings));
    m_hub.AdoptDatabase(m_hub.CopyDevices(), MakeHubPorts(std::move(ports)), m_hub.CopyNodes());
    auto pDlg = Open();

    const QString strPath = m_folder.filePath("ports.csv");
    ASSERT_FALSE(QFile::exists(strPath));
    // The result is an error number, with 0 for success.
    ASSERT_EQ(pDlg->ExportTo(strPath, "CSV (Comma delimited) (*.csv)"), 0);
    // Opened as binary so that the line ends arrive as they were written and the "\r\n" in the
    // expected texts can match.
    std::ifstream in(strPath.toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string strText = text.str();
    EXPECT_EQ(strText.rfind("\"Status\",\"Description\",\"Speed\",\"Admin\",\"Rcv% - Max%\",", 0), 0u) << strText;
    EXPECT_NE(strText.find("\r\n\"up\",\"'=HYPERLINK(\"\"http://x\"\")\","), std::string::npos) << strText;
    EXPECT_NE(strText.find("\r\n\"down\",\"a,b\r\nc\","), std::string::npos) << strText;

    // The text filter's separator, whatever the name.
    ASSERT_EQ(pDlg->ExportTo(m_folder.filePath("ports.csv"), "Text (Tab delimited) (*.txt)"), 0);
    std::ifstream tsv(strPath.toStdString(), std::ios::binary);
    std::string strFirst;
    std::getline(tsv, strFirst);
    // The second export replaced the first file under the same .csv name. The chosen filter alone
    // decides the format: tabs, and header cells without quotes.
    EXPECT_EQ(strFirst.rfind("Status\tDescription\t", 0), 0u);

    const QString strBad = m_folder.filePath("no-such-folder/ports.csv");
    // The parent folder does not exist, so the file cannot be created. The error number is then
    // passed on to get a message that names the path.
    const int nError = pDlg->ExportTo(strBad, "CSV (Comma delimited) (*.csv)");
    EXPECT_NE(nError, 0);
    EXPECT_TRUE(ExportFailureText(strBad, nError).contains("no-such-folder/ports.csv"));
}

TEST_F(DeviceDetails, ANamelessDevicesConnectivityPrintsToPdf)
{
    BuildNetwork();
    auto pDlg = Open("");
    pDlg->OnTab(CDeviceDetailsDlg::kTabConnectivity);
    const std::string strPage = pDlg->PrintPage();
    // The state, only an icon in the list, is printed as a word. This one belongs to the uplink
    // row on port 1, the unmanaged port.
    EXPECT_NE(strPage.find("<td style=\"border-left:1px solid black;border-right:1px solid black\">unmanaged</td>"),
              std::string::npos);

    const QString strPdf = m_folder.filePath("connectivity.pdf");
    ASSERT_TRUE(PrintPageToPdf(strPage, strPdf));
    QProcess text;
    // pdftotext and pdftoppm must be installed where the test runs; if one cannot be started,
    // waitForFinished returns false and the test fails. The "-" sends the text to standard output.
    text.start("pdftotext", {"-layout", strPdf, "-"});
    ASSERT_TRUE(text.waitForFinished(kWaitLimitMs));
    // The layout option pads with blanks and line breaks; simplified() reduces each run to one
    // blank so that whole phrases can be found.
    const QString strText = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(strText.contains("Zandrel - connectivity report for 10.0.0.1")) << strText.toStdString();
    // The three rows of the Connectivity tab: uplink, child and node.
    EXPECT_TRUE(strText.contains("includes 3 results.")) << strText.toStdString();
    QProcess render;
    // Renders only the first page, at low resolution; the tool adds the page number to the given
    // prefix, hence page-1.png.
    render.start("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", strPdf, m_folder.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(render.exitCode(), 0);
    // The size of a missing file is 0 as well, so this covers both no picture and an empty one.
    EXPECT_GT(QFileInfo(m_folder.filePath("page-1.png")).size(), 0);
}

} // namespace
