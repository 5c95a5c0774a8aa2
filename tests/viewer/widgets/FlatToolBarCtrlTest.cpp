// The flat toolbar: hot button, hand cursor and underline under the mouse,
// hot colour, bold selected text, and the beads of a spacer.
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/widgets/FlatToolBarCtrl.h"
#include "viewer/utils/LookKit.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(FlatToolBarCtrl, HotSelectedAndSpacers)
{
    CFlatToolBarCtrl bar(CFlatToolBarCtrl::Style::List);
    bar.m_crText = QColor(83, 83, 83);
    bar.m_bHotText = true;
    bar.m_bHotUnderline = true;
    bar.m_bBoldSelected = true;
    bar.AddButtons({{0, -2, {}, false, true}, {7, -2, "Seven", true, true}, {8, -2, "Eight", true, true}});
    bar.resize(300, 64);
    bar.show();

    // Under the mouse: hot, the hand; over the spacer or outside: the arrow.
    QTest::mouseMove(&bar, bar.ButtonRect(1).center());
    EXPECT_EQ(bar.HotButton(), 1);
    EXPECT_EQ(bar.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&bar, bar.ButtonRect(0).center());
    EXPECT_EQ(bar.HotButton(), -1);
    EXPECT_EQ(bar.cursor().shape(), Qt::ArrowCursor);

    // Fonts and colours by state: Tahoma at 96 / 7 pixels.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    const QRect rc(0, 0, 60, 30);
    const QFont plain = bar.DrawButton(painter, rc, 0, 7, bar.m_crText);
    EXPECT_EQ(plain.pixelSize(), 13);
    EXPECT_FALSE(plain.underline() || plain.bold());
    EXPECT_TRUE(bar.DrawButton(painter, rc, CFlatToolBarCtrl::kHot, 7, bar.m_crText).underline());
    EXPECT_TRUE(bar.DrawButton(painter, rc, CFlatToolBarCtrl::kSelected, 7, bar.m_crText).bold());
    EXPECT_EQ(bar.TextColour(CFlatToolBarCtrl::kHot), QColor(0, 66, 26));
    EXPECT_EQ(bar.TextColour(CFlatToolBarCtrl::kHot | CFlatToolBarCtrl::kSelected), QColor(83, 83, 83));
    EXPECT_EQ(bar.TextColour(0), QColor(83, 83, 83));
    bar.m_bHotUnderline = false;
    EXPECT_FALSE(bar.DrawButton(painter, rc, CFlatToolBarCtrl::kHot, 7, bar.m_crText).underline());
    painter.end();

    // The spacer's beads: 7 pixels apart from y 18, two pixels in, while
    // they start within the button.
    const QRect rcSpacer = bar.ButtonRect(0);
    const QImage shot = GrabImage(bar);
    int nBeads = 0;
    for (int y = 18; y <= rcSpacer.bottom(); y += 7, ++nBeads) {
        EXPECT_EQ(shot.pixel(rcSpacer.left() + 2, y), look::kGreenBead[0][0]) << y;
        EXPECT_EQ(shot.pixel(rcSpacer.left() + 5, y + 3), look::kGreenBead[3][3]) << y;
    }
    EXPECT_EQ(nBeads, (rcSpacer.bottom() - 18) / 7 + 1);
    EXPECT_GE(nBeads, 1);
    EXPECT_NE(shot.pixel(rcSpacer.left() + 2, 18 + 7 * nBeads), look::kGreenBead[0][0]);

    // A click sends the command; a press on a spacer sends nothing.
    std::vector<unsigned> arrSent;
    QObject::connect(&bar, &CFlatToolBarCtrl::commandSent, [&](unsigned n) { arrSent.push_back(n); });
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.ButtonRect(0).center());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.ButtonRect(2).center());
    EXPECT_EQ(arrSent, std::vector<unsigned> {8});
}

} // namespace
