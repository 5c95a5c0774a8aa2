#pragma once
// Where the main window opens: the rules over plain rectangles, so that
// they are tested without a screen.
#include <QList>
#include <QRect>
#include <QSize>

namespace frame_place {

// The share of a screen's available area a new window takes, in percent.
constexpr int kOpeningPercent = 80;

// A window that opens on a screen with the available area rcAvailable: the
// larger of minimum and kOpeningPercent of the area, no larger than the
// area, centred on it.
QRect OpeningRect(const QRect& rcAvailable, const QSize& minimum);

// Whether a window kept at rcKept still lies mostly on one of the screens'
// available areas (three quarters of it at least on one), so that it may
// come back there.
bool FitsAScreen(const QRect& rcKept, const QList<QRect>& arrAvailable);

} // namespace frame_place
