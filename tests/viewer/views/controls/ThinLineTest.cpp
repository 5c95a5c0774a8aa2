#include "viewer/views/controls/ThinLine.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr QRgb kWhiteBack = 0xFFFFFFFF;
constexpr QRgb kInk = 0xFF006400;

std::vector<QPoint> InkedPixels(const QImage& image)
{
    std::vector<QPoint> arrPixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kInk)
                arrPixels.push_back({x, y});
    return arrPixels;
}

// True when every pixel of one lies within a pixel (either way) of one of
// the other.
bool Near(const std::vector<QPoint>& arrOne, const std::vector<QPoint>& arrOther)
{
    return std::all_of(arrOne.begin(), arrOne.end(), [&](QPoint p) {
        return std::any_of(arrOther.begin(), arrOther.end(),
                           [p](QPoint q) { return std::abs(p.x() - q.x()) <= 1 && std::abs(p.y() - q.y()) <= 1; });
    });
}

} // namespace

// The map's links once went through the painter: the walk draws the same
// lines, one pixel a step along the longer axis, both ends included.
TEST(ThinLine, DrawsThePaintersLineOnePixelAStep)
{
    const struct {
        QPoint a, b;
    } lines[] = {
        {{5, 5}, {5, 5}},   {{2, 10}, {60, 10}}, {{60, 10}, {2, 10}}, {{30, 1}, {30, 58}}, {{3, 3}, {50, 50}},
        {{50, 3}, {3, 50}}, {{4, 40}, {61, 21}}, {{61, 21}, {4, 40}}, {{10, 2}, {22, 61}}, {{40, 60}, {33, 1}},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(testing::Message() << line.a.x() << "," << line.a.y() << " to " << line.b.x() << ","
                                        << line.b.y());
        QImage painted(64, 64, QImage::Format_RGB32);
        painted.fill(kWhiteBack);
        {
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(QColor::fromRgb(kInk), 1, Qt::SolidLine, Qt::SquareCap));
            painter.drawLine(line.a, line.b);
        }
        QImage walked(64, 64, QImage::Format_RGB32);
        walked.fill(kWhiteBack);
        DrawThinLine(walked, line.a, line.b, kInk);

        const std::vector<QPoint> arrWalked = InkedPixels(walked);
        const int nSteps = std::max(std::abs(line.b.x() - line.a.x()), std::abs(line.b.y() - line.a.y()));
        EXPECT_EQ(arrWalked.size(), static_cast<size_t>(nSteps + 1));
        EXPECT_EQ(walked.pixel(line.a), kInk);
        EXPECT_EQ(walked.pixel(line.b), kInk);
        const std::vector<QPoint> arrPainted = InkedPixels(painted);
        EXPECT_TRUE(Near(arrWalked, arrPainted));
        EXPECT_TRUE(Near(arrPainted, arrWalked));
    }
}

// A line that leaves the image keeps the pixels it has inside it and
// writes nothing outside (the image's memory is what a stray write hits).
TEST(ThinLine, SkipsPixelsOutsideTheImage)
{
    QImage big(100, 100, QImage::Format_RGB32);
    big.fill(kWhiteBack);
    DrawThinLine(big, {-10, 20}, {110, 70}, kInk);
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(kWhiteBack);
    DrawThinLine(image, {-30, 0}, {90, 50}, kInk); // the same line, 20 pixels up and left
    EXPECT_EQ(image, big.copy(20, 20, 80, 60));
    EXPECT_FALSE(InkedPixels(image).empty());
}
