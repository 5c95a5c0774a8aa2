/*
 * Works out window rectangles from plain geometry: one function sizes and centres a new window,
 * the other decides whether a kept rectangle is still usable.
 */
#include "viewer/utils/FramePlacement.h"

namespace frame_place {

QRect OpeningRect(const QRect& rcAvailable, const QSize& minimum)
{
    const QSize share(rcAvailable.width() * kOpeningPercent / 100, rcAvailable.height() * kOpeningPercent / 100);
    // The bound comes last, so the screen wins over the minimum: 800 by 600 available with a
    // minimum of 1000 by 500 gives 800 by 500.
    const QSize size = share.expandedTo(minimum).boundedTo(rcAvailable.size());
    QRect rc(QPoint(0, 0), size);
    rc.moveCenter(rcAvailable.center());
    return rc;
}

bool FitsAScreen(const QRect& rcKept, const QList<QRect>& arrAvailable)
{
    if (rcKept.isEmpty())
        return false;
    const qint64 nArea = qint64(rcKept.width()) * rcKept.height();
    for (const QRect& rcScreen : arrAvailable) {
        const QRect rcOn = rcKept.intersected(rcScreen);
        // Cross-multiplied in 64 bits, so three quarters is tested without rounding or overflow.
        if (!rcOn.isEmpty() && 4 * qint64(rcOn.width()) * rcOn.height() >= 3 * nArea)
            return true;
    }
    return false;
}

} // namespace frame_place
