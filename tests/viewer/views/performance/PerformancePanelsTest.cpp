// The performance view's panels on the page offscreen: "Set device" by the
// texts a user types (name in any case, first DNS label, one whole address
// of the list, never a part of one), its message when nothing matches,
// Enter, "Top 10", the options and whether they reach the settings file,
// the expand icon, and the print tooltip.
#include "tests/viewer/views/performance/PerformanceTestNet.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/resources/StringTable.h"
#include "viewer/views/performance/PerformanceViewWnd.h"
#include "tests/support/WaitLimit.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace performance_test;

namespace {

struct PanelsFixture : view_test::PageFixture<CPerformanceViewWnd> {
    std::vector<unsigned> arrMessages;
    bool bFilled = false;

    PanelsFixture()
    {
        Net net = BusyNet();
        net.devices.Lookup(kEdge)->m_strIpList = "10.0.0.2;10.0.8.2;";
        net.Into(hub);
        MakePage();
        Options().m_fnMessage = [this](QMessageBox::Icon, unsigned nText) { arrMessages.push_back(nText); };
        Options().RefreshDevices(BuildFindLists(*hub.CopyDevices(), *hub.CopyPorts(), *hub.CopyNodes()).pDevices);
        // The list given while the page was hidden fills the combo once
        // it shows.
        bFilled = ShowAndBuild() && QTest::qWaitFor([this] { return Options().m_findFeed.IsCurrent(); }, kWaitLimitMs);
    }
    CPerformanceOptionsPanel& Options() { return pPage->m_wndOptions; }
    void Type(const QString& strText) { Options().m_cboFind.setEditText(strText); }
};

} // namespace

TEST(PerformancePanels, SetDeviceByWholeNamesAndAddresses)
{
    PanelsFixture f;
    ASSERT_TRUE(f.bFilled);
    CPerformanceViewWnd& page = f.Page();
    const struct {
        const char* pszText;
        std::string strDevice; // empty: no device, the message
    } arrCases[] = {
        {"CORE.Example.NET", kCore}, // the name in other letter case
        {"edge", kEdge},             // the name
        {"core", kCore},             // the first DNS label
        {"10.0.8.2", kEdge},         // an address followed by ";" in the list
        {"0000000000c3", kLeaf},     // the MAC
        {"0.0.2", ""},               // a part of "10.0.0.2;": no device
        {"Gi1/1", ""},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszText);
        page.m_strSelectedDevice = "before";
        f.arrMessages.clear();
        f.Type(c.pszText);
        f.Options().OnSetDevice();
        if (c.strDevice.empty()) {
            EXPECT_EQ(page.m_strSelectedDevice, "before");
            EXPECT_EQ(f.arrMessages, std::vector<unsigned> {IDS_NO_ITEMS_FOUND});
        } else {
            EXPECT_EQ(page.m_strSelectedDevice, c.strDevice);
            EXPECT_TRUE(f.arrMessages.empty());
        }
    }
    EXPECT_EQ(LoadString(IDS_NO_ITEMS_FOUND), "No items found using the current view options.");

    // An empty text: no message, no change.
    f.arrMessages.clear();
    f.Type("");
    f.Options().OnSetDevice();
    EXPECT_TRUE(f.arrMessages.empty());
    EXPECT_EQ(page.m_strSelectedDevice, "before");

    // Enter applies the typed text: the charts hold the device's ports,
    // titled by its name.
    page.m_strSelectedDevice.clear();
    f.Type("edge");
    QTest::keyClick(f.Options().m_cboFind.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(page.m_strSelectedDevice, kEdge);
    EXPECT_EQ(page.m_wndTitle.text(), "edge");
    EXPECT_EQ(page.m_wndUtilizationChart.m_arrBars.size(), 2u);
    EXPECT_EQ(page.m_wndStatus.m_stcCount.text(), "2");
    EXPECT_EQ(page.m_wndUtilizationChart.m_arrBars[0]->m_strLabel, "Gi1/9");

    // Top 10: all devices again, the combo empty.
    QTest::mouseClick(&f.Options().m_wndRightTab, Qt::LeftButton);
    EXPECT_TRUE(page.m_strSelectedDevice.empty());
    EXPECT_EQ(page.m_wndTitle.text(), "Top 10 utilization ports");
    EXPECT_EQ(page.m_wndUtilizationChart.m_arrBars.size(), 10u);
    EXPECT_TRUE(f.Options().FindText().isEmpty());
    EXPECT_EQ(f.Options().m_nSelectedTab, CPerformanceOptionsPanel::kSetDeviceTab);
}

TEST(PerformancePanels, OptionsRebuildAndSaveOnlyWhenChosen)
{
    PanelsFixture f;
    ASSERT_TRUE(f.bFilled);
    CPerformanceViewWnd& page = f.Page();
    CPerformanceOptionsPanel& options = f.Options();
    EXPECT_TRUE(options.m_chkSaveOptions.isChecked());
    EXPECT_TRUE(options.m_radNames.isChecked());
    EXPECT_TRUE(options.m_chkTrunking.isChecked());

    // Unsaved: the charts change, the file does not.
    const QByteArray before = f.SettingsBytes();
    options.m_chkSaveOptions.setChecked(false);
    options.m_chkUntrunking.click();
    EXPECT_EQ(f.pStore->Settings().m_bViewItemsUntrunking, 0);
    // Only the trunk ports: core/1, edge/9, edge/4 and leaf/3.
    EXPECT_EQ(page.m_wndUtilizationChart.m_arrBars.size(), 4u);
    EXPECT_EQ(page.m_wndStatus.m_stcCount.text(), "4");
    EXPECT_EQ(f.SettingsBytes(), before);

    // Saved: addresses as titles reach the file.
    options.m_chkSaveOptions.setChecked(true);
    options.m_radAddresses.click();
    EXPECT_EQ(page.m_wndUtilizationChart.m_arrBars[0]->m_strLabel, "10.0.0.1\nGi1/1");
    CViewerSettingsStore reread(f.dir.filePath("viewer.ini"), f.dir.path().toStdString());
    EXPECT_EQ(reread.Settings().m_bViewNames, 0);
    EXPECT_EQ(reread.Settings().m_bViewItemsUntrunking, 0);

    // The next show reloads the boxes and checks "Save selected options".
    options.m_chkSaveOptions.setChecked(false);
    page.hide();
    page.show();
    EXPECT_TRUE(options.m_chkSaveOptions.isChecked());
    EXPECT_TRUE(options.m_radAddresses.isChecked());
    EXPECT_FALSE(options.m_chkUntrunking.isChecked());

    // The expand icon: the panel takes the frame's height, and back.
    QTest::mouseClick(&options.m_wndExpand, Qt::LeftButton);
    EXPECT_EQ(options.geometry(), QRect(30, 75, 160, 668));
    QTest::mouseClick(&options.m_wndExpand, Qt::LeftButton);
    EXPECT_EQ(options.geometry(), QRect(30, 75, 160, 90));
}

TEST(PerformancePanels, PrintToolTip)
{
    PanelsFixture f;
    ASSERT_TRUE(f.bFilled);
    EXPECT_EQ(f.Page().m_wndToolbar.m_wndPrint.toolTip(), "Print");
    EXPECT_EQ(f.Page().m_wndToolbar.m_wndPrint.accessibleName(), "Print");
}
