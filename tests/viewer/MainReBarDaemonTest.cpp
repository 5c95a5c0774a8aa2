// Labels: daemon
// The main bar offscreen: the service icon follows the real daemon (started
// by the test in its own network namespace) at a forced refresh, the devices
// icon follows the hub's figures, and a click on the service icon without
// the right to stop shows the message and stops nothing.
#include "tests/viewer/support/TestDaemon.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/CommandRouter.h"
#include "viewer/utils/LookKit.h"
#include "viewer/MainReBar.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/service/ServiceControl.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/resources/ViewerResources.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Dark pixels in a rectangle of the light bar: a label is painted there.
int LabelPixels(QWidget& bar, const QRect& rect)
{
    const QImage image = GrabImage(bar);
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += image.pixelColor(x, y).lightness() < 150;
    return n;
}

QImage IconImage(const char* pszBitmap, int nIndex)
{
    return look::LoadImageList(pszBitmap, 51)[nIndex].toImage();
}

std::shared_ptr<HubDevices> Devices(std::initializer_list<std::pair<const char*, bool>> devices)
{
    CObMap<CDbItem> map;
    for (const auto& [pszMac, bActive] : devices) {
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = pszMac;
        p->m_bActive = bActive;
        map.SetAt(pszMac, std::move(p));
    }
    return MakeHubDevices(std::move(map), CZandrelDoc());
}

class MainReBarDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!(m_pDaemon = CTestDaemon::StartedForTest()))
            return;
        ServiceControlTarget target = m_pDaemon->ControlTarget();
        m_pControl = std::make_unique<CServiceControl>(target);
        target.strServerHost = "fileserver";
        m_pRemote = std::make_unique<CServiceControl>(target);
    }

    std::unique_ptr<CTestDaemon> m_pDaemon;
    std::unique_ptr<CServiceControl> m_pControl;
    std::unique_ptr<CServiceControl> m_pRemote;
    CServiceControl* m_pSelected = nullptr;
    CDataHub m_hub;
};

TEST_F(MainReBarDaemon, ServiceIconFollowsTheDaemon)
{
    m_pSelected = m_pControl.get();
    CCommandRouter router([](unsigned) { return true; });
    CMainReBar bar(m_hub, router, [this] { return m_pSelected->IsServerRunning(); });
    bar.resize(1024, 64);
    bar.show(); // refreshes at once
    const QRect rcLabel(1024 - 430, 30, 63, 30);

    EXPECT_EQ(bar.ServiceState(), 1);
    EXPECT_TRUE(bar.ServiceIcon().isVisible());
    EXPECT_EQ(bar.ServiceIcon().pixmap().toImage(), IconImage(kServiceBitmap, 1));
    EXPECT_GT(LabelPixels(bar, rcLabel), 10);
    EXPECT_TRUE(bar.RefreshTimer().isActive());
    KeepShot(bar, "main-rebar");

    ASSERT_TRUE(m_pControl->StopServer());
    bar.UpdateServiceIcon();
    EXPECT_EQ(bar.ServiceState(), 0);
    EXPECT_EQ(bar.ServiceIcon().pixmap().toImage(), IconImage(kServiceBitmap, 0));

    // A service that cannot be asked: icon and label gone.
    m_pSelected = m_pRemote.get();
    bar.UpdateServiceIcon();
    EXPECT_EQ(bar.ServiceState(), -1);
    EXPECT_FALSE(bar.ServiceIcon().isVisible());
    EXPECT_EQ(LabelPixels(bar, rcLabel), 0);

    // Hidden, the bar stops its timer.
    bar.hide();
    EXPECT_FALSE(bar.RefreshTimer().isActive());
}

TEST_F(MainReBarDaemon, AClickWithoutTheRightToStopStopsNothing)
{
    m_pSelected = m_pControl.get();
    int nRouted = 0;
    CCommandRouter router([](unsigned nToken) { return nToken != PERM_STOP_SERVICE; });
    router.Register(ID_STOP_SERVER, [&] { ++nRouted; });
    CMainReBar bar(m_hub, router, [this] { return m_pSelected->IsServerRunning(); });
    bar.resize(1024, 64);
    bar.show();
    ASSERT_TRUE(bar.ServiceIcon().isVisible());

    QTest::mouseClick(&bar.ServiceIcon(), Qt::LeftButton);
    auto* pBox = bar.findChild<QMessageBox*>();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->text().toStdString(), LoadString(IDS_STOP_FAILED));
    EXPECT_EQ(nRouted, 0);
    EXPECT_EQ(m_pControl->IsServerRunning(), 1);
    EXPECT_EQ(m_pDaemon->CountInLog("Service stopped"), 0);
    pBox->close();
}

TEST(MainReBar, DevicesIconFollowsTheHub)
{
    CDataHub hub;
    CCommandRouter router([](unsigned) { return true; });
    CMainReBar bar(hub, router, [] { return -1; });
    bar.resize(1024, 64);
    const struct {
        std::shared_ptr<HubDevices> pDevices;
        std::vector<std::string> arrIgnored;
        int nState;
    } kCases[] = {
        {Devices({{"a", true}, {"b", true}}), {}, 2},      // all active
        {Devices({{"a", true}, {"b", false}}), {"b"}, 1},  // the inactive one ignored
        {Devices({{"a", false}, {"b", false}}), {"b"}, 0}, // one inactive not ignored
        {Devices({}), {}, 2},
    };
    for (const auto& c : kCases) {
        hub.AdoptDatabase(c.pDevices, MakeHubPorts({}), MakeHubNodes({}));
        hub.SetIgnoredDevices(c.arrIgnored);
        bar.UpdateDevicesIcon();
        EXPECT_EQ(bar.DevicesState(), c.nState);
        EXPECT_EQ(bar.DevicesIcon().pixmap().toImage(), IconImage(kDevicesBitmap, c.nState));
    }

    // Clicks: the devices icon asks for the dialog; page buttons send their page.
    std::vector<unsigned> arrRouted;
    for (unsigned nCommand : {ID_DEVICES_ICON, ID_MONITOR, ID_VIEWS, ID_REPORTS, ID_ALERTS})
        router.Register(nCommand, [&arrRouted, nCommand] { arrRouted.push_back(nCommand); });
    bar.show();
    QTest::mouseClick(&bar.DevicesIcon(), Qt::LeftButton);
    CFlatToolBarCtrl& main = bar.MainBar();
    for (int i = 0; i < main.ButtonCount(); ++i)
        QTest::mouseClick(&main, Qt::LeftButton, {}, main.ButtonRect(i).center());
    EXPECT_EQ(arrRouted, (std::vector<unsigned> {ID_DEVICES_ICON, ID_MONITOR, ID_VIEWS, ID_REPORTS, ID_ALERTS}));
    // The page buttons are 64 pixels wide and fit the band.
    EXPECT_EQ(main.ButtonRect(1).width(), 64);
    EXPECT_LE(main.sizeHint().width(), main.width());

    // The menu band's buttons open the frame's menus.
    std::vector<unsigned> arrMenus;
    QObject::connect(&bar, &CMainReBar::menuDropDown, [&](unsigned nCommand, QRect) { arrMenus.push_back(nCommand); });
    CFlatToolBarCtrl& menu = bar.MenuBar();
    for (int i = 0; i < menu.ButtonCount(); ++i)
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.ButtonRect(i).center());
    EXPECT_EQ(arrMenus, (std::vector<unsigned> {ID_MENU_FILE, ID_MENU_OPTIONS, ID_MENU_TOOLS, ID_MENU_HELP}));
}

} // namespace
