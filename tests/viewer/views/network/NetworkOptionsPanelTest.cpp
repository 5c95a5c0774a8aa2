// The network view's options panel on a page over a real hub: Find centres
// and focuses what the text names (exploring the level that shows it when
// the map does not), Trace marks the way to it or to the explored device's
// uplink, the messages when nothing is found, and the titles and filters
// with the settings file they write. The shots (network_view_shots_test.sh
// takes them on Xvfb): the panel expanded, a found device, a traced path.
#include "tests/viewer/support/WidgetProbe.h"
#include "tests/viewer/views/network/MapTestNetwork.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/resources/StringTable.h"
#include "viewer/views/controls/MapDetailText.h"
#include "viewer/views/network/NetworkViewWnd.h"
#include "tests/support/WaitLimit.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace map_test;

namespace {

// A router with two switches: "edge-sw" with a second address, and
// "lab-sw.corp.lan"; a trunk port in two VLANs and an access port in one.
Network FindNetwork()
{
    Network net;
    net.doc.m_bScanVlans = 1;
    net.Device(kA, "core-a", true, true).m_strIpList = "10.0.0.1;10.0.8.1;";
    net.Device(kB, "edge-sw", true, false, kB + "/1", kA + "/2").m_strIpList = "10.0.0.2;10.0.9.2;";
    net.Device(kC, "lab-sw.corp.lan", true, false, kC + "/1", kA + "/3");
    net.Port(kA, "1", "Gi0/1", "10");
    net.Port(kA, "2", "Gi0/2", "10;20;").m_strPortAlias = "trunk-a2";
    net.Port(kA, "3", "Gi0/3", "");
    net.Port(kB, "1", "Gi1/1", "10;20;");
    net.Port(kB, "2", "Gi1/2", "20").m_strPortAlias = "access-b2";
    net.Port(kC, "1", "Fa0/1", "");
    net.Port(kC, "2", "Fa0/2", "");
    net.Node("5254000000N1", "pc-1", "Workstation (Linux)", kB, "2");
    return net;
}

struct PanelFixture : NetworkPage {
    std::vector<unsigned> arrMessages;

    explicit PanelFixture(const std::function<void(CViewerSettings&)>& fnSettings = {})
    {
        FindNetwork().Into(hub);
        if (fnSettings)
            fnSettings(pStore->Edit());
        pStore->SaveLocalSettings();
        MakePage();
        Panel().m_fnMessage = [this](QMessageBox::Icon, unsigned nText) { arrMessages.push_back(nText); };
    }
    CNetworkOptionsPanel& Panel() { return pPage->m_wndOptions; }

    bool Explore(const std::string& strKey, int nLevel)
    {
        const int n = pPage->m_nRebuilds;
        Map().m_pFocusNode = nullptr;
        pPage->Explore(strKey, nLevel);
        return WaitRebuilds(n + 1);
    }
    // Explores the device of that name as a double-click's menu does.
    bool ExploreDevice(const std::string& strName)
    {
        CNetMapNode* pFound = Node(strName);
        if (!pFound)
            return false;
        Map().m_pFocusNode = pFound;
        const int n = pPage->m_nRebuilds;
        pPage->ExploreDevice();
        return WaitRebuilds(n + 1);
    }
    // Types the text into the combo and runs the tab's command; true when
    // it found the item (after the rebuilds it took).
    bool Run(const QString& strText, int nTab)
    {
        QSignalSpy done(&Panel(), &CNetworkOptionsPanel::searchDone);
        Panel().m_cboFind.lineEdit()->setText(strText);
        nTab == CNetworkOptionsPanel::kFindTab ? Panel().OnFind() : Panel().OnTrace();
        if (done.isEmpty() && !done.wait(kWaitLimitMs))
            return false;
        // The glide to the centre plays out.
        while (!Map().Frames().empty())
            Map().PlayFrame();
        return done.at(0).at(0).toBool();
    }
    std::string FocusDetail() const
    {
        return std::string(pPage->m_wndMap.m_pFocusNode ? pPage->m_wndMap.m_pFocusNode->Detail() : std::string_view());
    }
};

TEST(NetworkOptionsPanel, FindCentresTheDeviceTheTextNames)
{
    PanelFixture f;
    ASSERT_TRUE(f.ShowAndBuild());
    const struct {
        const char* pszText;
        const char* pszDevice;
    } arrCases[] = {
        {"edge-sw", "edge-sw"},        // on the map as it stands
        {"lab-sw", "lab-sw.corp.lan"}, // by the first label of its host name
        {"10.0.9.2", "edge-sw"},       // by its second address
        {"LAB-SW.CORP.LAN", "lab-sw.corp.lan"},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_TRUE(f.Run(c.pszText, CNetworkOptionsPanel::kFindTab));
        EXPECT_EQ(f.Focus(), c.pszDevice);
        EXPECT_TRUE(f.FocusCentred());
        EXPECT_EQ(f.Page().Level(), -1);
    }
    EXPECT_TRUE(f.arrMessages.empty());
    EXPECT_EQ(f.Panel().m_nSelectedTab, CNetworkOptionsPanel::kFindTab);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // no wait cursor left behind

    // A part of an address names nothing, although "10.0.0.2;" holds it.
    EXPECT_FALSE(f.Run("0.0.2", CNetworkOptionsPanel::kFindTab));
    EXPECT_EQ(f.arrMessages, std::vector<unsigned> {IDS_NO_ITEMS_FOUND});
    EXPECT_EQ(LoadString(IDS_NO_ITEMS_FOUND), "No items found using the current view options.");

    // An empty text neither searches nor tells.
    f.arrMessages.clear();
    const int nRebuilds = f.Page().m_nRebuilds;
    f.Panel().m_cboFind.lineEdit()->clear();
    f.Panel().OnFind();
    f.Panel().OnTrace();
    EXPECT_TRUE(f.arrMessages.empty());
    EXPECT_EQ(f.Page().m_nRebuilds, nRebuilds);
}

TEST(NetworkOptionsPanel, FindExploresTheLevelThatShowsTheItem)
{
    // Routers on in the whole network: the router is centred there.
    PanelFixture on([](CViewerSettings& s) { s.m_strViewNetworkLayers = "1;2;"; });
    ASSERT_TRUE(on.ShowAndBuild());
    EXPECT_TRUE(on.Run("10.0.8.1", CNetworkOptionsPanel::kFindTab));
    EXPECT_EQ(on.Page().Level(), -1);
    EXPECT_EQ(on.Focus(), "core-a");

    // Routers off: its own router view.
    PanelFixture off([](CViewerSettings& s) { s.m_strViewNetworkLayers = "2;"; });
    ASSERT_TRUE(off.ShowAndBuild());
    EXPECT_TRUE(off.Run("10.0.8.1", CNetworkOptionsPanel::kFindTab));
    EXPECT_EQ(off.Page().Level(), 1);
    EXPECT_EQ(off.Page().GetExploreKey(), kA);
    EXPECT_EQ(off.Focus(), "core-a");

    // Ports shown only in VLAN views: a port in one VLAN is found there, a
    // port in two never through a VLAN view, but in its own.
    PanelFixture ports([](CViewerSettings& s) {
        s.m_strViewNetworkLayers = "0;1;2;";
        s.m_strViewNetworkLayers0 = "1;2;3;";
        s.m_strViewNetworkLayers1 = "";
        s.m_strViewNetworkLayers2 = "";
        s.m_strViewNetworkLayers3 = "4;";
    });
    ASSERT_TRUE(ports.ShowAndBuild());
    EXPECT_TRUE(ports.Run("trunk-a2", CNetworkOptionsPanel::kFindTab));
    EXPECT_EQ(ports.Page().Level(), 3);
    EXPECT_EQ(ports.Page().GetExploreKey(), kA + "/2");
    EXPECT_TRUE(ports.Run("access-b2", CNetworkOptionsPanel::kFindTab));
    EXPECT_EQ(ports.Page().Level(), 0);
    EXPECT_EQ(ports.Page().GetExploreKey(), "20");
    EXPECT_EQ(DetailValue(ports.FocusDetail(), "Port"), kB + "/2");
    EXPECT_TRUE(ports.arrMessages.empty());
}

TEST(NetworkOptionsPanel, TraceMarksTheWayOutOfAnExploredDevice)
{
    PanelFixture f([](CViewerSettings& s) { s.m_strViewNetworkLayers2 = "3;4;"; });
    ASSERT_TRUE(f.ShowAndBuild());
    // On the whole network: the path from the focus to the device.
    f.Map().m_pFocusNode = f.Map().m_pRoot.get();
    EXPECT_TRUE(f.Run("lab-sw", CNetworkOptionsPanel::kTraceTab));
    EXPECT_EQ(f.Focus(), "lab-sw.corp.lan");
    EXPECT_FALSE(f.Map().m_arrMarks.empty());
    EXPECT_EQ(f.Page().Level(), -1);

    // Device B explored: C is not on its view, so the way leads to B's
    // uplink port; the view stays.
    ASSERT_TRUE(f.Explore(kB, 2));
    EXPECT_TRUE(f.Run("lab-sw", CNetworkOptionsPanel::kTraceTab));
    EXPECT_EQ(DetailValue(f.FocusDetail(), "Port"), kB + "/1");
    EXPECT_EQ(f.Map().m_arrMarks.size(), 1u);
    EXPECT_EQ(f.Page().Level(), 2);
    EXPECT_EQ(f.Page().GetExploreKey(), kB);
    EXPECT_TRUE(f.arrMessages.empty());

    // Explored inside a VLAN ("MAC@VLAN"): no device has that key, so no
    // way out is taken.
    ASSERT_TRUE(f.Explore(kB + "@10", 2));
    ASSERT_NE(f.Map().m_pRoot, nullptr);
    EXPECT_FALSE(f.Run("lab-sw", CNetworkOptionsPanel::kTraceTab));
    EXPECT_TRUE(f.Map().m_arrMarks.empty());
    EXPECT_EQ(f.arrMessages, std::vector<unsigned> {IDS_NO_ITEMS_LOCATED});
    EXPECT_FALSE(f.Run("no-such-item", CNetworkOptionsPanel::kTraceTab));
    EXPECT_EQ(f.arrMessages.size(), 2u);
    EXPECT_EQ(LoadString(IDS_NO_ITEMS_LOCATED), "No items located on the selected view.");
    // Enter repeats the selected tab's command.
    QSignalSpy done(&f.Panel(), &CNetworkOptionsPanel::searchDone);
    f.Panel().OnDefaultButton();
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(f.arrMessages.size(), 3u);
}

TEST(NetworkOptionsPanel, FirstLettersFindAndTraceBetweenSiblings)
{
    PanelFixture f;
    CNetworkOptionsPanel& panel = f.Panel();
    // The find list as the hub sorts it: MACs, then addresses, then names.
    panel.RefreshFind(std::make_shared<const FindTextList>(std::vector<std::string> {
        kA, kB, kC, "10.0.0.1", "10.0.0.2", "10.0.8.1", "10.0.9.2", "core-a", "edge-sw", "lab-sw.corp.lan"}));
    ASSERT_TRUE(f.ShowAndBuild());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.m_findFeed.IsCurrent(); }, kWaitLimitMs));
    QSignalSpy done(&panel, &CNetworkOptionsPanel::searchDone);
    auto typeAndEnter = [&](const char* pszLetters) {
        done.clear();
        panel.m_cboFind.lineEdit()->clear();
        panel.m_cboFind.setFocus();
        QTest::keyClicks(&panel.m_cboFind, pszLetters);
        EXPECT_TRUE(panel.m_cboFind.view()->isVisible());
        QTest::keyClick(panel.m_cboFind.view(), Qt::Key_Return);
        if (done.isEmpty() && !done.wait(kWaitLimitMs))
            return false;
        while (!f.Map().Frames().empty())
            f.Map().PlayFrame();
        return done.at(0).at(0).toBool();
    };

    // In edge-sw's own view, the first letters of its sibling find it: the
    // list stands on the name and Enter takes it.
    ASSERT_TRUE(f.Explore(kB, 2));
    ASSERT_EQ(f.Node("lab-sw.corp.lan"), nullptr);
    EXPECT_TRUE(typeAndEnter("LAB"));
    EXPECT_EQ(f.Focus(), "lab-sw.corp.lan");
    EXPECT_TRUE(f.FocusCentred());
    EXPECT_EQ(f.Page().Level(), -1);

    // With the Trace tab chosen, the sibling's letters mark both links to
    // the common parent, and only those.
    panel.SelectTab(CNetworkOptionsPanel::kTraceTab);
    EXPECT_TRUE(typeAndEnter("edge"));
    EXPECT_EQ(f.Focus(), "edge-sw");
    CNetMapNode* pCore = f.Node("core-a");
    ASSERT_NE(pCore, nullptr);
    std::vector<std::pair<std::string, std::string>> arrMarked;
    for (const MapEdgeMark& mark : f.Map().m_arrMarks)
        arrMarked.emplace_back(mark.pChild->Name(), mark.pParent->Name());
    EXPECT_EQ(
        arrMarked,
        (std::vector<std::pair<std::string, std::string>> {{"lab-sw.corp.lan", "core-a"}, {"edge-sw", "core-a"}}));
    EXPECT_TRUE(f.arrMessages.empty());
}

// The user's own way, every key through the window as the keyboard sends
// it (to whatever has the keyboard): Find a sibling by its first letters
// and Enter, click the Trace tab, type the other sibling's first letters
// and Enter. Both links to the common parent are marked, from either side;
// the tab's click on the item already found marks nothing.
TEST(NetworkOptionsPanel, TheUsersTraceBetweenSiblingsMarksBothLinks)
{
    PanelFixture f;
    CNetworkOptionsPanel& panel = f.Panel();
    panel.RefreshFind(std::make_shared<const FindTextList>(std::vector<std::string> {
        kA, kB, kC, "10.0.0.1", "10.0.0.2", "10.0.8.1", "10.0.9.2", "core-a", "edge-sw", "lab-sw.corp.lan"}));
    ASSERT_TRUE(f.ShowAndBuild());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.m_findFeed.IsCurrent(); }, kWaitLimitMs));
    f.Page().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.Page(), kWaitLimitMs));
    QWindow* pWindow = f.Page().windowHandle();
    ASSERT_NE(pWindow, nullptr);
    QSignalSpy done(&panel, &CNetworkOptionsPanel::searchDone);
    const auto typeAndEnter = [&](const char* pszLetters) {
        done.clear();
        for (const char* p = pszLetters; *p; ++p)
            QTest::keyClick(pWindow, *p);
        QTest::keyClick(pWindow, Qt::Key_Return);
        if (done.isEmpty() && !done.wait(kWaitLimitMs))
            return false;
        while (!f.Map().Frames().empty())
            f.Map().PlayFrame();
        return done.at(0).at(0).toBool();
    };
    const auto marked = [&] {
        std::set<std::pair<std::string, std::string>> setMarked;
        for (const MapEdgeMark& mark : f.Map().m_arrMarks)
            setMarked.emplace(mark.pChild->Name(), mark.pParent->Name());
        return setMarked;
    };
    const std::set<std::pair<std::string, std::string>> setBoth {{"edge-sw", "core-a"}, {"lab-sw.corp.lan", "core-a"}};
    const struct {
        const char* pszFirst;
        const char* pszFound;
        const char* pszSecond;
        const char* pszTraced;
    } kSides[] = {{"lab", "lab-sw.corp.lan", "edge", "edge-sw"}, {"edge", "edge-sw", "lab", "lab-sw.corp.lan"}};
    for (const auto& side : kSides) {
        SCOPED_TRACE(side.pszFirst);
        QTest::mouseClick(&panel.m_wndLeftTab, Qt::LeftButton);
        QTest::mouseClick(panel.m_cboFind.lineEdit(), Qt::LeftButton);
        QTest::keyClick(pWindow, Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(typeAndEnter(side.pszFirst));
        ASSERT_EQ(f.Focus(), side.pszFound);

        QTest::mouseClick(&panel.m_wndRightTab, Qt::LeftButton);
        EXPECT_EQ(panel.m_nSelectedTab, CNetworkOptionsPanel::kTraceTab);
        EXPECT_EQ(f.Focus(), side.pszFound);
        EXPECT_TRUE(marked().empty());
        EXPECT_TRUE(typeAndEnter(side.pszSecond));
        EXPECT_EQ(f.Focus(), side.pszTraced);
        EXPECT_EQ(marked(), setBoth);
    }
    EXPECT_TRUE(f.arrMessages.empty());
}

TEST(NetworkOptionsPanel, EmptyMapSearchesNothing)
{
    PanelFixture f;
    f.Page().show(); // the first build has not been handed over yet
    f.Panel().m_cboFind.lineEdit()->setText("edge-sw");
    f.Panel().OnFind();
    f.Panel().OnTrace();
    EXPECT_EQ(f.arrMessages, (std::vector<unsigned> {IDS_NO_ITEMS_FOUND, IDS_NO_ITEMS_LOCATED}));
    EXPECT_EQ(f.Page().m_nRebuilds, 0);
}

TEST(NetworkOptionsPanel, FiltersAndTitlesFollowTheSaveBox)
{
    PanelFixture f([](CViewerSettings& s) { s.m_strViewNetworkLayers2 = "3;4;"; });
    ASSERT_TRUE(f.ShowAndBuild());
    CNetworkOptionsPanel& panel = f.Panel();
    EXPECT_TRUE(panel.m_chkSaveOptions.isChecked());
    EXPECT_TRUE(panel.m_radNames.isChecked());
    EXPECT_TRUE(panel.m_chkWireless.isChecked());

    // Checked: written and rebuilt.
    int n = f.Page().m_nRebuilds;
    panel.m_chkWireless.click();
    ASSERT_TRUE(f.WaitRebuilds(n + 1));
    EXPECT_EQ(f.pStore->Settings().m_bViewItemsWireless, 0);
    EXPECT_TRUE(f.SettingsBytes().contains("View%20Items%20Wireless=0"));

    // Unchecked: rebuilt, the file untouched.
    panel.m_chkSaveOptions.click();
    const QByteArray before = f.SettingsBytes();
    n = f.Page().m_nRebuilds;
    panel.m_chkInactive.click();
    ASSERT_TRUE(f.WaitRebuilds(n + 1));
    EXPECT_EQ(f.pStore->Settings().m_bViewItemsInactive, 0);
    EXPECT_EQ(f.SettingsBytes(), before);

    // A title change relabels map and title, with no rebuild.
    ASSERT_TRUE(f.ExploreDevice("edge-sw"));
    EXPECT_EQ(f.Page().m_wndTitle.text(), QString("Router: core-a \u00BB Device: edge-sw"));
    n = f.Page().m_nRebuilds;
    panel.m_radAddresses.click();
    EXPECT_FALSE(f.Map().m_bShowNames);
    EXPECT_TRUE(f.Map().m_bShowAddresses);
    EXPECT_EQ(f.Page().m_wndTitle.text(), QString("Router: 10.0.0.1 \u00BB Device: 10.0.0.2"));
    EXPECT_EQ(f.pStore->Settings().m_bViewNames, 0);
    QTest::qWait(50);
    EXPECT_EQ(f.Page().m_nRebuilds, n);
    EXPECT_EQ(f.SettingsBytes(), before);

    // The next show checks the box again and shows what is in force.
    f.Page().hide();
    ASSERT_TRUE(f.ShowAndBuild());
    EXPECT_TRUE(panel.m_chkSaveOptions.isChecked());
    EXPECT_FALSE(panel.m_chkInactive.isChecked());
    EXPECT_TRUE(panel.m_radAddresses.isChecked());
}

TEST(NetworkOptionsPanel, CollapsedOnEveryShowAndExpandedToThePage)
{
    PanelFixture f;
    ASSERT_TRUE(f.ShowAndBuild());
    CNetworkOptionsPanel& panel = f.Panel();
    EXPECT_EQ(panel.geometry(), QRect(30, 75, 160, 90));
    // Collapsed, nothing below the caption row shows, not even the top of
    // the first option that a small font brings inside the 90 pixels.
    EXPECT_FALSE(panel.m_radNames.isVisible());
    EXPECT_TRUE(panel.m_cboFind.isVisible());
    EXPECT_TRUE(panel.m_wndCaption.isVisible());
    for (const QLabel* pLabel : panel.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(pLabel->y() <= panel.m_wndCaption.y() || !pLabel->isVisible()) << pLabel->text().toStdString();
    panel.m_wndExpand.Press();
    EXPECT_TRUE(f.Page().m_bOptionsExpanded);
    EXPECT_EQ(panel.geometry(), QRect(30, 75, 160, 668));
    f.Page().resize(1024, 600);
    EXPECT_EQ(panel.geometry(), QRect(30, 75, 160, 500));
    EXPECT_TRUE(panel.m_chkSaveOptions.isVisible());
    EXPECT_TRUE(panel.m_radNames.isVisible());
    f.Page().hide();
    f.Page().show();
    EXPECT_FALSE(f.Page().m_bOptionsExpanded);
    EXPECT_EQ(panel.geometry(), QRect(30, 75, 160, 90));
    EXPECT_FALSE(panel.m_chkSaveOptions.isVisible());
    // Every option reads as what it is.
    QAccessibleInterface* pBox = QAccessible::queryAccessibleInterface(&panel.m_chkUnknown);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->role(), QAccessible::CheckBox);
    EXPECT_EQ(pBox->text(QAccessible::Name), "Unknown/Other");
}

TEST(NetworkOptionsShots, ExpandedFoundAndTraced)
{
    PanelFixture f;
    CNetworkViewWnd& page = f.Page();
    page.setWindowTitle("Network View");
    CNetworkOptionsPanel& panel = f.Panel();
    panel.RefreshFind(std::make_shared<const FindTextList>(
        std::vector<std::string> {"0000000000A1", "10.0.0.1", "10.0.8.1", "core-a", "edge-sw", "lab-sw.corp.lan"}));
    ASSERT_TRUE(f.ShowAndBuild());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.m_findFeed.IsCurrent(); }, kWaitLimitMs));
    EXPECT_EQ(panel.m_cboFind.count(), 6);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitLimitMs));
    const QString strPlatform = QGuiApplication::platformName();

    // The expand icon opens the options down the left frame.
    QTest::mouseClick(&panel.m_wndExpand, Qt::LeftButton);
    ASSERT_TRUE(panel.m_bExpanded);
    QTest::qWait(100);
    KeepScreenShot(page, "network-options-expanded-" + strPlatform);

    // Typed into the box, the list drops; Enter finds the device by its
    // first label and centres it.
    QSignalSpy done(&panel, &CNetworkOptionsPanel::searchDone);
    QTest::mouseClick(panel.m_cboFind.lineEdit(), Qt::LeftButton);
    QTest::keyClicks(&panel.m_cboFind, "lab-sw");
    EXPECT_EQ(panel.FindText(), "lab-sw");
    QWidget* pKeys = panel.m_cboFind.view()->isVisible() ? static_cast<QWidget*>(panel.m_cboFind.view())
                                                         : static_cast<QWidget*>(&panel.m_cboFind);
    QTest::keyClick(pKeys, Qt::Key_Return);
    ASSERT_TRUE(done.count() > 0 || done.wait(kWaitLimitMs));
    EXPECT_TRUE(done.last().at(0).toBool());
    QTest::qWait(600); // the glide to the centre
    EXPECT_EQ(f.Focus(), "lab-sw.corp.lan");
    KeepScreenShot(page, "network-options-found-" + strPlatform);

    // The Trace tab on another name marks the path to it.
    panel.m_cboFind.lineEdit()->selectAll();
    QTest::keyClicks(&panel.m_cboFind, "edge-sw");
    if (panel.m_cboFind.view()->isVisible())
        panel.m_cboFind.hidePopup();
    QTest::mouseClick(&panel.m_wndRightTab, Qt::LeftButton);
    EXPECT_EQ(panel.m_nSelectedTab, CNetworkOptionsPanel::kTraceTab);
    EXPECT_EQ(f.Focus(), "edge-sw");
    EXPECT_FALSE(f.Map().m_arrMarks.empty());
    QTest::qWait(600);
    KeepScreenShot(page, "network-options-traced-" + strPlatform);
    EXPECT_TRUE(f.arrMessages.empty());
}

} // namespace
