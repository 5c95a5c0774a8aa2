// Labels: unit
// Disc motions, the window mapping and the moves that drag the map.
#include "viewer/views/controls/DiscGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kTolerance = 1e-12;

void ExpectPoint(DiscPoint actual, double re, double im)
{
    EXPECT_NEAR(actual.real(), re, kTolerance);
    EXPECT_NEAR(actual.imag(), im, kTolerance);
}

// A 408 x 408 control: the map is 400 x 400, halves 200.
const DiscWindow kWindow = DiscWindow::FromMapSize(400, 400);

} // namespace

TEST(DiscGeometry, WindowMappingBothWays)
{
    EXPECT_EQ(kWindow.PixelX(0.5), 300);
    EXPECT_EQ(kWindow.PixelY(0.5), 200);
    ExpectPoint(kWindow.ScreenToDisc(300, 200), 0.5, 0);
    // Beyond |z|^2 = 0.95 the point is pulled in to 0.97, same direction.
    ExpectPoint(kWindow.ScreenToDisc(395, 200), 0.97, 0);
    ExpectPoint(kWindow.ScreenToDisc(400, 400), 0.97 / std::sqrt(2.0), 0.97 / std::sqrt(2.0));
    // 0.97 itself (|z|^2 0.9409) is inside the limit and stays.
    ExpectPoint(kWindow.ScreenToDisc(394, 200), 0.97, 0);
}

TEST(DiscGeometry, DistanceAndMotions)
{
    EXPECT_NEAR(DiscDistance(0.0, 0.5), std::log(3.0), kTolerance);
    EXPECT_NEAR(DiscDistance(0.3, 0.3), 0.0, kTolerance);
    const CHyperMoebius move(DiscPoint(0.2, -0.1), DiscPoint(0.0, 3.0)); // theta normalised to i
    ExpectPoint(move.Theta(), 0, 1);
    const DiscPoint z(0.4, 0.25);
    const DiscPoint back = move.Inverse()(move(z));
    ExpectPoint(back, z.real(), z.imag());
    const CHyperMoebius other(DiscPoint(-0.3, 0.2), DiscPoint(1.0, 1.0));
    const DiscPoint composed = move.After(other)(z);
    const DiscPoint stepwise = move(other(z));
    ExpectPoint(composed, stepwise.real(), stepwise.imag());
}

TEST(DiscGeometry, DragsMoveTheRootAsWorkedOut)
{
    // The first drag from the identity is the pure translation {-2/7, 1}.
    CHyperMoebius motion;
    const CHyperMoebius first = GetMove(motion, kWindow.ScreenToDisc(300, 200), kWindow.ScreenToDisc(250, 200));
    ExpectPoint(first.A(), -2.0 / 7.0, 0);
    ExpectPoint(first.Theta(), 1, 0);
    motion = ApplyMove(motion, kWindow.ScreenToDisc(300, 200), kWindow.ScreenToDisc(250, 200));
    motion = ApplyMove(motion, kWindow.ScreenToDisc(250, 250), kWindow.ScreenToDisc(200, 300));
    const DiscPoint root = motion(0.0);
    EXPECT_EQ(kWindow.PixelX(root), 117);
    EXPECT_EQ(kWindow.PixelY(root), 243);
    // A move onto itself leaves the point in place; from the identity it
    // is the identity.
    const DiscPoint p(0.1, 0.6);
    ExpectPoint(GetMove(motion, p, p)(p), p.real(), p.imag());
    const CHyperMoebius still = GetMove(CHyperMoebius(), p, p);
    ExpectPoint(still.A(), 0, 0);
    ExpectPoint(still.Theta(), 1, 0);
}

TEST(DiscGeometry, NothingNonFiniteBecomesAPixel)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(PixelOf(dNaN), 0);
    EXPECT_EQ(PixelOf(dInf), 0);
    EXPECT_EQ(PixelOf(1e300), 16777216);
    EXPECT_EQ(PixelOf(-1e300), -16777216);
    EXPECT_EQ(PixelOf(-3.7), -3);
    // Points stay inside the disc; a non-finite one becomes the centre.
    EXPECT_LE(std::abs(ClampToDisc(DiscPoint(1.0, 1.0))), kDiscLimit);
    ExpectPoint(ClampToDisc(DiscPoint(dNaN, 0)), 0, 0);
    ExpectPoint(ClampToDisc(DiscPoint(0.5, 0)), 0.5, 0);
}

// Points are clamped exactly as by their modulus, also at moduli within a
// few rounding steps of the limit, where the quick test of the squared
// modulus must leave the decision to the modulus itself.
TEST(DiscGeometry, ClampingNearTheRimFollowsTheModulus)
{
    for (const double dModulus :
         {0.5, 1 - 1e-9, 1 - 4.1e-12, 1 - 2e-12, 1 - 1.2e-12, kDiscLimit, 1 - 0.9e-12, 1.0, 3.0}) {
        for (int nStep = 0; nStep < 4000; ++nStep) {
            const double dAngle = nStep * 0.0015707963267948966;
            for (const double dNudge : {-1.0, 0.0, 1.0}) {
                const double r = std::nextafter(dModulus, dModulus + dNudge);
                const DiscPoint z(r * std::cos(dAngle), r * std::sin(dAngle));
                const double dExact = std::abs(z);
                const DiscPoint expected = dExact > kDiscLimit ? z * (kDiscLimit / dExact) : z;
                const DiscPoint clamped = ClampToDisc(z);
                ASSERT_EQ(clamped.real(), expected.real()) << r << " at " << dAngle;
                ASSERT_EQ(clamped.imag(), expected.imag()) << r << " at " << dAngle;
            }
        }
    }
}

TEST(DiscGeometry, NodeExtentOfCoincidingPointsIsTooSmall)
{
    // All extent points on one spot: the formula divides by 0.
    EXPECT_FALSE(NodeExtent(0.9, 0.9, 0.9, 0.9, kWindow).has_value());
    // The worked root: back and ahead at -/+0.34i, side at -0.34.
    const double a = 0.609983901727 / (1 + std::sqrt(1 - 0.609983901727 * 0.609983901727));
    const auto room = NodeExtent(0.0, DiscPoint(0, -a), DiscPoint(0, a), DiscPoint(-a, 0), kWindow);
    ASSERT_TRUE(room.has_value());
    EXPECT_EQ(room->rx, 68);
    EXPECT_EQ(room->ry, 68);
    // A window too small for input.
    EXPECT_FALSE(DiscWindow::FromMapSize(1, 400).Usable());
    EXPECT_TRUE(DiscWindow::FromMapSize(2, 2).Usable());
}
