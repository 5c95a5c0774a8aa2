// The network view page offscreen over a small network in a real hub: its
// layout and background, the show/tick/rebuild cycle and the auto update,
// exploring down and going back, an explored switch's port labels at the
// opening size, the toolbar's zoom (by its pictures and by the wheel over
// its slider) and layer choices and the settings file they write. The shots (network_view_shots_test.sh takes them on Xvfb):
// the whole network, an explored device, the Layers menu open.
#include "tests/viewer/support/WidgetProbe.h"
#include "tests/viewer/views/network/MapTestNetwork.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/views/network/MapLayerChoice.h"
#include "viewer/views/network/NetworkViewWnd.h"
#include "tests/support/WaitLimit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace map_test;

namespace {

struct PageFixture : NetworkPage {
    explicit PageFixture(const std::function<void(CViewerSettings&)>& fnSettings = {}, Network net = SmallNetwork())
    {
        net.doc.m_bScanVlans = 1;
        net.Into(hub);
        CViewerSettings& settings = pStore->Edit();
        settings.m_strViewNetworkLayers = "0;1;2;";
        settings.m_strViewNetworkLayers0 = "1;2;3;";
        settings.m_strViewNetworkLayers1 = "2;3;4;";
        settings.m_strViewNetworkLayers2 = "3;4;";
        settings.m_strViewNetworkLayers3 = "4;";
        if (fnSettings)
            fnSettings(settings);
        MakePage();
    }

    // Focuses the node and runs an explore command; false when there is
    // no such node.
    bool ExploreOn(const std::string& strName, void (CNetworkViewWnd::*pfnExplore)())
    {
        CNetMapNode* pNode = Node(strName);
        if (!pNode)
            return false;
        Map().m_pFocusNode = pNode;
        const int n = pPage->m_nRebuilds;
        (pPage.get()->*pfnExplore)();
        return WaitRebuilds(n + 1);
    }
};

} // namespace

TEST(NetworkViewWnd, LayoutAndBackground)
{
    PageFixture f;
    CNetworkViewWnd& page = f.Page();
    ASSERT_TRUE(f.ShowAndBuild());
    EXPECT_EQ(page.m_wndMap.geometry(), QRect(220, 63, 774, 656));
    EXPECT_EQ(page.m_wndStatus.geometry(), QRect(220, 731, 774, 15));
    EXPECT_EQ(page.m_wndOptions.geometry(), QRect(30, 75, 160, 90));
    EXPECT_EQ(page.m_wndUpdate.geometry(), QRect(30, 30, 160, 44));
    EXPECT_EQ(page.m_wndToolbar.geometry().right(), 1024 - 30 - 1);
    EXPECT_EQ(page.m_wndTitle.text(), "Network View");
    EXPECT_EQ(page.m_wndTitle.textFormat(), Qt::PlainText);

    QImage image = page.grab().toImage();
    EXPECT_EQ(image.pixel(0, 5), qRgb(200, 240, 220));
    EXPECT_EQ(image.pixel(1023, 5), qRgb(229, 249, 239));
    const QRgb below = image.pixel(100, 300);
    EXPECT_NE(below, qRgb(255, 255, 255)); // below the collapsed panel: the gradient
    EXPECT_EQ(image.pixel(100, 160), qRgb(255, 255, 255));
    // No tabs over the whole network: the background shows where they stand.
    EXPECT_TRUE(page.m_wndParentTab.isHidden());
    EXPECT_NE(image.pixel(260, 15), qRgb(255, 255, 255));

    page.m_bOptionsExpanded = true;
    page.LayOut();
    EXPECT_EQ(page.m_wndOptions.geometry(), QRect(30, 75, 160, 668));
    image = page.grab().toImage();
    EXPECT_EQ(image.pixel(100, 300), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100, 745), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(100, 750), qRgb(255, 255, 255));
}

// The page as the viewer's window shows it at the size it opens at on a
// 1024 x 768 screen (four fifths of it: 819 pixels wide): the map's hint is
// wider than its place beside "View items:" and "View legend", so the
// strip grows upward and the hint shows whole, broken between words.
TEST(NetworkViewWnd, TheHintShowsWholeAtTheOpeningSize)
{
    PageFixture f;
    CNetworkViewWnd& page = f.Page();
    ASSERT_TRUE(f.ShowAndBuild());
    page.resize(819, 500);
    QLabel& hint = page.m_wndStatus.m_stcHint;
    ASSERT_EQ(hint.text(), "Hold and drag left mouse button to move map, double click for details...");
    const QFontMetrics metrics(hint.font());
    ASSERT_GT(metrics.horizontalAdvance(hint.text()), hint.width()); // one row cannot hold it
    for (const QString& strWord : hint.text().split(' '))
        EXPECT_LE(metrics.horizontalAdvance(strWord), hint.width()) << strWord.toStdString();
    EXPECT_TRUE(hint.wordWrap());
    EXPECT_GE(hint.height(), 2 * metrics.height());
    EXPECT_GE(hint.height(), hint.heightForWidth(hint.width()));
    const QRect rcStatus = page.m_wndStatus.geometry();
    EXPECT_EQ(rcStatus.bottom(), 500 - 22 - 1); // where the one-row strip ends
    EXPECT_LE(page.m_wndMap.geometry().bottom(), rcStatus.top() - 12);
    KeepShot(page, "network-view-hint-819");
}

// An explored switch at the view's opening size: its ports stand around it,
// each with its picture and, under it, its description. Descriptions wider
// than a port's room break between words into lines that fit it; no label
// covers another, and every description shows whole.
TEST(NetworkViewWnd, ExploredSwitchPortLabelsShowWholeWithoutOverlap)
{
    Network net;
    net.Device(kA, "access-sw", true, false);
    for (int n = 1; n <= 12; ++n)
        net.Port(kA, std::to_string(n),
                 "GigabitEthernet 1/0/" + std::to_string(n) + (n % 3 == 0 ? " uplink to core" : ""), "");
    PageFixture f({}, std::move(net));
    CNetworkViewWnd& page = f.Page();
    ASSERT_TRUE(f.ShowAndBuild());
    page.resize(819, 500);
    ASSERT_TRUE(f.ExploreOn("access-sw", &CNetworkViewWnd::ExploreDevice));
    CHyperMapCtrl& map = f.Map();
    map.RenderMap();
    const std::vector<MapHitBox>& arrBoxes = map.HitBoxes();
    ASSERT_EQ(arrBoxes.size(), 13u); // the switch and its twelve ports
    const QFontMetrics metrics(map.LabelFont());
    int nBroken = 0;
    for (size_t i = 0; i < arrBoxes.size(); ++i) {
        const MapHitBox& box = arrBoxes[i];
        const QString strName = MapNodeText(box.pNode->Name());
        const QStringList arrLines = box.strText.split('\n');
        EXPECT_EQ(arrLines.join(' ').toStdString(), box.pNode->Name());
        nBroken += arrLines.size() > 1 ? 1 : 0;
        EXPECT_EQ(box.rcLabel.height(), arrLines.size() * metrics.height() + 6) << strName.toStdString();
        for (const QString& strLine : arrLines) {
            EXPECT_LE(metrics.horizontalAdvance(strLine) + 6, box.rcLabel.width()) << strLine.toStdString();
            EXPECT_TRUE(strLine.indexOf(' ') < 0 || metrics.horizontalAdvance(strLine) <= 2 * box.rx)
                << strLine.toStdString();
        }
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(box.rcLabel.intersects(arrBoxes[j].rcLabel))
                << strName.toStdString() << " covers " << arrBoxes[j].pNode->Name();
    }
    EXPECT_GT(nBroken, 0); // some descriptions are wider than their rooms
    KeepShot(page, "port-labels-819");
}

TEST(NetworkViewWnd, ShowTickRebuildAndAutoUpdate)
{
    PageFixture f;
    CNetworkViewWnd& page = f.Page();
    page.show();
    EXPECT_TRUE(page.m_tmRefresh.isActive());
    EXPECT_EQ(page.m_tmRefresh.interval(), 1);
    EXPECT_EQ(page.m_nRebuilds, 0); // nothing before the tick
    EXPECT_EQ(page.m_wndMap.m_strEmptyText, "Loading...");
    ASSERT_TRUE(f.WaitRebuilds(1));
    QTest::qWait(100);
    EXPECT_EQ(page.m_nRebuilds, 1);
    EXPECT_FALSE(page.m_tmRefresh.isActive());          // auto update 0: once per show
    EXPECT_EQ(page.m_wndStatus.m_stcCount.text(), "7"); // VLANs 10 and 20, A twice, B twice, C
    EXPECT_EQ(page.m_wndStatus.m_stcHint.text(),
              "Hold and drag left mouse button to move map, double click for details...");
    ASSERT_NE(page.m_wndMap.m_pRoot, nullptr);

    // Hidden: no tree kept, no timer.
    page.hide();
    EXPECT_EQ(page.m_wndMap.m_pRoot, nullptr);
    EXPECT_FALSE(page.m_tmRefresh.isActive());

    PageFixture five([](CViewerSettings& s) { s.m_nViewAutoUpdateNetworks = 5; });
    ASSERT_TRUE(five.ShowAndBuild());
    EXPECT_TRUE(five.Page().m_tmRefresh.isActive());
    EXPECT_EQ(five.Page().m_tmRefresh.interval(), 300000);
    five.Page().hide();
    EXPECT_FALSE(five.Page().m_tmRefresh.isActive());
}

TEST(NetworkViewWnd, ExploreDownAndBack)
{
    PageFixture f;
    CNetworkViewWnd& page = f.Page();
    ASSERT_TRUE(f.ShowAndBuild());
    // network -> VLAN 20 -> device B -> port Gi1/1 -> router A on it.
    ASSERT_TRUE(f.ExploreOn("20", &CNetworkViewWnd::ExploreVlan));
    EXPECT_EQ(page.Level(), 0);
    EXPECT_EQ(page.GetExploreKey(), "20");
    EXPECT_FALSE(page.m_wndParentTab.isHidden());
    EXPECT_EQ(page.m_nSelectedTab, 103);
    // The tabs: Selected View drawn raised with its lines; the pointer on
    // Parent View lights it, on the selected tab changes nothing.
    auto pointer = [](QWidget& tab, bool bEnter) {
        if (bEnter) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), tab.mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(&tab, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&tab, &leave);
        }
    };
    QImage image = page.grab().toImage();
    EXPECT_EQ(image.pixel(400, 10), qRgb(230, 140, 45));
    EXPECT_NE(image.pixel(250, 12), qRgb(230, 140, 45));
    pointer(page.m_wndParentTab, true);
    EXPECT_EQ(page.m_nHoverTab, 102);
    image = page.grab().toImage();
    EXPECT_EQ(image.pixel(250, 12), qRgb(230, 140, 45));
    EXPECT_EQ(image.pixel(250, 14), qRgb(255, 200, 60));
    pointer(page.m_wndParentTab, false);
    EXPECT_EQ(page.m_nHoverTab, 0);
    pointer(page.m_wndSelectedTab, true);
    EXPECT_EQ(page.m_nHoverTab, 0);
    page.m_wndSelectedTab.click(); // does nothing
    EXPECT_EQ(page.Level(), 0);
    EXPECT_TRUE(page.IsIdle());
    ASSERT_TRUE(f.ExploreOn("edge-b", &CNetworkViewWnd::ExploreDevice));
    EXPECT_EQ(page.Level(), 2);
    EXPECT_EQ(page.GetExploreKey(), kB + "@20");
    EXPECT_EQ(page.m_wndTitle.text().toStdString(), "Vlan: 20 \u00BB Device: edge-b");
    // A device explored inside a VLAN shows the ports in that VLAN.
    std::string strPorts;
    for (const auto& p : page.m_wndMap.m_pRoot->Children())
        strPorts.append(p->Name()).append(",");
    EXPECT_EQ(strPorts, "Gi1/1,Gi1/2,");
    ASSERT_TRUE(f.ExploreOn("Gi1/1", &CNetworkViewWnd::ExplorePort));
    EXPECT_EQ(page.Level(), 3);
    ASSERT_TRUE(f.ExploreOn("core-a", &CNetworkViewWnd::ExploreDevice));
    EXPECT_EQ(page.Level(), 1);
    EXPECT_EQ(page.Exploration().m_arrBackLevels, (std::vector<int> {-1, 0}));

    // Back: the VLAN, then the network with the VLAN centred and focused.
    int n = page.m_nRebuilds;
    page.m_wndParentTab.click();
    ASSERT_TRUE(f.WaitRebuilds(n + 1));
    EXPECT_EQ(page.Level(), 0);
    EXPECT_EQ(page.GetExploreKey(), "20");
    n = page.m_nRebuilds;
    page.GoBack();
    ASSERT_TRUE(f.WaitRebuilds(n + 1));
    EXPECT_EQ(page.Level(), -1);
    EXPECT_EQ(f.Focus(), "20");
    EXPECT_TRUE(f.FocusCentred());
    EXPECT_TRUE(page.m_wndParentTab.isHidden());

    // Exploring the explored item re-centres it without a rebuild.
    ASSERT_TRUE(f.ExploreOn("20", &CNetworkViewWnd::ExploreVlan));
    n = page.m_nRebuilds;
    page.m_wndMap.m_pFocusNode = page.m_wndMap.m_pRoot.get();
    page.ExploreVlan();
    QTest::qWait(100);
    EXPECT_EQ(page.m_nRebuilds, n);
    EXPECT_TRUE(page.IsIdle());
    // The wrong kind does nothing.
    page.ExplorePort();
    EXPECT_TRUE(page.IsIdle());
}

TEST(NetworkViewWnd, VlanViewWithoutLayersCountsTwo)
{
    PageFixture f([](CViewerSettings& s) { s.m_strViewNetworkLayers0.clear(); });
    ASSERT_TRUE(f.ShowAndBuild());
    ASSERT_TRUE(f.ExploreOn("20", &CNetworkViewWnd::ExploreVlan));
    EXPECT_EQ(f.Page().m_wndStatus.m_stcCount.text(), "2");
    EXPECT_EQ(f.Page().m_wndMap.m_pRoot->ChildCount(), 0);
}

TEST(NetworkViewWnd, ToolbarZoomAndLayers)
{
    PageFixture f;
    CNetworkViewWnd& page = f.Page();
    CNetworkToolbarPanel& bar = page.m_wndToolbar;
    ASSERT_TRUE(f.ShowAndBuild());
    EXPECT_EQ(bar.m_sldZoom.value(), 5);
    EXPECT_EQ(page.m_wndMap.m_nZoomLevel, 0);
    EXPECT_EQ(bar.m_wndZoomIn.toolTip(), "Zoom In");
    EXPECT_EQ(bar.m_wndZoomOut.toolTip(), "Zoom Out");
    EXPECT_EQ(bar.m_wndLayers.toolTip(), "Layers");
    EXPECT_EQ(bar.m_wndPrint.toolTip(), "Print");

    // The first zoom in gives 6 and keeps the focus item selected.
    f.Map().m_pFocusNode = f.Node("edge-b");
    ASSERT_NE(f.Map().m_pFocusNode, nullptr);
    int n = page.m_nRebuilds;
    bar.OnZoomIn();
    ASSERT_TRUE(f.WaitRebuilds(n + 1));
    EXPECT_EQ(bar.m_sldZoom.value(), 6);
    EXPECT_EQ(page.m_wndMap.m_nZoomLevel, 6);
    EXPECT_EQ(f.Focus(), "edge-b");
    EXPECT_TRUE(f.FocusCentred());
    bar.m_sldZoom.setValue(9);
    n = page.m_nRebuilds;
    bar.OnZoomIn();
    ASSERT_TRUE(f.WaitRebuilds(n + 1));
    EXPECT_EQ(page.m_wndMap.m_nZoomLevel, 9);

    // The whole network's menu, VLAN scan off: no Vlans, and Routers keeps
    // "0;" out of the string.
    f.hub.SetSettings([] {
        auto p = std::make_shared<CZandrelDoc>(SmallNetwork().doc);
        p->m_bScanVlans = 0;
        return p;
    }());
    std::unique_ptr<QMenu> pMenu = bar.BuildLayersMenu();
    QStringList arrTexts;
    for (QAction* pAction : pMenu->actions())
        arrTexts << pAction->text() + (pAction->isChecked() ? "+" : "");
    EXPECT_EQ(arrTexts, QStringList({"Routers+", "Devices+", "Ports", "Endpoints"}));
    n = page.m_nRebuilds;
    bar.ChooseLayer(1);
    ASSERT_TRUE(f.WaitRebuilds(n + 1));
    EXPECT_EQ(f.pStore->Settings().m_strViewNetworkLayers, "2;");

    // A port view: unchecking Endpoints leaves "", saved at once.
    ASSERT_TRUE(f.ExploreOn("edge-b", &CNetworkViewWnd::ExploreDevice));
    ASSERT_TRUE(f.ExploreOn("Gi1/2", &CNetworkViewWnd::ExplorePort));
    ASSERT_EQ(page.Level(), 3);
    n = page.m_nRebuilds;
    bar.ChooseLayer(4);
    ASSERT_TRUE(f.WaitRebuilds(n + 1));
    EXPECT_EQ(page.m_wndMap.m_pRoot->ChildCount(), 0); // the port alone
    CViewerSettingsStore reread(f.SettingsFile(), f.dir.path().toStdString());
    EXPECT_EQ(reread.Settings().m_strViewNetworkLayers3, "");
    EXPECT_EQ(reread.Settings().m_strViewNetworkLayers, "2;");
}

TEST(NetworkViewShots, WholeNetworkExploredDeviceAndLayersMenu)
{
    PageFixture f;
    CNetworkViewWnd& page = f.Page();
    page.setWindowTitle("Network View");
    ASSERT_TRUE(f.ShowAndBuild());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitLimitMs));
    QTest::qWait(100);
    const QString strPlatform = QGuiApplication::platformName();
    KeepScreenShot(page, "network-view-whole-" + strPlatform);

    // A click on edge-b's label focuses it; Explore device opens it.
    CHyperMapCtrl& map = f.Map();
    map.RenderMap();
    QPoint ptDevice;
    for (const MapHitBox& box : map.HitBoxes()) {
        if (box.pNode->Name() == "edge-b" && box.pNode->m_pParent && box.pNode->m_pParent->Name() == "20")
            ptDevice = box.rcLabel.center();
    }
    ASSERT_FALSE(ptDevice.isNull());
    QTest::mouseClick(&map, Qt::LeftButton, {}, ptDevice);
    ASSERT_EQ(f.Focus(), "edge-b");
    const int n = page.m_nRebuilds;
    page.ExploreDevice();
    ASSERT_TRUE(f.WaitRebuilds(n + 1));
    QTest::qWait(100);
    EXPECT_FALSE(page.m_wndParentTab.isHidden());
    KeepScreenShot(page, "network-view-device-" + strPlatform);

    // The Layers menu from its picture, shot while open, then dismissed.
    EXPECT_TRUE(WhilePopup([&] { QTest::mouseClick(&page.m_wndToolbar.m_wndLayers, Qt::LeftButton); },
                           [&](QWidget&) { KeepScreenShot(page, "network-view-layers-" + strPlatform); }));
    EXPECT_EQ(f.pStore->Settings().m_strViewNetworkLayers2, "3;4;"); // dismissed: unchanged
}

TEST(NetworkViewWnd, WheelOnTheZoomSliderRebuildsAtItsValue)
{
    PageFixture f;
    CNetworkViewWnd& page = f.Page();
    QSlider& slider = page.m_wndToolbar.m_sldZoom;
    ASSERT_TRUE(f.ShowAndBuild());
    for (int nDelta : {120, -120, -120}) {
        const int nBefore = slider.value();
        const int n = page.m_nRebuilds;
        const QPointF pt = QRectF(slider.rect()).center();
        QWheelEvent wheel(pt, slider.mapToGlobal(pt), QPoint(), QPoint(0, nDelta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&slider, &wheel);
        ASSERT_EQ(slider.value(), nBefore + (nDelta > 0 ? 1 : -1));
        ASSERT_TRUE(f.WaitRebuilds(n + 1)) << nDelta;
        EXPECT_EQ(page.m_wndMap.m_nZoomLevel, slider.value()) << nDelta;
    }
    // Zoom in steps on from where the wheel left the slider.
    const int nLevel = slider.value();
    const int n = page.m_nRebuilds;
    page.m_wndToolbar.OnZoomIn();
    ASSERT_TRUE(f.WaitRebuilds(n + 1));
    EXPECT_EQ(slider.value(), nLevel + 1);
    EXPECT_EQ(page.m_wndMap.m_nZoomLevel, nLevel + 1);
}
