// The legend picture shows what the map draws: the map's pictures in the
// three state columns (green, red, grey) and a line in each link colour,
// in the colours the map gives links of each speed.
#include "viewer/views/LegendPicture.h"
#include "viewer/views/controls/LinkColours.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(LegendPicture, StateColumnsAndLinkColours)
{
    const QImage picture = PaintLegendPicture().toImage();
    ASSERT_EQ(picture.size(), QSize(334, 110));
    const LegendLayout layout = LegendLayoutFor(picture.size());
    const int kColumn = layout.nStateColumn;
    const int kHeader = layout.nHeader;
    EXPECT_GE(334 - 3 * kColumn, 88); // room for "TenGiga Ethernet"
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 6; ++r) {
            // The average of the icon's coloured pixels.
            long nRed = 0, nGreen = 0, nBlue = 0, n = 0;
            for (int y = 0; y < 14; ++y)
                for (int x = 0; x < 14; ++x) {
                    const QColor colour = picture.pixelColor(c * kColumn + 4 + x, kHeader + r * layout.nStateRow + y);
                    if (colour.saturation() < 40 && c < 2)
                        continue; // white ground and dark outlines
                    if (colour == Qt::white)
                        continue;
                    nRed += colour.red(), nGreen += colour.green(), nBlue += colour.blue(), ++n;
                }
            ASSERT_GT(n, 10) << c << " " << r;
            SCOPED_TRACE(testing::Message() << "column " << c << " row " << r);
            if (c == 0)
                EXPECT_GT(nGreen, nRed + 20 * n);
            else if (c == 1)
                EXPECT_GT(nRed, nGreen + 20 * n);
            else
                EXPECT_LT(std::abs(nRed - nGreen), 12 * n);
        }
    }
    // One line per speed, fastest first, in the map's link colours.
    const char* kSpeeds[] = {"10000000000", "1000000000", "100000000", "10000000", "0"};
    for (int r = 0; r < 5; ++r) {
        const MapColour cr = SpeedColour(kSpeeds[r]);
        EXPECT_EQ(picture.pixelColor(3 * kColumn + 10, kHeader + r * layout.nLinkRow + layout.nLinkRow - 4),
                  QColor(int(cr >> 16), int((cr >> 8) & 0xFF), int(cr & 0xFF)))
            << r;
    }
    EXPECT_TRUE(LegendPictureText().contains("Giga Ethernet in purple"));
}

TEST(LinkColours, BySpeedDigits)
{
    struct Case {
        const char* pszSpeed;
        MapColour cr;
    };
    const Case cases[] = {
        {"100000000000", MapRgb(0, 100, 0)},  {"10000000000", MapRgb(0, 100, 0)},
        {"1000000000", MapRgb(153, 50, 204)}, {"100000000", MapRgb(255, 140, 0)},
        {"10000000", MapRgb(135, 206, 235)},  {"1000000", MapRgb(192, 192, 192)},
        {"", MapRgb(192, 192, 192)},          {"1000000000 (a note)", MapRgb(153, 50, 204)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeedColour(c.pszSpeed), c.cr) << c.pszSpeed;
}

} // namespace
