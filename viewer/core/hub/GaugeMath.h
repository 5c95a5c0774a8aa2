#pragma once
// The arithmetic of the summary page's dial gauges, apart from painting.
//
// A percentage v is pulled towards 50 by 30 % (e = 50 + (v - 50) * 0.7), so
// 0 % lies at the lower left of the dial, 50 % at the top and 100 % at the
// lower right; the sector grows clockwise from the lower left.
#include <string>

struct GaugeRect {
    int nLeft = 0;
    int nTop = 0;
    int nRight = 0;
    int nBottom = 0;

    int CentreX() const { return (nLeft + nRight) / 2; }
    int CentreY() const { return (nTop + nBottom) / 2; }
    bool operator==(const GaugeRect&) const = default;
};

struct GaugePoint {
    int nX = 0;
    int nY = 0;
    bool operator==(const GaugePoint&) const = default;
};

// The pulled value e.
double GaugeEase(double dPercent);
// The dial rectangle of a gauge box: 100 by 102 around the box's centre.
GaugeRect GaugeDial(const GaugeRect& box);
// The point of the dial's ellipse at the value's angle (the needle's tip and
// the sector's start).
GaugePoint GaugeValuePoint(const GaugeRect& dial, double dPercent);
// The needle's two base points, 4 pixels either side of the centre.
void GaugeNeedleBase(const GaugeRect& dial, double dPercent, GaugePoint& first, GaugePoint& second);
// The point where the sector ends: (left, bottom - 14).
GaugePoint GaugeSectorEnd(const GaugeRect& dial);
// The sector as a pie of the dial's ellipse: start and counter-clockwise
// span in degrees (0 at three o'clock, counter-clockwise on screen), from
// the value's point to the sector's end. 0 % gives an empty sector.
void GaugeSector(const GaugeRect& dial, double dPercent, double& dStartDegrees, double& dSpanDegrees);
// "99.750 %": three decimals, a blank and a percent sign, whatever the
// user's locale.
std::string GaugeText(double dPercent);
