// The built-in reports' option dialogs offscreen over a hub the test fills:
// defaults, the networks pair and list, the device list's ticks and its
// per-class sort kept between openings, and what OK and Cancel hand back.
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/reports/ReportIndirectNodesDlg.h"
#include "viewer/reports/ReportNetworkHealthDlg.h"
#include "viewer/reports/ReportUnusedPortsDlg.h"
#include "viewer/widgets/LinkLabel.h"
#include "tests/support/WaitLimit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// The hub holds three devices, each with a trait the tests rely on: several addresses, a missing
// name, or an address that sorts differently as a number and as text.
class ReportOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        CObMap<CDbItem> devices;
        auto Add = [&](const char* pszMac, const char* pszIp, const char* pszName, const char* pszSysName) {
            auto p = std::make_unique<CDbItem>();
            p->m_strMac = pszMac;
            p->m_strIpList = pszIp;
            p->m_strName = pszName;
            p->m_strSysName = pszSysName;
            devices.SetAt(pszMac, std::move(p));
        };
        Add("M10", "10.0.0.10", "alpha", "");
        Add("M9", "10.0.0.5;10.0.0.9", "Zeta", "");
        // With no name of its own, this device must be listed under its system name, "sys-two".
        Add("M2", "10.0.0.2", "", "sys-two");
        CZandrelDoc settings;
        settings.m_arrPreferredAddresses = {"M9/10.0.0.9"};
        m_hub.SetSettings(std::make_shared<CZandrelDoc>(settings));
        m_hub.AdoptDatabase(MakeHubDevices(std::move(devices), settings), MakeHubPorts({}), MakeHubNodes({}));
        // The sorts are static members that outlive each dialog and each test. Without this reset,
        // a test's result would depend on which tests ran before it.
        CReportNetworkHealthDlg::s_sort = {};
        CReportUnusedPortsDlg::s_sort = {};
    }

    // Reads the cells from top to bottom as the list shows them, so the result tells the current
    // sort order.
    static Strings Column(const CReportDevicesDlg& dlg, int nColumn)
    {
        Strings arr;
        for (int nRow = 0; nRow < dlg.RowCount(); ++nRow)
            arr.push_back(dlg.RowText(nRow, nColumn));
        return arr;
    }

    CDataHub m_hub;
};

TEST_F(ReportOptions, DefaultsTickEveryDeviceAndOkHandsThemBack)
{
    int nReceive = 0, nTransmit = 0, nErrors = 0, nBroadcasts = 0;
    Strings arrDevices;
    // The dialog keeps the pointers and writes through them on OK, so the variables must live at
    // least as long as it does.
    CReportNetworkHealthDlg health(m_hub, &nReceive, &nTransmit, &nErrors, &nBroadcasts, &arrDevices);
    EXPECT_EQ(health.windowTitle(), "Network Health Information");
    EXPECT_EQ(health.m_pReceive->maximum(), 100);
    EXPECT_EQ(health.m_pErrors->maximum(), 1000);
    ASSERT_EQ(health.RowCount(), 3);
    // The rows are collected by MAC, because this test is about what they hold and not about their
    // order.
    std::map<std::string, std::pair<std::string, std::string>> mapRows;
    for (int nRow = 0; nRow < 3; ++nRow) {
        EXPECT_TRUE(health.IsChecked(nRow));
        mapRows[health.RowText(nRow, 0)] = {health.RowText(nRow, 1), health.RowText(nRow, 2)};
    }
    EXPECT_EQ(mapRows["M9"], std::make_pair(std::string("10.0.0.9"), std::string("Zeta")));
    EXPECT_EQ(mapRows["M2"], std::make_pair(std::string("10.0.0.2"), std::string("sys-two")));
    health.m_pReceive->setValue(35);
    health.OkButton().click();
    EXPECT_EQ(health.result(), QDialog::Accepted);
    // Only 35 was entered here. The 20, 10 and 10 are the dialog's own starting values, handed
    // back in place of the zeros the variables held.
    EXPECT_EQ(std::vector<int>({nReceive, nTransmit, nErrors, nBroadcasts}), std::vector<int>({35, 20, 10, 10}));
    EXPECT_EQ(arrDevices.size(), 3u);

    int nDays = 0;
    Strings arrUnused;
    CReportUnusedPortsDlg unused(m_hub, &nDays, &arrUnused);
    EXPECT_EQ(unused.m_pDays->value(), 30);
    EXPECT_EQ(unused.m_pDays->maximum(), 999);
    // A typed 0 or 5000 stays inside the range.
    unused.m_pDays->selectAll();
    QTest::keyClicks(unused.m_pDays, "5000");
    // Turns the typed text into the box's value at once, as leaving the box would do. Only then
    // does value() tell what the typing led to.
    unused.m_pDays->interpretText();
    EXPECT_LE(unused.m_pDays->value(), 999);
    // OK is still accepted with no device ticked, and hands back an empty list.
    unused.OnUncheckAll();
    unused.OkButton().click();
    EXPECT_TRUE(arrUnused.empty());
    EXPECT_GE(nDays, 1);
}

// Real MACs and addresses in both device lists as the dialogs open: the
// MAC beside its check box, the address and every header show whole.
TEST_F(ReportOptions, MacsAddressesAndHeadersShowWhole)
{
    CObMap<CDbItem> devices;
    for (const char* pszMac : {"00D0BC7A0010", "0016E30A00FF", "DDDDDDDDDDDD"}) {
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = pszMac;
        p->m_strIpList = "192.168.100.254";
        // A long name presses on the third column, so the first two are checked while space is
        // short. The name's own width is not checked below, only its header.
        p->m_strName = "distribution-switch-b.example.net";
        devices.SetAt(pszMac, std::move(p));
    }
    CZandrelDoc settings;
    CDataHub hub;
    hub.SetSettings(std::make_shared<CZandrelDoc>(settings));
    hub.AdoptDatabase(MakeHubDevices(std::move(devices), settings), MakeHubPorts({}), MakeHubNodes({}));
    int nReceive = 0, nTransmit = 0, nErrors = 0, nBroadcasts = 0, nDays = 0;
    Strings arrDevices;
    CReportNetworkHealthDlg health(hub, &nReceive, &nTransmit, &nErrors, &nBroadcasts, &arrDevices);
    // Both dialogs may share arrDevices because neither is closed with OK here, so nothing is
    // written to it.
    CReportUnusedPortsDlg unused(hub, &nDays, &arrDevices);
    // Going through the common base class runs the same checks on both dialogs.
    for (CReportDevicesDlg* pDlg : std::initializer_list<CReportDevicesDlg*> {&health, &unused}) {
        SCOPED_TRACE(pDlg->windowTitle().toStdString());
        pDlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg, kWaitLimitMs));
        const CLinkListCtrl& list = pDlg->m_ctlDevices;
        const QFontMetrics metrics = list.fontMetrics();
        const QFontMetrics headerMetrics = list.horizontalHeader()->fontMetrics();
        const int nBox = list.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list);
        for (int c = 0; c < 3; ++c) {
            const QString strHeader = list.model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(list.columnWidth(c), headerMetrics.horizontalAdvance(strHeader) + 8) << c;
        }
        for (int r = 0; r < pDlg->RowCount(); ++r) {
            // The check box stands in column 0 only, so its width is added to the MAC there and
            // left out for the address below. The 4 pixels, like the 8 for headers, are a small
            // allowance for margins.
            EXPECT_GE(list.columnWidth(0),
                      nBox + metrics.horizontalAdvance(QString::fromStdString(pDlg->RowText(r, 0))) + 4)
                << pDlg->RowText(r, 0);
            EXPECT_GE(list.columnWidth(1), metrics.horizontalAdvance(QString::fromStdString(pDlg->RowText(r, 1))) + 4);
        }
        EXPECT_FALSE(list.horizontalScrollBar()->isVisible()); // the dialog opened wide enough
        KeepShot(*pDlg, pDlg == &health ? "report-health-options" : "report-unused-options");
    }
}

TEST_F(ReportOptions, CancelLeavesTheCallersVariables)
{
    // 7 differs from the 30 the dialog starts with in the test above, and "kept" is no device of
    // the hub, so a value written on Cancel would be noticed.
    int nDays = 7;
    Strings arrDevices {"kept"};
    CReportUnusedPortsDlg dlg(m_hub, &nDays, &arrDevices);
    dlg.CancelButton().click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(nDays, 7);
    EXPECT_EQ(arrDevices, Strings({"kept"}));
}

TEST_F(ReportOptions, HeaderClicksSortAndTheSortIsKept)
{
    // One variable serves for all four numbers, since this test looks only at the rows.
    int n = 0;
    Strings arr;
    {
        CReportNetworkHealthDlg dlg(m_hub, &n, &n, &n, &n, &arr);
        QHeaderView* pHeader = dlg.m_ctlDevices.horizontalHeader();
        // Addresses as numbers: the first click ever sorts ascending.
        emit pHeader->sectionClicked(1);
        EXPECT_EQ(Column(dlg, 1), Strings({"10.0.0.2", "10.0.0.9", "10.0.0.10"}));
        emit pHeader->sectionClicked(1);
        EXPECT_EQ(Column(dlg, 1), Strings({"10.0.0.10", "10.0.0.9", "10.0.0.2"}));
        // A tick follows its row through the sort.
        dlg.OnUncheckAll();
        dlg.m_ctlDevices.model()->setData(dlg.m_ctlDevices.model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        dlg.OkButton().click();
        EXPECT_EQ(arr, Strings({"M10"}));
    }
    {
        // The first dialog is gone by now, so the order can only come from the class's static
        // sort.
        CReportNetworkHealthDlg dlg(m_hub, &n, &n, &n, &n, &arr);
        EXPECT_EQ(Column(dlg, 1), Strings({"10.0.0.10", "10.0.0.9", "10.0.0.2"})) << "kept at the next opening";
        // Names byte by byte: upper case before lower.
        emit dlg.m_ctlDevices.horizontalHeader()->sectionClicked(2);
        EXPECT_EQ(Column(dlg, 2), Strings({"Zeta", "alpha", "sys-two"}));
    }
    // The other dialog class has its own sort.
    CReportUnusedPortsDlg unused(m_hub, &n, &arr);
    // Column -1 means that no header has been clicked yet. The clicks in the health dialog must
    // not show up here.
    EXPECT_EQ(CReportUnusedPortsDlg::s_sort.nColumn, -1);
}

TEST_F(ReportOptions, NetworksPairAndList)
{
    Strings arrNetworks;
    CReportIndirectNodesDlg dlg(&arrNetworks);
    EXPECT_EQ(dlg.windowTitle(), "Indirect Nodes Information");
    EXPECT_TRUE(dlg.m_pAllNetworks->isChecked());
    EXPECT_FALSE(dlg.m_pAddNetwork->isEnabled());

    // Choosing specific networks fills in a starting address and mask and turns Add on, so Add
    // works without any typing.
    dlg.m_pSpecificNetworks->click();
    EXPECT_EQ(dlg.m_pAddress->text(), "0.0.0.0");
    EXPECT_EQ(dlg.m_pMask->text(), "255.255.255.0");
    EXPECT_TRUE(dlg.m_pAddNetwork->isEnabled());
    dlg.m_pAddress->setText("192.168.1.0");
    dlg.m_pAddNetwork->click();
    dlg.m_pAddress->setText("10.0.0.0");
    dlg.m_pMask->setText("255.0.0.0");
    dlg.m_pAddNetwork->click();
    // A half-typed address is not added; the validator refuses letters.
    dlg.m_pAddress->setText("10.0.");
    dlg.m_pAddNetwork->click();
    // Only the two complete pairs are in the list. The click on Add with "10.0." in the box
    // changed nothing.
    EXPECT_EQ(dlg.m_ctlNetworks.List().GetItemCount(), 2);
    QTest::keyClicks(dlg.m_pMask, "x");
    EXPECT_EQ(dlg.m_pMask->text(), "255.0.0.0");

    // Back to all networks empties the list and the fields.
    dlg.m_pAllNetworks->click();
    EXPECT_EQ(dlg.m_ctlNetworks.List().GetItemCount(), 0);
    EXPECT_TRUE(dlg.m_pAddress->text().isEmpty());
    EXPECT_FALSE(dlg.m_pAddNetwork->isEnabled());

    dlg.m_pSpecificNetworks->click();
    dlg.m_pAddNetwork->click();
    dlg.m_pAddress->setText("10.1.0.0");
    dlg.m_pAddNetwork->click();
    dlg.m_pAddress->setText("10.2.0.0");
    dlg.m_pAddNetwork->click();
    dlg.m_ctlNetworks.selectRow(1);
    dlg.m_pRemoveNetwork->click();
    dlg.OkButton().click();
    // Each network is handed back as address/mask, in the order of adding.
    EXPECT_EQ(arrNetworks, Strings({"0.0.0.0/255.255.255.0", "10.2.0.0/255.255.255.0"}));
}

TEST_F(ReportOptions, AllNetworksHandsBackNothing)
{
    Strings arrNetworks;
    CReportDirectNodesDlg dlg(&arrNetworks);
    EXPECT_EQ(dlg.windowTitle(), "Direct Nodes Information");
    dlg.m_pSpecificNetworks->click();
    dlg.m_pAddNetwork->click();
    // Going back to all networks drops the pair that was just added. The caller gets an empty
    // list, which here stands for all networks and not for none.
    dlg.m_pAllNetworks->click();
    dlg.OkButton().click();
    EXPECT_TRUE(arrNetworks.empty());
}

} // namespace
