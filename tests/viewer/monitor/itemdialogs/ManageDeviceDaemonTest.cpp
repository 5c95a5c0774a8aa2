// Labels: daemon
// The manage-device dialog against the real service, started by the test in
// a network namespace of its own: what OK writes into the service's four
// lists (preferred address, unmanaged device, device without ports,
// unmanaged ports), the hub's device counts and the monitor's row that it
// corrects, Cancel, and OK without the service or with settings that cannot
// be read: the message, and nothing changed.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/widgets/CustomDrawListCtrl.h"
#include "viewer/core/config/ViewerSettingsFile.h"
#include "viewer/details/MonitorRows.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/monitor/itemdialogs/ManageDeviceDlg.h"
#include "tests/support/WaitLimit.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// SetUp builds one set of devices, ports and settings and puts it in three places: the service's
// folder, the hub, and a list widget laid out like the monitor's. A test opens the dialog for one
// MAC, changes something and presses OK, then compares the settings read back from disk, the hub's
// active and inactive counts, and the image and address of the row. SetUp does not start the
// service; the tests that need it running call Start() themselves before they open the dialog.
// Messages are collected as string ids, so an empty list at the end means that nothing was
// reported.
constexpr const char* kUp = "0016E3000101";      // active, 10.0.0.1;10.0.0.2;, ports 1, 2, 10
constexpr const char* kDown = "0016E3000102";    // inactive, 10.0.0.3, port 1
constexpr const char* kOffUp = "0016E3000103";   // active, unmanaged
constexpr const char* kOffDown = "0016E3000104"; // inactive, unmanaged
// No device of the fixture has this MAC. The entry stands first in the unmanaged ports and has to
// come through every save untouched.
const std::string kOtherPort = "0016E30000FF/1"; // another device's unmanaged port

std::string Key(const char* pszMac, const char* pszSuffix)
{
    return std::string(pszMac) + pszSuffix;
}

// The hub and the list are members and the dialogs are locals of the tests, so a dialog is always
// gone before the hub and the list it was given.
class ManageDeviceDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        FixtureServer fixture;
        auto AddDevice = [&](const char* pszMac, const char* pszIp, bool bActive) {
            auto p = std::make_unique<CDbItem>();
            p->m_strMac = pszMac;
            p->m_strIpList = pszIp;
            p->m_strName = std::string("sw-") + pszMac;
            p->m_bActive = bActive ? 1 : 0;
            fixture.m_database.m_mapDevices.SetAt(pszMac, std::move(p));
        };
        auto AddPort = [&](const char* pszMac, const char* pszIfIndex, const char* pszDescr) {
            auto p = std::make_unique<CDbItem>();
            p->m_strPortDevice = pszMac;
            p->m_strPortIfIndex = pszIfIndex;
            p->m_strPortDescr = pszDescr;
            // The key is the MAC, a slash and the interface index, the same form as the entries in
            // the unmanaged ports list.
            fixture.m_database.m_mapPorts.SetAt(std::string(pszMac) + "/" + pszIfIndex, std::move(p));
        };
        AddDevice(kUp, "10.0.0.1;10.0.0.2;", true);
        AddDevice(kDown, "10.0.0.3", false);
        AddDevice(kOffUp, "10.0.0.4", true);
        AddDevice(kOffDown, "10.0.0.5", false);
        // The ports are added out of order, and one has two digits: as plain text 10 would sort
        // before 2, so the order 1, 2, 10 in the dialog shows that the numbers count.
        AddPort(kUp, "10", "Port 10");
        AddPort(kUp, "2", "Port 2");
        AddPort(kUp, "1", "Port 1");
        AddPort(kDown, "1", "Uplink");
        CZandrelDoc& settings = fixture.m_settings;
        // One active and one inactive device start unmanaged, so either count can be seen to rise
        // when such a device is managed.
        settings.m_arrUnmanagedDevices = {kOffUp, kOffDown};
        settings.m_arrUnmanagedPorts = {kOtherPort, Key(kUp, "/2")};
        // The entry names the only address the device has. It shows whether OK leaves an entry
        // alone when there was nothing to choose.
        settings.m_arrPreferredAddresses = {Key(kDown, "/10.0.0.3")};
        if (!(m_pDaemon = CTestDaemon::ForTest(&fixture)))
            return;

        m_target = m_pDaemon->Target();
        // The hub is filled straight from the fixture's data and not through the service, so the
        // counts and rows are complete before any test calls Start().
        m_hub.SetServer(m_target);
        m_hub.SetSettings(std::make_shared<CZandrelDoc>(settings));
        m_hub.AdoptDatabase(MakeHubDevices(CloneDbMap(fixture.m_database.m_mapDevices), settings),
                            MakeHubPorts(CloneDbMap(fixture.m_database.m_mapPorts)), MakeHubNodes({}));

        // The monitor's rows as its fill makes them.
        for (const char* pszHeader : {"MAC Address", "IP Address", "Name", "Usage %", "Errors /s"})
            m_list.List().InsertColumn(m_list.List().GetColumnCount(), pszHeader);
        const auto pDevices = m_hub.CopyDevices();
        // The filter takes all devices, so the unmanaged ones have rows too and their images can
        // be checked after OK.
        MonitorRows rows = BuildDeviceRows(pDevices->m_map, m_hub.CopyPorts()->m_map, settings,
                                           MonitorFilter {ID_FILTER_ALL_DEVICES, -1, ""});
        // The texts are given the device map they were built from. This has to happen before the
        // next line moves them into the list.
        rows.arrTexts.Keep(pDevices);
        m_list.List().AppendRows(std::move(rows.arrTexts), std::move(rows.arrImages));
    }

    std::unique_ptr<CManageDeviceDlg> Open(const std::string& strMac)
    {
        auto pDlg = std::make_unique<CManageDeviceDlg>(m_hub, &m_list, strMac);
        // The message callback is replaced by one that records the id, so a test can press OK on a
        // failing save and go on to check which message it was.
        pDlg->m_fnMessage = [this](QMessageBox::Icon, unsigned nId) { m_arrMessages.push_back(nId); };
        pDlg->show();
        return pDlg;
    }

    // OK; true when the dialog ended with it.
    bool Ok(CManageDeviceDlg& dlg)
    {
        // The result is put back first, so that true can only come from this click and not from an
        // earlier one on the same dialog.
        dlg.setResult(QDialog::Rejected);
        QTest::mouseClick(dlg.m_btnOk, Qt::LeftButton);
        return dlg.result() == QDialog::Accepted;
    }

    // Reads the settings afresh through the viewer's own reading function on the service's target,
    // so what is compared is what was stored and not the hub's copy. A failed read marks the test
    // as failed but does not end it.
    CZandrelDoc Settings() const
    {
        CZandrelDoc doc;
        std::recursive_mutex cs;
        EXPECT_TRUE(ViewerOpenSettings(doc, cs, m_target));
        return doc;
    }

    // Comparing the raw bytes also catches a rewrite that would leave the parsed settings equal,
    // such as a changed order or spacing.
    std::string SettingsBytes() const
    {
        std::ifstream in(m_pDaemon->State() + "/Zandrel.ini", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Gives -1 for a MAC without a row. The two helpers below pass the result straight on, so they
    // are meant for MACs that are in the list.
    int RowOf(const char* pszMac) const
    {
        for (int nRow = 0; nRow < m_list.List().GetItemCount(); ++nRow)
            if (m_list.List().ItemText(nRow, 0) == pszMac)
                return nRow;
        return -1;
    }
    int RowImage(const char* pszMac) const { return m_list.List().GetItemImage(RowOf(pszMac), 0); }
    std::string RowAddress(const char* pszMac) const { return m_list.List().ItemText(RowOf(pszMac), 1); }

    // Active comes first, inactive second. Unmanaged devices are in neither number, so the
    // fixture's four devices give 1 and 1.
    std::pair<uint64_t, uint64_t> ActiveInactive() const
    {
        const HubCounters counters = m_hub.Counters();
        return {counters.nActiveDevices, counters.nInactiveDevices};
    }

    static void ClickAddressBox(CManageDeviceDlg& dlg, int nRow)
    {
        QTest::mouseClick(dlg.m_wndAddressList.viewport(), Qt::LeftButton, {}, dlg.AddressBoxRect(nRow).center());
    }

    // The boxes come in row order from the top; true means that the port is managed.
    static std::vector<bool> PortBoxes(const CManageDeviceDlg& dlg)
    {
        std::vector<bool> arr;
        for (int nRow = 0; nRow < dlg.PortCount(); ++nRow)
            arr.push_back(dlg.IsPortChecked(nRow));
        return arr;
    }

    std::unique_ptr<CTestDaemon> m_pDaemon;
    ViewerSettingsTarget m_target;
    CDataHub m_hub;
    CCustomDrawListCtrl m_list;
    std::vector<unsigned> m_arrMessages;
};

// Every radio and group title shows whole: each radio as tall and wide as
// its text and indicator need, inside the contents of the frame it stands
// in, below the frame's title.
TEST_F(ManageDeviceDaemon, RadiosShowWholeInsideTheirFrame)
{
    ASSERT_NE(m_pDaemon, nullptr);
    const auto pDlg = Open(kUp);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg.get(), kWaitLimitMs));
    QGroupBox* pFrame = nullptr;
    for (QGroupBox* pGroup : pDlg->findChildren<QGroupBox*>())
        if (pGroup->title() == "Set device management status")
            pFrame = pGroup;
    ASSERT_NE(pFrame, nullptr);
    // The style works out where the contents begin from the title and the subcontrols it is given.
    // With the label among them, the room the title takes is left out of the contents.
    QStyleOptionGroupBox option;
    option.initFrom(pFrame);
    option.text = pFrame->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect rcContents =
        pFrame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, pFrame);
    // The contents rectangle is relative to the frame, while the radios' geometry is relative to
    // their parent. Moving it by the frame's position puts both in the same coordinates.
    const QRect rcInside = rcContents.translated(pFrame->pos());
    for (QRadioButton* pRadio : {pDlg->m_pManage, pDlg->m_pManageWithoutPorts, pDlg->m_pUnmanage}) {
        SCOPED_TRACE(pRadio->text().toStdString());
        EXPECT_GE(pRadio->height(), pRadio->sizeHint().height());
        EXPECT_GE(pRadio->width(), pRadio->sizeHint().width());
        EXPECT_TRUE(rcInside.contains(pRadio->geometry())) << rcInside.top() << " " << pRadio->geometry().top();
    }
    KeepShot(*pDlg, "manage-device");
}

// What a screen reader reads of the two lists: each named by its frame's
// caption, and each port's cell as the list shows it, its number without
// the blanks that right-align it ("      1 : 1:1" was read).
TEST_F(ManageDeviceDaemon, ScreenReadersReadTheListsByTheirCaptionsAndCellsAsShown)
{
    ASSERT_NE(m_pDaemon, nullptr);
    const auto pDlg = Open(kUp);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg.get(), kWaitLimitMs));
    const struct {
        QTableView* pList;
        const char* pszName;
    } kLists[] = {{&pDlg->m_wndPortList, "Set ports management status"},
                  {&pDlg->m_wndAddressList, "Set device preferred address (in case of multiple addresses)"}};
    for (const auto& list : kLists) {
        SCOPED_TRACE(list.pszName);
        QAccessibleInterface* pTable = QAccessible::queryAccessibleInterface(list.pList);
        ASSERT_NE(pTable, nullptr);
        EXPECT_EQ(pTable->role(), QAccessible::Table);
        EXPECT_EQ(pTable->text(QAccessible::Name), list.pszName);
        QAccessibleTableInterface* pCells = pTable->tableInterface();
        ASSERT_NE(pCells, nullptr);
        // With no rows the loop below would pass without having compared anything.
        ASSERT_GT(pCells->rowCount(), 0);
        for (int r = 0; r < pCells->rowCount(); ++r) {
            const QString strRead = pCells->cellAt(r, 0)->text(QAccessible::Name);
            const QString strShown = list.pList->model()->index(r, 0).data().toString();
            // For the first port the list shows "      1 : Port 1" and the reader must get "1 :
            // Port 1".
            EXPECT_EQ(strRead, strShown.trimmed()) << strShown.toStdString();
            EXPECT_FALSE(strRead.startsWith(' ')) << strRead.toStdString();
        }
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&pDlg->m_wndPortList)
                  ->tableInterface()
                  ->cellAt(0, 0)
                  ->text(QAccessible::Name),
              "1 : Port 1"); // the rows sorted by their text: port 1 first
}

TEST_F(ManageDeviceDaemon, ThePreferredAddressEntryFollowsTheCheckedAddress)
{
    ASSERT_TRUE(m_pDaemon->Start()) << m_pDaemon->Log();
    {
        auto pDlg = Open(kUp);
        // The address list ends in a semicolon, and that must not give a third, empty row.
        ASSERT_EQ(pDlg->AddressCount(), 2);
        EXPECT_EQ(pDlg->AddressText(0), "10.0.0.1");
        EXPECT_EQ(pDlg->AddressText(1), "10.0.0.2");
        EXPECT_TRUE(pDlg->IsAddressChecked(0)); // no entry: the first
        EXPECT_FALSE(pDlg->IsAddressChecked(1));
        EXPECT_TRUE(pDlg->m_wndSingleAddressNote->isHidden());
        ClickAddressBox(*pDlg, 1);
        EXPECT_FALSE(pDlg->IsAddressChecked(0));
        EXPECT_TRUE(pDlg->IsAddressChecked(1));
        // The boxes behave like radios: checking one clears the other, and the checked one cannot
        // be cleared by itself, so there is one preferred address at any time.
        ClickAddressBox(*pDlg, 1); // a checked box stays the one checked
        EXPECT_TRUE(pDlg->IsAddressChecked(1));
        // The space key on a row keeps the rule as a click does.
        pDlg->m_wndAddressList.setCurrentIndex(pDlg->m_wndAddressList.model()->index(0, 0));
        QTest::keyClick(&pDlg->m_wndAddressList, Qt::Key_Space);
        EXPECT_TRUE(pDlg->IsAddressChecked(0));
        EXPECT_FALSE(pDlg->IsAddressChecked(1));
        QTest::keyClick(&pDlg->m_wndAddressList, Qt::Key_Space);
        EXPECT_TRUE(pDlg->IsAddressChecked(0));
        ClickAddressBox(*pDlg, 1);
        ASSERT_TRUE(Ok(*pDlg));
    }
    // The new entry goes behind the other device's entry, and the monitor's row shows the new
    // address without being filled again.
    EXPECT_EQ(Settings().m_arrPreferredAddresses,
              (std::vector<std::string> {Key(kDown, "/10.0.0.3"), Key(kUp, "/10.0.0.2")}));
    EXPECT_EQ(RowAddress(kUp), "10.0.0.2");
    {
        auto pDlg = Open(kUp);
        EXPECT_FALSE(pDlg->IsAddressChecked(0));
        EXPECT_TRUE(pDlg->IsAddressChecked(1));
        ClickAddressBox(*pDlg, 0);
        ASSERT_TRUE(Ok(*pDlg));
    }
    EXPECT_EQ(Settings().m_arrPreferredAddresses, std::vector<std::string> {Key(kDown, "/10.0.0.3")});
    EXPECT_EQ(RowAddress(kUp), "10.0.0.1");

    // One address: the note in place of the list, and its entry stays.
    {
        auto pDlg = Open(kDown);
        EXPECT_TRUE(pDlg->m_wndAddressList.isHidden());
        EXPECT_FALSE(pDlg->m_wndSingleAddressNote->isHidden());
        ASSERT_TRUE(Ok(*pDlg));
    }
    // Here the entry stays although it names the first address: with a single address there is no
    // choice to save, so OK leaves the list as it was.
    EXPECT_EQ(Settings().m_arrPreferredAddresses, std::vector<std::string> {Key(kDown, "/10.0.0.3")});
    EXPECT_EQ(RowAddress(kDown), "10.0.0.3");
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(ManageDeviceDaemon, UnmanagingAndManagingAgainMoveTheCountOfTheDevicesState)
{
    ASSERT_TRUE(m_pDaemon->Start()) << m_pDaemon->Log();
    ASSERT_EQ(ActiveInactive(), std::make_pair(uint64_t(1), uint64_t(1)));
    // The cases build on each other, so their order matters and the counts are running totals:
    // from 1, 1 unmanaging kUp gives 0, 1 and kDown 0, 0; managing them again gives 1, 0 and 1, 1.
    struct Case {
        const char* pszMac;
        bool bUnmanage;
        std::pair<uint64_t, uint64_t> counts; // active, inactive after OK
        int nImage;
    };
    const Case cases[] = {
        {kUp, true, {0, 1}, STATE_UNKNOWN},        {kDown, true, {0, 0}, STATE_UNKNOWN},
        {kUp, false, {1, 0}, STATE_ACTIVE},        {kDown, false, {1, 1}, STATE_INACTIVE},
        {kOffDown, false, {1, 2}, STATE_INACTIVE}, // inactive: the inactive count rises
        {kOffUp, false, {2, 2}, STATE_ACTIVE},
    };
    // Kept in step with the cases: an unmanaged device is expected at the end of the list, and a
    // managed one leaves without disturbing the order of the rest.
    std::vector<std::string> arrUnmanaged = {kOffUp, kOffDown};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszMac) + (c.bUnmanage ? " unmanaged" : " managed"));
        auto pDlg = Open(c.pszMac);
        // Each case turns the device's present state round, so at opening the radio opposite to
        // the coming click is the checked one.
        EXPECT_EQ(pDlg->m_pUnmanage->isChecked(), !c.bUnmanage);
        EXPECT_EQ(pDlg->m_wndPortList.isHidden(), !c.bUnmanage);
        EXPECT_EQ(pDlg->m_wndPortsUnmanagedNote->isHidden(), c.bUnmanage);
        (c.bUnmanage ? pDlg->m_pUnmanage : pDlg->m_pManage)->click();
        EXPECT_EQ(pDlg->m_wndPortList.isHidden(), c.bUnmanage);
        EXPECT_EQ(pDlg->m_btnManageAll->isHidden(), c.bUnmanage);
        ASSERT_TRUE(Ok(*pDlg));
        if (c.bUnmanage)
            arrUnmanaged.push_back(c.pszMac);
        else
            std::erase(arrUnmanaged, c.pszMac);
        const CZandrelDoc doc = Settings();
        EXPECT_EQ(doc.m_arrUnmanagedDevices, arrUnmanaged);
        EXPECT_EQ(ActiveInactive(), c.counts);
        // An unmanaged device shows the unknown state whether it is active or not. Managed again,
        // it gets the image of its real state back.
        EXPECT_EQ(RowImage(c.pszMac), c.nImage);
        if (c.bUnmanage) { // the device's port entries stay as they were
            EXPECT_EQ(doc.m_arrUnmanagedPorts, (std::vector<std::string> {kOtherPort, Key(kUp, "/2")}));
        }
    }
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(ManageDeviceDaemon, PortBoxesAndDevicesWithoutPortsReachTheLists)
{
    ASSERT_TRUE(m_pDaemon->Start()) << m_pDaemon->Log();
    {
        auto pDlg = Open(kUp);
        ASSERT_EQ(pDlg->PortCount(), 3); // in interface order
        // The number is padded with blanks to seven places. A blank sorts before any digit, so
        // sorting the rows by text gives the order of the numbers.
        EXPECT_EQ(pDlg->PortText(0), "      1 : Port 1");
        EXPECT_EQ(pDlg->PortText(1), "      2 : Port 2");
        EXPECT_EQ(pDlg->PortText(2), "     10 : Port 10");
        EXPECT_EQ(PortBoxes(*pDlg), (std::vector<bool> {true, false, true}));
        pDlg->m_pManageWithoutPorts->click();
        // Managing a device without its ports clears all the boxes, and OK then saves each cleared
        // box as an unmanaged port.
        EXPECT_EQ(PortBoxes(*pDlg), (std::vector<bool> {false, false, false}));
        ASSERT_TRUE(Ok(*pDlg));
    }
    CZandrelDoc doc = Settings();
    EXPECT_EQ(doc.m_arrDevicesWithoutPorts, std::vector<std::string> {kUp});
    // Port 2 was in the list already and is not entered twice; ports 1 and 10 follow in row order.
    EXPECT_EQ(doc.m_arrUnmanagedPorts,
              (std::vector<std::string> {kOtherPort, Key(kUp, "/2"), Key(kUp, "/1"), Key(kUp, "/10")}));
    // A device managed without ports still counts as managed, so its image and the counts do not
    // move.
    EXPECT_EQ(RowImage(kUp), STATE_ACTIVE);
    EXPECT_EQ(ActiveInactive(), std::make_pair(uint64_t(1), uint64_t(1)));
    {
        auto pDlg = Open(kUp);
        EXPECT_TRUE(pDlg->m_pManageWithoutPorts->isChecked());
        EXPECT_EQ(PortBoxes(*pDlg), (std::vector<bool> {false, false, false}));
        pDlg->m_pManage->click();
        // Going back to plain managing checks every box, port 2 included, although it was
        // unmanaged when the test began.
        EXPECT_EQ(PortBoxes(*pDlg), (std::vector<bool> {true, true, true}));
        pDlg->SetPortChecked(2, false);
        ASSERT_TRUE(Ok(*pDlg));
    }
    doc = Settings();
    EXPECT_TRUE(doc.m_arrDevicesWithoutPorts.empty());
    // Row 2 is port 10, so its entry is the only one of this device that stays; those of ports 1
    // and 2 are taken out.
    EXPECT_EQ(doc.m_arrUnmanagedPorts, (std::vector<std::string> {kOtherPort, Key(kUp, "/10")}));
    {
        auto pDlg = Open(kUp);
        EXPECT_TRUE(pDlg->m_pManage->isChecked());
        EXPECT_EQ(PortBoxes(*pDlg), (std::vector<bool> {true, true, false}));
        pDlg->OnUnmanageAll();
        EXPECT_EQ(PortBoxes(*pDlg), (std::vector<bool> {false, false, false}));
        // Only the boxes as they stand at OK are saved. Unmanaging all just before leaves no
        // trace, and the other device's entry is all that remains.
        pDlg->OnManageAll();
        ASSERT_TRUE(Ok(*pDlg));
    }
    EXPECT_EQ(Settings().m_arrUnmanagedPorts, std::vector<std::string> {kOtherPort});
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(ManageDeviceDaemon, CancelLeavesTheSettingsRowAndCountsAsTheyWere)
{
    ASSERT_TRUE(m_pDaemon->Start()) << m_pDaemon->Log();
    // The bytes are taken once the service is running, so a difference later on can only come from
    // what happens after this point.
    const std::string strBefore = SettingsBytes();
    auto pDlg = Open(kUp);
    ClickAddressBox(*pDlg, 1);
    pDlg->SetPortChecked(0, false);
    // Address, port and management state are now all changed in the dialog, so Cancel has an edit
    // of each kind to drop.
    pDlg->m_pUnmanage->click();
    QTest::mouseClick(pDlg->m_btnCancel, Qt::LeftButton);
    EXPECT_EQ(pDlg->result(), QDialog::Rejected);
    EXPECT_EQ(SettingsBytes(), strBefore);
    EXPECT_EQ(RowImage(kUp), STATE_ACTIVE);
    EXPECT_EQ(RowAddress(kUp), "10.0.0.1");
    EXPECT_EQ(ActiveInactive(), std::make_pair(uint64_t(1), uint64_t(1)));
}

TEST_F(ManageDeviceDaemon, WithoutTheServiceOkReportsTheFailedSaveAndChangesNothing)
{
    // The service's folder is there; the service is not.
    const std::string strBefore = SettingsBytes();
    auto pDlg = Open(kUp);
    ClickAddressBox(*pDlg, 1);
    pDlg->m_pUnmanage->click();
    EXPECT_FALSE(Ok(*pDlg));
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
    EXPECT_TRUE(pDlg->isVisible()); // still open: Cancel or try again
    EXPECT_EQ(SettingsBytes(), strBefore);
    EXPECT_EQ(RowImage(kUp), STATE_ACTIVE);
    EXPECT_EQ(RowAddress(kUp), "10.0.0.1");
    EXPECT_EQ(ActiveInactive(), std::make_pair(uint64_t(1), uint64_t(1)));
    // The hub's own settings must be the old ones as well; a save that failed may not live on in
    // memory.
    EXPECT_EQ(m_hub.CopySettings()->m_arrUnmanagedDevices, (std::vector<std::string> {kOffUp, kOffDown}));
}

TEST_F(ManageDeviceDaemon, SettingsThatCannotBeReadStopOkBeforeAnySave)
{
    ASSERT_TRUE(m_pDaemon->Start()) << m_pDaemon->Log();
    // The dialog is opened while the file is still good, so the failure below comes from the
    // reading that OK does and not from opening.
    auto pDlg = Open(kUp);
    pDlg->m_pUnmanage->click();
    // A damaged file where the service's settings are read.
    std::ofstream(m_pDaemon->State() + "/Zandrel.ini", std::ios::binary | std::ios::trunc) << "not settings";
    // The stream above is a temporary and closes at the end of its statement, so the damaged text
    // is on disk before OK is pressed.
    EXPECT_FALSE(Ok(*pDlg));
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
    // No settings file in the hand-off folder means that OK gave up after the failed read, before
    // it wrote anything for the service.
    EXPECT_FALSE(std::filesystem::exists(m_target.strHandOffFolder + "/Zandrel.ini"));
    std::ifstream in(m_pDaemon->State() + "/Zandrel.ini");
    // The damaged file must also be left as it is: writing defaults or the hub's copy over it
    // would change these bytes.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not settings");
    EXPECT_EQ(RowImage(kUp), STATE_ACTIVE);
    EXPECT_EQ(ActiveInactive(), std::make_pair(uint64_t(1), uint64_t(1)));
}

} // namespace
