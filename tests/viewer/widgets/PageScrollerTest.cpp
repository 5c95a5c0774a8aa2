// The page scroller: a page of controls at fixed places shown whole where
// there is room, scrolled where there is not, and the control that gets
// the keyboard focus brought into view.
#include "viewer/widgets/PageScroller.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A page 20 pixels in from its left and top, its lowest control at
// (20, 700), 120 by 25: it needs 160 by 745.
struct FixedPage {
    FixedPage()
    {
        pPage->setAccessibleName("Local Settings");
        pTop->setGeometry(20, 20, 120, 25);
        pBottom->setGeometry(20, 700, 120, 25);
    }
    QWidget* pPage = new QWidget;
    QPushButton* pTop = new QPushButton("Top", pPage);
    QLineEdit* pBottom = new QLineEdit(pPage);
};

TEST(PageScroller, ShowsAFixedPageWholeWhereThereIsRoomAndScrollsItElse)
{
    FixedPage page;
    QWidget window;
    CPageScroller scroller(page.pPage, &window);
    EXPECT_EQ(scroller.PageSize(), QSize(160, 745));
    EXPECT_EQ(scroller.accessibleName(), "Local Settings");
    window.resize(400, 800);
    scroller.setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Room enough: no scroll bar, the page fills the room at its place.
    EXPECT_FALSE(scroller.verticalScrollBar()->isVisible());
    EXPECT_EQ(page.pPage->geometry(), QRect(0, 0, 400, 800));

    // Less room: the page keeps its size and scrolls the rest into reach.
    scroller.resize(400, 300);
    QApplication::processEvents();
    EXPECT_TRUE(scroller.verticalScrollBar()->isVisible());
    EXPECT_GE(page.pPage->height(), 745);
    EXPECT_EQ(scroller.verticalScrollBar()->value(), 0);

    // The focus on the lowest control scrolls it into view.
    page.pBottom->setFocus();
    QApplication::processEvents();
    const QRect rcShown(page.pBottom->mapTo(scroller.viewport(), QPoint(0, 0)), page.pBottom->size());
    EXPECT_TRUE(scroller.viewport()->rect().contains(rcShown));
    EXPECT_GT(scroller.verticalScrollBar()->value(), 0);
}

TEST(PageScroller, APageWithALayoutNeedsItsLayoutsMinimum)
{
    auto* pPage = new QWidget;
    auto* pLayout = new QVBoxLayout(pPage);
    auto* pButton = new QPushButton("Wide", pPage);
    pButton->setMinimumSize(500, 400);
    pLayout->addWidget(pButton);
    CPageScroller scroller(pPage);
    const QMargins margins = pLayout->contentsMargins();
    EXPECT_EQ(scroller.PageSize(),
              QSize(500 + margins.left() + margins.right(), 400 + margins.top() + margins.bottom()));
    // A layout around the scroller gives it the page whole.
    EXPECT_GE(scroller.sizeHint().width(), 500);
    EXPECT_GE(scroller.sizeHint().height(), 400);
}

} // namespace
