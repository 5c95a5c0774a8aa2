// The summary page's arithmetic: the gauge's value text, needle and sector
// for a table of values.
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/GaugeMath.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(GaugeMath, MeanTextNeedleAndSector)
{
    // Two devices at 100 and 99.5 % read 99.750 %, in any locale.
    auto pDevices = std::make_shared<HubDevices>();
    for (const char* pszAvailability : {"100", "99.5"}) {
        auto pDevice = std::make_unique<CDbItem>();
        pDevice->m_strAvailability = pszAvailability;
        pDevice->m_bActive = 1;
        pDevices->m_map.SetAt(pszAvailability, std::move(pDevice));
    }
    CZandrelDoc doc;
    const double dMean = MakeHubDevices(CloneDbMap(pDevices->m_map), doc)->MeanAvailability();
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(GaugeText(dMean), "99.750 %");
    EXPECT_EQ(GaugeText(0), "0.000 %");
    std::setlocale(LC_NUMERIC, "C");

    // The availability gauge of a 1024-pixel page: box (774, 20)-(1004, 193).
    const GaugeRect dial = GaugeDial({774, 20, 1004, 193});
    EXPECT_EQ(dial, (GaugeRect {840, 84, 940, 186}));
    const int nCx = dial.CentreX(), nCy = dial.CentreY();
    const struct {
        double dPercent;
        GaugePoint tip;
        double dSpan; // degrees of the sector
    } kCases[] = {
        {0, {nCx - 40, nCy + 29}, 0},       // lower left, no sector
        {50, {nCx, nCy - 51}, 126},         // top
        {99.75, {nCx + 40, nCy + 30}, 252}, // slightly short of the lower right
        {100, {nCx + 40, nCy + 30}, 252},   // lower right
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dPercent);
        const GaugePoint tip = GaugeValuePoint(dial, c.dPercent);
        EXPECT_NEAR(tip.nX, c.tip.nX, 1);
        EXPECT_NEAR(tip.nY, c.tip.nY, 1);
        double dStart = 0, dSpan = 0;
        GaugeSector(dial, c.dPercent, dStart, dSpan);
        EXPECT_NEAR(dSpan, c.dSpan, 1.5);
        // The needle's base lies across it, 4 pixels each side of the centre.
        GaugePoint a, b;
        GaugeNeedleBase(dial, c.dPercent, a, b);
        EXPECT_NEAR(a.nX + b.nX, 2 * nCx, 1);
        EXPECT_NEAR(a.nY + b.nY, 2 * nCy, 1);
        const int nDot = (a.nX - b.nX) * (tip.nX - nCx) + (a.nY - b.nY) * (tip.nY - nCy);
        EXPECT_LE(std::abs(nDot), 8 * 60 / 4); // roughly at right angles
    }
    // 50 % splits the dial: as far left of the top as 100 % is right of it.
    EXPECT_LT(GaugeValuePoint(dial, 49).nX, nCx);
    EXPECT_GT(GaugeValuePoint(dial, 51).nX, nCx);
}

} // namespace
