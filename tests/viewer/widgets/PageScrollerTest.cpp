// The page scroller: a page of controls at fixed places shown whole where
// there is room, scrolled where there is not, and the control that gets
// the keyboard focus brought into view.
#include "viewer/widgets/PageScroller.h"
#include "tests/support/WaitLimit.h"

#include <QAccessible>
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitLimitMs));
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

// A screen reader asks for a scroller's children one call at a time: the
// count, then each child. A scroll bar that hides between those calls (the
// page given room, or hidden with its area) must not leave a child asked
// for that is gone: it is told as none, or as what stands there now.
TEST(PageScroller, AScreenReaderAskingForAScrollBarThatHidMeetsNoStaleChild)
{
    FixedPage page;
    QWidget window;
    CPageScroller scroller(page.pPage, &window);
    window.resize(400, 300);
    scroller.setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitLimitMs));
    ASSERT_TRUE(scroller.verticalScrollBar()->isVisible());
    QAccessibleInterface* pScroller = QAccessible::queryAccessibleInterface(&scroller);
    ASSERT_NE(pScroller, nullptr);
    const int nChildren = pScroller->childCount();
    // The page's viewport and the scroll bar, each a child.
    ASSERT_GE(nChildren, 2);
    bool bScrollBar = false;
    for (int i = 0; i < nChildren; ++i) {
        QAccessibleInterface* pChild = pScroller->child(i);
        ASSERT_NE(pChild, nullptr) << i;
        bScrollBar |= pChild->role() == QAccessible::ScrollBar
            || (pChild->childCount() == 1 && pChild->child(0)->role() == QAccessible::ScrollBar);
    }
    EXPECT_TRUE(bScrollBar);

    // Room enough: the bar hides; the reader asks for what it counted.
    scroller.resize(400, 800);
    QApplication::processEvents();
    ASSERT_FALSE(scroller.verticalScrollBar()->isVisible());
    for (int i = 0; i <= nChildren; ++i) {
        QAccessibleInterface* pChild = pScroller->child(i);
        if (pChild) {
            EXPECT_TRUE(pChild->isValid()) << i;
            EXPECT_EQ(pChild->parent(), pScroller) << i;
        }
    }
    EXPECT_EQ(pScroller->child(pScroller->childCount()), nullptr);
}
