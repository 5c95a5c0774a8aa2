// Where the main window opens: its size and place on screens of the common
// sizes, and which kept places may come back.
#include "viewer/utils/FramePlacement.h"

#include <gtest/gtest.h>

namespace {

const QSize kMinimum(768, 576);

TEST(FramePlacement, OpensAtMostOfTheScreenNeverBelowItsMinimumNorBeyondTheScreen)
{
    const struct {
        QRect rcAvailable;
        QRect rcOpening; // worked out by hand
    } kCases[] = {
        {QRect(0, 0, 1920, 1080), QRect(192, 108, 1536, 864)},
        {QRect(0, 0, 1280, 800), QRect(128, 80, 1024, 640)},
        // 80 % would be under the minimum: the minimum, centred.
        {QRect(0, 0, 800, 600), QRect(16, 12, 768, 576)},
        {QRect(0, 0, 768, 576), QRect(0, 0, 768, 576)},
        // A screen smaller than the minimum: the whole screen.
        {QRect(0, 0, 640, 480), QRect(0, 0, 640, 480)},
        // A second screen right of the first, with a panel on top.
        {QRect(1920, 32, 1280, 768), QRect(2048, 109, 1024, 614)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.rcAvailable.x() << "," << c.rcAvailable.y() << " "
                                          << c.rcAvailable.width() << "x" << c.rcAvailable.height());
        const QRect rc = frame_place::OpeningRect(c.rcAvailable, kMinimum);
        EXPECT_EQ(rc, c.rcOpening);
        EXPECT_TRUE(c.rcAvailable.contains(rc));
    }
}

TEST(FramePlacement, AKeptPlaceComesBackOnlyWhereMostOfItLiesOnAScreen)
{
    const QList<QRect> arrScreens {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const struct {
        const char* pszCase;
        QRect rcKept;
        bool bFits;
    } kCases[] = {
        {"on the first screen", QRect(100, 100, 1000, 700), true},
        {"on the second screen", QRect(2000, 100, 1000, 700), true},
        {"a little over the edge", QRect(1000, 500, 1000, 600), true},
        {"half off every screen", QRect(1420, 100, 1000, 700), false},
        {"on a screen gone", QRect(3300, 100, 1000, 700), false},
        {"above every screen", QRect(100, -2000, 1000, 700), false},
        {"larger than any screen", QRect(0, 0, 3200, 1080), false},
        {"empty", QRect(100, 100, 0, 0), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        EXPECT_EQ(frame_place::FitsAScreen(c.rcKept, arrScreens), c.bFits);
    }
    EXPECT_FALSE(frame_place::FitsAScreen(QRect(100, 100, 1000, 700), {}));
}

} // namespace
