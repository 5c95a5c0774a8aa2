// The summary page offscreen: gauges from the hub's figures (value, needle
// and a repaint of the changed gauge only; no value with nothing to
// average), the panel's state line and its favourites, and a picture kept
// for people to look at.
#include "tests/viewer/support/AccessibleProbe.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/CommandRouter.h"
#include "viewer/SummaryWnd.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/GaugeMath.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<HubDevices> Devices(std::initializer_list<const char*> arrAvailability)
{
    CObMap<CDbItem> map;
    int n = 0;
    for (const char* psz : arrAvailability) {
        auto p = std::make_unique<CDbItem>();
        p->m_bActive = 1;
        p->m_strAvailability = psz;
        map.SetAt(std::to_string(n++), std::move(p));
    }
    return MakeHubDevices(std::move(map), CZandrelDoc());
}

std::shared_ptr<HubPorts> Ports(std::initializer_list<std::pair<const char*, const char*>> arrRates)
{
    CObMap<CDbItem> map;
    int n = 0;
    for (const auto& [pszRcv, pszXmt] : arrRates) {
        auto p = std::make_unique<CDbItem>();
        p->m_strRcvRate = pszRcv;
        p->m_strXmtRate = pszXmt;
        map.SetAt(std::to_string(n++), std::move(p));
    }
    return MakeHubPorts(std::move(map));
}

class CCountingSummary : public CSummaryWnd {
public:
    using CSummaryWnd::CSummaryWnd;
    std::vector<QRect> m_arrInvalidated;

protected:
    void InvalidateGauge(const QRect& rcDial) override
    {
        m_arrInvalidated.push_back(rcDial);
        CSummaryWnd::InvalidateGauge(rcDial);
    }
};

// The colour a third of the way from the dial's centre to the needle's tip.
QColor NeedleColour(QWidget& page, const QRect& rcDial, double dPercent)
{
    const GaugeRect dial {rcDial.left(), rcDial.top(), rcDial.right() + 1, rcDial.bottom() + 1};
    const GaugePoint tip = GaugeValuePoint(dial, dPercent);
    const QPoint centre(dial.CentreX(), dial.CentreY());
    return PixelAt(page, centre + (QPoint(tip.nX, tip.nY) - centre) / 3);
}

TEST(SummaryWnd, GaugesFollowTheHub)
{
    CDataHub hub;
    hub.AdoptDatabase(Devices({"100", "99.5"}), Ports({{"10", "30"}, {"50", "20"}}), MakeHubNodes({}));
    CCommandRouter router([](unsigned) { return true; });
    CCountingSummary page(
        hub, router, [] { return 1; }, [] { return std::string("Local"); });
    page.resize(1024, 720);
    page.show();
    EXPECT_DOUBLE_EQ(page.Availability(), 99.75);
    EXPECT_DOUBLE_EQ(page.Usage(), 40);
    EXPECT_TRUE(page.GaugeTimer().isActive());
    GrabImage(page); // paints, placing the dials
    KeepShot(page, "summary-page");
    const QRect rcAvailability = page.AvailabilityGauge();
    const QRect rcUsage = page.UsageGauge();
    EXPECT_EQ(rcAvailability, QRect(840, 84, 100, 102));

    // The needles in their colours, pointing where their values say.
    EXPECT_EQ(NeedleColour(page, rcAvailability, 99.75), QColor(0, 255, 60));
    EXPECT_EQ(NeedleColour(page, rcUsage, 40), QColor(0, 95, 255));

    // Only the usage changes: only its gauge is painted again.
    page.m_arrInvalidated.clear();
    hub.AdoptDatabase(Devices({"100", "99.5"}), Ports({{"0", "0"}}), MakeHubNodes({}));
    page.OnTimer();
    EXPECT_EQ(page.m_arrInvalidated, std::vector<QRect> {rcUsage});
    EXPECT_DOUBLE_EQ(page.Usage(), 0);
    GrabImage(page);
    EXPECT_EQ(NeedleColour(page, rcUsage, 0), QColor(0, 95, 255)); // lower left now

    // No devices: no value.
    page.m_arrInvalidated.clear();
    hub.EmptyDatabase();
    page.OnTimer();
    EXPECT_EQ(page.m_arrInvalidated, (std::vector<QRect> {rcAvailability, rcUsage}));
    EXPECT_FALSE(page.HasAvailability());
    EXPECT_FALSE(page.HasUsage());

    page.hide();
    EXPECT_FALSE(page.GaugeTimer().isActive());
    EXPECT_FALSE(page.Panel().StateTimer().isActive());
}

// A gauge with nothing to average shows no value (no needle, no text)
// rather than 0 %, which reads as an outage: before the first load, and for
// usage while no port is known.
TEST(SummaryWnd, NoValueBeforeTheFirstLoadNorWithoutItsRecords)
{
    CDataHub hub; // nothing loaded yet
    CCommandRouter router([](unsigned) { return true; });
    CSummaryWnd page(
        hub, router, [] { return 1; }, [] { return std::string("Local"); });
    page.resize(1024, 720);
    page.show();
    GrabImage(page); // paints, placing the dials
    const auto Value = [&](const char* pszGauge) {
        QAccessibleInterface* pGauge =
            FindAccessible(QAccessible::queryAccessibleInterface(&page), pszGauge, QAccessible::Indicator);
        return pGauge ? pGauge->text(QAccessible::Value).toStdString() : std::string("(no gauge)");
    };
    const QColor crAvailabilityNeedle(0, 255, 60);
    EXPECT_EQ(Value("Network Availability"), "");
    EXPECT_EQ(Value("Network Usage"), "");
    EXPECT_NE(NeedleColour(page, page.AvailabilityGauge(), 0), crAvailabilityNeedle);
    EXPECT_NE(NeedleColour(page, page.UsageGauge(), 0), QColor(0, 95, 255));

    // Two devices, one of them down for a while: (100 + 50) / 2; no ports.
    hub.AdoptDatabase(Devices({"100.000", "50.000"}), MakeHubPorts({}), MakeHubNodes({}));
    page.OnTimer();
    GrabImage(page);
    EXPECT_EQ(Value("Network Availability"), "75.000 %");
    EXPECT_EQ(NeedleColour(page, page.AvailabilityGauge(), 75), crAvailabilityNeedle);
    EXPECT_EQ(Value("Network Usage"), "");
}

TEST(SummaryWnd, PanelStateLineAndFavourites)
{
    CDataHub hub;
    auto pDoc = std::make_shared<CZandrelDoc>();
    pDoc->m_bScanPorts = pDoc->m_bScanMac = pDoc->m_bScanIp = pDoc->m_bScanNames = 1;
    hub.SetSettings(pDoc);
    int nState = 1;
    int nAsked = 0;
    std::string strTitle = LoadString(IDS_NOT_CONNECTED);
    std::vector<unsigned> arrRouted;
    CCommandRouter router([](unsigned) { return true; });
    for (unsigned nCommand : {ID_MONITOR, ID_VIEWS, ID_REPORTS, ID_ALERTS, ID_SETTINGS})
        router.Register(nCommand, [&arrRouted, nCommand] { arrRouted.push_back(nCommand); });
    CSummaryWnd page(
        hub, router,
        [&] {
            ++nAsked;
            return nState;
        },
        [&] { return strTitle; });
    page.resize(1024, 720);
    page.show();
    CSystemSummaryPanel& panel = page.Panel();
    EXPECT_EQ(panel.StateText().toStdString(), LoadString(IDS_NOT_CONNECTED));
    EXPECT_EQ(nAsked, 0); // not connected: the service is not asked
    EXPECT_TRUE(panel.StateTimer().isActive());

    strTitle = "Local";
    const struct {
        int nState;
        bool bNames;
        unsigned nText;
    } kCases[] = {
        {1, true, IDS_STATE_RUNNING_NORMALLY},
        {1, false, IDS_STATE_RUNNING_PARTIALLY},
        {0, true, IDS_STATE_STOPPED},
        {-1, true, IDS_STATE_RUNNING_NORMALLY}, // a state that cannot be read counts as running
    };
    for (const auto& c : kCases) {
        nState = c.nState;
        auto pChanged = std::make_shared<CZandrelDoc>(*pDoc);
        pChanged->m_bScanNames = c.bNames;
        hub.SetSettings(pChanged);
        panel.OnTimer();
        EXPECT_EQ(panel.StateText().toStdString(), LoadString(c.nText)) << c.nState << c.bNames;
    }

    CFlatToolBarCtrl& favourites = panel.Favourites();
    ASSERT_EQ(favourites.ButtonCount(), 5);
    EXPECT_EQ(favourites.ButtonAt(4).strText, "Zandrel Definitions");
    for (int i = 0; i < favourites.ButtonCount(); ++i) {
        EXPECT_EQ(favourites.ButtonRect(i).top(), i * favourites.ButtonRect(0).height()); // one per row
        QTest::mouseClick(&favourites, Qt::LeftButton, {}, favourites.ButtonRect(i).center());
    }
    EXPECT_EQ(arrRouted, (std::vector<unsigned> {ID_MONITOR, ID_VIEWS, ID_REPORTS, ID_ALERTS, ID_SETTINGS}));
    nState = 1;
    panel.OnTimer();
    KeepShot(page, "summary-panel");
}

} // namespace
