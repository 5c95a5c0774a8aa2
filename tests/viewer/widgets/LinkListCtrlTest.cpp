// Link cells: where a point counts as on the link's text, and the cursor
// the mouse shows over it.
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/widgets/LinkListCtrl.h"
#include "tests/support/WaitLimit.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sends the move straight to the viewport, so the test does not depend on where the real pointer
// is. sendEvent returns after the event is handled, and the cursor can be read at once.
void MoveMouse(CLinkListCtrl& list, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(list.viewport()->mapToGlobal(point)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
}

TEST(LinkListCtrl, HitTestAndCursorFollowTheLinkTextInEveryAlignment)
{
    CLinkListCtrl list;
    list.resize(620, 200);
    const Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int c = 0; c < 3; ++c) {
        list.List().InsertColumn(c, "Column");
        list.List().SetColumnAlignment(c, kAlignments[c]);
    }
    list.List().InsertItem(0, "sw-17");
    list.List().SetItemText(0, 1, "sw-17");
    list.List().SetItemText(0, 2, "sw-17");
    list.List().InsertItem(1, "plain");
    for (int c = 0; c < 3; ++c) {
        // Three columns of 180 take 540 of the list's 620 pixels, so the cells of all three
        // alignments lie in view.
        list.setColumnWidth(c, 180);
        list.SetLink(0, c, "sw-17");
    }
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, kWaitLimitMs));

    // Link text is measured in the underlined font, so that the edges below are exact to the
    // pixel.
    QFont underlined = list.font();
    underlined.setUnderline(true);
    const int nText = QFontMetrics(underlined).horizontalAdvance("sw-17");
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const QRect cell = list.visualRect(list.List().index(0, c));
        const int y = cell.center().y();
        // The text keeps 6 pixels from the cell's edges. QRect::right() is the last pixel inside,
        // hence the + 1. In a cell from 0, 180 wide, a text of 40 starts at 6, at 6 + (168 - 40) /
        // 2 = 70, or at 179 + 1 - 6 - 40 = 134.
        const int nTextLeft = c == 0 ? cell.left() + 6
            : c == 2                 ? cell.right() + 1 - 6 - nText
                                     : cell.left() + 6 + (cell.width() - 12 - nText) / 2;
        // The text covers nTextLeft up to, but not including, nTextLeft + nText. The blank point
        // lies at the left except in the left-aligned column, where the text is.
        const struct {
            const char* pszWhere;
            int x;
            bool bOnText;
        } kPoints[] = {
            {"on the text", nTextLeft + nText / 2, true},
            {"first pixel of the text", nTextLeft, true},
            {"just before the text", nTextLeft - 1, false},
            {"just after the text", nTextLeft + nText, false},
            {"left margin", cell.left() + 3, false},
            {"right margin", cell.right() - 3, false},
            {"blank part", c == 0 ? cell.right() - 20 : cell.left() + 20, false},
        };
        for (const auto& p : kPoints) {
            SCOPED_TRACE(p.pszWhere);
            EXPECT_EQ(list.HitTestLink(QPoint(p.x, y), 0, c), p.bOnText);
            MoveMouse(list, QPoint(p.x, y));
            EXPECT_EQ(list.viewport()->cursor().shape(), p.bOnText ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }

    // A plain cell is never a link; after RemoveAllLinks no cell is.
    const QRect plain = list.visualRect(list.List().index(1, 0));
    // This point is 10 pixels in, past the margin of 6, so it tests the text of an unlinked cell
    // and not its blank part.
    MoveMouse(list, QPoint(plain.left() + 10, plain.center().y()));
    EXPECT_EQ(list.viewport()->cursor().shape(), Qt::ArrowCursor);
    KeepShot(list, "link-list");
    list.RemoveAllLinks();
    EXPECT_FALSE(list.IsLink(0, 0));

    // The second argument false stands for descending.
    list.SetSortArrow(2, false);
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

} // namespace
