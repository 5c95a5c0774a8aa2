// The views' status strip: its right-hand group placed from the right edge
// at any width; in a network view its link opens and closes the legend at
// the main window's corner, which follows that corner; in a performance
// view it switches the values of the view's eight charts, off again after
// every show.
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/views/ViewStatusPanel.h"
#include "viewer/views/controls/BarChartCtrl.h"
#include "tests/support/WaitLimit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A main window with a page that holds the strip along its bottom.
struct ViewWindow {
    ViewWindow()
    {
        window.resize(800, 600);
        page.setGeometry(0, 0, 800, 600);
        strip.move(0, 560);
        strip.resize(800, 35);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitLimitMs));
    }
    void Click() { QTest::mouseClick(&strip.m_ctlViewLegend, Qt::LeftButton); }

    QWidget window;
    QWidget page {&window};
    CViewStatusPanel strip {&page};
};

TEST(ViewStatusPanel, RightAlignedAtTwoWidths)
{
    ViewWindow view;
    view.strip.m_stcHint.setText("Loading...");
    view.strip.m_stcCount.setText("42");
    const int Wl = view.strip.m_ctlViewLegend.width();
    const int Wc = view.strip.m_stcCount.width();
    const int Wt = view.strip.m_stcItems.width();
    EXPECT_GE(Wt, view.strip.m_stcItems.sizeHint().width()); // "View items:" is never cut
    for (int W : {800, 520}) {
        view.strip.resize(W, 35);
        EXPECT_EQ(view.strip.m_ctlViewLegend.geometry(), QRect(W - Wl, 0, Wl, 16)) << W;
        EXPECT_EQ(view.strip.m_sepRight.geometry(), QRect(W - Wl - 10, 0, 2, 16)) << W;
        EXPECT_EQ(view.strip.m_stcCount.geometry(), QRect(W - Wl - Wc - 10, 1, Wc, 16)) << W;
        EXPECT_EQ(view.strip.m_stcItems.geometry(), QRect(W - Wl - Wc - Wt - 10, 1, Wt, 16)) << W;
        EXPECT_EQ(view.strip.m_sepLeft.geometry(), QRect(W - Wl - Wc - Wt - 20, 0, 2, 16)) << W;
        EXPECT_EQ(view.strip.m_stcHint.geometry(), QRect(0, 0, W - Wl - Wc - Wt - 20, 16)) << W;
    }
    // An empty count leaves its place blank; the group does not move.
    view.strip.m_stcCount.clear();
    view.strip.resize(520, 35);
    EXPECT_EQ(view.strip.m_stcItems.x(), 520 - Wl - Wc - Wt - 10);
    EXPECT_EQ(PixelAt(view.strip, QPoint(view.strip.m_stcItems.x() - 4, 30)), QColor(236, 233, 216));
    KeepShot(view.strip, "view-status-strip");
}

TEST(ViewStatusPanel, CountShowsEveryDigitBesideItsLabel)
{
    // A 30-pixel box showed "View items:1234" for 12,345 items: the count
    // widens for a number that needs it, the group still placed from the
    // right edge, the label whole beside it.
    ViewWindow view;
    const int Wl = view.strip.m_ctlViewLegend.width();
    const int Wt = view.strip.m_stcItems.width();
    for (const QString strCount : {"42", "12345", "1234567"}) {
        view.strip.SetCount(strCount);
        const QLabel& count = view.strip.m_stcCount;
        EXPECT_EQ(count.text(), strCount);
        EXPECT_GE(count.contentsRect().width(), count.fontMetrics().horizontalAdvance(strCount))
            << strCount.toStdString();
        const int Wc = count.width();
        EXPECT_EQ(count.geometry(), QRect(800 - Wl - Wc - 10, 1, Wc, 16)) << strCount.toStdString();
        EXPECT_EQ(view.strip.m_stcItems.geometry(), QRect(800 - Wl - Wc - Wt - 10, 1, Wt, 16))
            << strCount.toStdString();
    }
}

TEST(ViewStatusPanel, TheHintsLinesStayInsideTheStrip)
{
    // The strip as the network view places it at each width: as tall as
    // HeightFor says. The hint's lines, as its label breaks them at the
    // width it has, all lie inside the strip.
    ViewWindow view;
    view.strip.m_stcHint.setText("Hold and drag left mouse button to move map, double click for details...");
    view.strip.SetCount("12345");
    QLabel& hint = view.strip.m_stcHint;
    for (int W = 300; W <= 900; ++W) {
        const int H = view.strip.HeightFor(W);
        view.strip.resize(W, H);
        view.strip.LayOut();
        // A hint on one line keeps the strip's one row; one the label
        // breaks has the height its lines take.
        const int nNeeded = hint.heightForWidth(hint.width());
        if (nNeeded > hint.fontMetrics().lineSpacing() + 1) {
            EXPECT_LE(nNeeded, H) << W;
            EXPECT_LE(nNeeded, hint.height()) << W;
        }
        EXPECT_LE(hint.geometry().bottom(), H - 1) << W;
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST(ViewStatusPanel, NetworkViewLinkTogglesTheLegendAtTheCorner)
{
    ViewWindow view;
    CViewLegendDlg& legend = view.strip.Legend();
    EXPECT_FALSE(legend.isVisible());
    view.Click();
    ASSERT_TRUE(legend.isVisible());
    EXPECT_EQ(legend.parentWidget(), &view.window);
    // Picture plus 20 by picture plus 50, 10 pixels from the right and 40
    // from the bottom.
    const QSize picture = legend.m_ctlPicture.size();
    EXPECT_EQ(legend.geometry(),
              QRect(800 - 10 - picture.width() - 20, 600 - 40 - picture.height() - 50, picture.width() + 20,
                    picture.height() + 50));
    EXPECT_EQ(legend.m_ctlPicture.pos(), QPoint(10, 40));
    EXPECT_EQ(legend.m_ctlClose.geometry().right() + 1, picture.width() + 15);

    // The frame and its shadow.
    const QImage shot = GrabImage(legend);
    const int cx = legend.width();
    const int cy = legend.height();
    EXPECT_EQ(shot.pixelColor(0, 10), QColor(172, 168, 153));
    EXPECT_EQ(shot.pixelColor(cx - 3, 10), QColor(142, 142, 142));
    EXPECT_EQ(shot.pixelColor(cx - 2, 10), QColor(171, 171, 171));
    EXPECT_EQ(shot.pixelColor(cx - 1, 10), QColor(212, 212, 212));
    EXPECT_EQ(shot.pixelColor(40, cy - 1), QColor(212, 212, 212));
    EXPECT_EQ(shot.pixelColor(cx / 2, 25), QColor(172, 168, 153));
    KeepShot(legend, "view-legend");

    // It follows the corner, stays when the page goes, and the link or "X"
    // closes it.
    view.window.resize(1000, 700);
    EXPECT_EQ(legend.geometry().right() + 1, 990);
    EXPECT_EQ(legend.geometry().bottom() + 1, 660);
    view.page.hide();
    EXPECT_TRUE(legend.isVisible());
    view.page.show();
    view.Click();
    EXPECT_FALSE(legend.isVisible());
    view.Click();
    EXPECT_TRUE(legend.isVisible());
    QTest::mouseClick(&legend.m_ctlClose, Qt::LeftButton);
    EXPECT_FALSE(legend.isVisible());
}

TEST(ViewStatusPanel, PerformanceViewLinkFlipsTheEightCharts)
{
    ViewWindow view;
    std::vector<std::unique_ptr<CBarChartCtrl>> arrCharts;
    std::vector<CBarChartCtrl*> arrShown;
    for (int i = 0; i < 8; ++i) {
        arrCharts.push_back(std::make_unique<CBarChartCtrl>(&view.page));
        arrShown.push_back(arrCharts.back().get());
    }
    view.strip.SetValueCharts(arrShown);
    const auto AllShow = [&](bool bShown) {
        for (const auto& pChart : arrCharts)
            if (pChart->m_bShowValues != bShown)
                return false;
        return true;
    };
    view.Click();
    EXPECT_TRUE(AllShow(true));
    view.Click();
    EXPECT_TRUE(AllShow(false));
    view.Click();
    EXPECT_TRUE(AllShow(true));

    // Shown again with the values on: the first click turns them on (no
    // change), the second off.
    view.page.hide();
    view.page.show();
    EXPECT_FALSE(view.strip.m_bValuesShown);
    view.Click();
    EXPECT_TRUE(AllShow(true));
    view.Click();
    EXPECT_TRUE(AllShow(false));
    EXPECT_FALSE(view.strip.Legend().isVisible());
}

} // namespace
