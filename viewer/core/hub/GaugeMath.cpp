/*
 * Turns a percentage into the geometry of a dial gauge: the dial's rectangle, the needle's tip and
 * base, and the pie sector. GaugeDial gives the rectangle the other functions take, and the sector
 * starts at the point GaugeValuePoint gives for the needle's tip, so the two meet.
 */
#include "viewer/core/hub/GaugeMath.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double kTwoPiPercent = 0.06283185307; // 2 * pi / 100
constexpr double kPi = 3.14159265358979323846;

// The angle of a point of the dial's ellipse, as the ellipse's parameter.
double DegreesOf(const GaugeRect& dial, GaugePoint point)
{
    const double dHalfWidth = (dial.nRight - dial.nLeft) / 2;
    const double dHalfHeight = (dial.nBottom - dial.nTop) / 2;
    // Dividing by the half axes maps the ellipse to a unit circle; dY is flipped because y grows
    // downwards on screen.
    const double dX = (point.nX - dial.CentreX()) / dHalfWidth;
    const double dY = (dial.CentreY() - point.nY) / dHalfHeight;
    return std::atan2(dY, dX) * 180 / kPi;
}

} // namespace

double GaugeEase(double dPercent)
{
    return 50 + (dPercent - 50) * 0.7;
}

GaugeRect GaugeDial(const GaugeRect& box)
{
    // The dial's own centre comes out at (nX + 1, nY + 29), below the box's.
    const int nX = box.CentreX();
    const int nY = box.CentreY();
    return {nX - 49, nY - 22, nX + 51, nY + 80};
}

GaugePoint GaugeValuePoint(const GaugeRect& dial, double dPercent)
{
    const double dAngle = (100 - GaugeEase(dPercent)) * kTwoPiPercent;
    const int nHalfWidth = (dial.nRight - dial.nLeft) / 2;
    const int nHalfHeight = (dial.nBottom - dial.nTop) / 2;
    return {static_cast<int>(dial.CentreX() + std::sin(dAngle) * nHalfWidth),
            static_cast<int>(dial.CentreY() + std::cos(dAngle) * nHalfHeight)};
}

void GaugeNeedleBase(const GaugeRect& dial, double dPercent, GaugePoint& first, GaugePoint& second)
{
    // This offset is at right angles to the needle: at 50 % the needle points up and dX is -4.
    const double dAngle = GaugeEase(dPercent) * kTwoPiPercent;
    const double dX = 4 * std::cos(dAngle);
    const double dY = 4 * std::sin(dAngle);
    first = {static_cast<int>(dial.CentreX() + dX), static_cast<int>(dial.CentreY() + dY)};
    second = {static_cast<int>(dial.CentreX() - dX), static_cast<int>(dial.CentreY() - dY)};
}

GaugePoint GaugeSectorEnd(const GaugeRect& dial)
{
    return {dial.nLeft, dial.nBottom - 14};
}

void GaugeSector(const GaugeRect& dial, double dPercent, double& dStartDegrees, double& dSpanDegrees)
{
    dStartDegrees = DegreesOf(dial, GaugeValuePoint(dial, dPercent));
    const double dEnd = DegreesOf(dial, GaugeSectorEnd(dial));
    // Adding 720 keeps fmod's argument positive: at 50 %, a start of 90 and an end near -144 give
    // 486, so a span of 126.
    dSpanDegrees = std::fmod(dEnd - dStartDegrees + 720, 360);
    // The value's point and the end are one point at 0 %: no sector, not a
    // whole ellipse.
    if (dSpanDegrees > 359)
        dSpanDegrees = 0;
}

std::string GaugeText(double dPercent)
{
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, dPercent, std::chars_format::fixed, 3);
    return std::string(buf, result.ptr) + " %";
}
