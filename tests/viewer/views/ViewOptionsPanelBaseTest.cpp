// The shared frame of the views' options panels on a page: every show
// collapses it, the expand icon grows it to the page's height less 100 and
// back; the tabs take hover lines only while not selected; typing drops the
// list with the text and caret kept, the list standing on the first entry
// the text begins, an empty text closes it, and Enter or a picked entry is
// chosen once; list tooltips are plain text.
#include "viewer/views/ViewOptionsPanelBase.h"
#include "tests/support/WaitLimit.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct PanelOnPage {
    PanelOnPage()
    {
        page.resize(800, 600);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitLimitMs));
        Feed({"edge-sw", "edge-sw.corp.lan", "lab-sw"});
    }
    // Gives the combo a find list (sorted) through its feed, as the panels
    // get theirs, and waits until the combo holds it.
    void Feed(std::vector<std::string> arrTexts)
    {
        const int nRows = static_cast<int>(arrTexts.size());
        panel.m_findFeed.SetTexts(std::make_shared<const FindTextList>(arrTexts));
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel.m_findFeed.IsCurrent(); }, kWaitLimitMs));
        EXPECT_EQ(panel.m_cboFind.count(), nRows);
    }
    QLineEdit& Edit() { return *panel.m_cboFind.lineEdit(); }
    bool Dropped() { return panel.m_cboFind.view()->isVisible(); }

    QWidget page;
    CViewOptionsPanelBase panel {{101, "Find"}, {102, "Trace"}, &page};
};

TEST(ViewOptionsPanelBase, ShowCollapsesAndExpandFollowsThePage)
{
    PanelOnPage f;
    QSignalSpy toggled(&f.panel, &CViewOptionsPanelBase::expandToggled);
    f.panel.hide();
    f.panel.show();
    EXPECT_EQ(f.panel.geometry(), QRect(30, 75, 160, 90));
    f.panel.m_wndExpand.Press();
    EXPECT_TRUE(f.panel.m_bExpanded);
    EXPECT_EQ(f.panel.geometry(), QRect(30, 75, 160, 500));
    EXPECT_EQ(f.panel.m_wndExpand.accessibleName(), "Collapse View Options");
    f.panel.hide();
    f.panel.show();
    EXPECT_FALSE(f.panel.m_bExpanded);
    EXPECT_EQ(f.panel.geometry(), QRect(30, 75, 160, 90));
    ASSERT_GE(toggled.count(), 3);
    EXPECT_EQ(toggled.at(1).at(0).toBool(), true);
    EXPECT_EQ(toggled.last().at(0).toBool(), false);
    EXPECT_EQ(f.panel.m_wndCaption.pos(), QPoint(30, 70));
    EXPECT_EQ(f.panel.m_wndExpand.pos(), QPoint(10, 70));
    EXPECT_EQ(f.panel.m_cboFind.geometry(), QRect(0, 30, 160, 20));
}

TEST(ViewOptionsPanelBase, TabsHoverOnlyWhenNotSelected)
{
    PanelOnPage f;
    QSignalSpy clicked(&f.panel, &CViewOptionsPanelBase::tabClicked);
    EXPECT_EQ(f.panel.m_nSelectedTab, 101);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&f.panel.m_wndLeftTab, &enter);
    EXPECT_EQ(f.panel.m_nHoverTab, 0);
    QCoreApplication::sendEvent(&f.panel.m_wndRightTab, &enter);
    EXPECT_EQ(f.panel.m_nHoverTab, 102);
    QCoreApplication::sendEvent(&f.panel.m_wndRightTab, &leave);
    EXPECT_EQ(f.panel.m_nHoverTab, 0);
    QTest::mouseClick(&f.panel.m_wndRightTab, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 102);
    f.panel.SelectTab(102);
    EXPECT_EQ(f.panel.m_wndRightTab.y(), 11);
    EXPECT_EQ(f.panel.m_wndLeftTab.y(), 13);
    QAccessibleInterface* pTab = QAccessible::queryAccessibleInterface(&f.panel.m_wndLeftTab);
    ASSERT_NE(pTab, nullptr);
    EXPECT_EQ(pTab->role(), QAccessible::PageTab);
    EXPECT_EQ(pTab->text(QAccessible::Name), "Find");
}

TEST(ViewOptionsPanelBase, TabsTakeTheGivenWidth)
{
    // The right tab overlaps the left by two pixels; the labels stand one
    // pixel in and three narrower than their tab.
    for (const int nWidth : {CViewOptionsPanelBase::kTabWidth, 70}) {
        SCOPED_TRACE(nWidth);
        CViewOptionsPanelBase panel {{101, "Set device"}, {102, "Top 10"}, nullptr, nWidth};
        EXPECT_EQ(panel.TabRect(101), QRect(QPoint(0, 8), QPoint(nWidth - 1, 27)));
        EXPECT_EQ(panel.TabRect(102), QRect(QPoint(nWidth - 2, 8), QPoint(2 * nWidth - 1, 27)));
        EXPECT_EQ(panel.TabStripRect(), QRect(QPoint(0, 8), QPoint(2 * nWidth - 1, 27)));
        EXPECT_EQ(panel.m_wndLeftTab.geometry(), QRect(1, 11, nWidth - 3, 15));
        EXPECT_EQ(panel.m_wndRightTab.geometry(), QRect(nWidth + 1, 13, nWidth - 3, 15));
    }
}

TEST(ViewOptionsPanelBase, TypingDropsTheListAndKeepsTheText)
{
    PanelOnPage f;
    f.panel.m_cboFind.setFocus();
    QTest::keyClicks(&f.panel.m_cboFind, "ed");
    EXPECT_TRUE(f.Dropped());
    EXPECT_EQ(f.Edit().text(), "ed");
    EXPECT_EQ(f.Edit().cursorPosition(), 2);
    EXPECT_FALSE(f.Edit().hasSelectedText());
    // Typing on while the list is down goes into the box.
    QTest::keyClicks(f.panel.m_cboFind.view(), "g");
    EXPECT_EQ(f.Edit().text(), "edg");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f.panel.m_cboFind.view(), Qt::Key_Backspace);
    EXPECT_EQ(f.Edit().text(), "");
    EXPECT_FALSE(f.Dropped());
}

TEST(ViewOptionsPanelBase, EnterAndAPickedEntryAreChosenOnce)
{
    PanelOnPage f;
    QSignalSpy chosen(&f.panel, &CViewOptionsPanelBase::findChosen);
    f.panel.m_cboFind.setFocus();
    // A text that no entry begins with is taken as typed.
    QTest::keyClicks(&f.panel.m_cboFind, "lab.");
    ASSERT_TRUE(f.Dropped());
    QTest::keyClick(f.panel.m_cboFind.view(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "lab.");
    EXPECT_FALSE(f.Dropped());
    // On the closed box Enter takes the text; the whole name of an entry
    // too, once (the combo would take it for a pick of that entry as well).
    QTest::keyClick(&f.panel.m_cboFind, Qt::Key_Backspace);
    ASSERT_TRUE(f.Dropped());
    f.panel.m_cboFind.hidePopup();
    QTest::keyClick(&f.Edit(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toString(), "lab");
    f.Edit().setText("lab-sw");
    QTest::keyClick(&f.Edit(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 3);
    EXPECT_EQ(chosen.at(2).at(0).toString(), "lab-sw");
    // Enter sent to the combo itself, the list dropped on an entry: the
    // entry, as the list takes it.
    QTest::keyClick(&f.panel.m_cboFind, Qt::Key_Backspace);
    ASSERT_TRUE(f.Dropped());
    QTest::keyClick(&f.panel.m_cboFind, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 4);
    EXPECT_EQ(chosen.at(3).at(0).toString(), "lab-sw");
    EXPECT_FALSE(f.Dropped());

    // An arrow on the closed box opens the list and chooses nothing.
    chosen.clear();
    QTest::keyClick(&f.panel.m_cboFind, Qt::Key_Down);
    EXPECT_TRUE(f.Dropped());
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(f.Edit().text(), "lab-sw");
    f.panel.m_cboFind.hidePopup();

    f.panel.m_cboFind.showPopup();
    QAbstractItemView* pView = f.panel.m_cboFind.view();
    const QModelIndex index = pView->model()->index(2, 0);
    pView->setCurrentIndex(index);
    QTest::keyClick(pView, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "lab-sw");
    EXPECT_EQ(f.Edit().text(), "lab-sw");
}

TEST(ViewOptionsPanelBase, TheDroppedListStandsOnTheFirstEntryTheTextBegins)
{
    // Sorted as the find lists are: many MACs first, then addresses and
    // names, as a network of a few switches with their hosts gives.
    std::vector<std::string> arrTexts;
    for (int i = 0; i < 60; ++i)
        arrTexts.push_back(QString("0016E30001%1").arg(i, 2, 10, QChar('0')).toStdString());
    for (const char* psz : {"10.77.1.5", "10.77.2.1", "3Com 4200G", "DGS-3100", "lab-switch", "lab-switch.corp.lan"})
        arrTexts.emplace_back(psz);
    PanelOnPage f;
    f.Feed(arrTexts);
    QAbstractItemView* pView = f.panel.m_cboFind.view();
    auto selected = [&] {
        const QModelIndexList arrRows = pView->selectionModel()->selectedRows(f.panel.m_cboFind.modelColumn());
        return arrRows.size() == 1 ? arrRows.front().data().toString() : QString();
    };
    auto shown = [&](const QString& strText) {
        const QModelIndexList arrFound =
            pView->model()->match(pView->model()->index(0, 0), Qt::DisplayRole, strText, 1, Qt::MatchExactly);
        return !arrFound.isEmpty() && pView->viewport()->rect().contains(pView->visualRect(arrFound.front()));
    };
    QSignalSpy chosen(&f.panel, &CViewOptionsPanelBase::findChosen);
    f.panel.m_cboFind.setFocus();

    // The first letters, in any case: the list drops onto the name, and the
    // box keeps what was typed.
    QTest::keyClicks(&f.panel.m_cboFind, "dg");
    ASSERT_TRUE(f.Dropped());
    EXPECT_EQ(f.Edit().text(), "dg");
    EXPECT_EQ(selected(), "DGS-3100");
    EXPECT_TRUE(shown("DGS-3100"));
    EXPECT_FALSE(shown("0016E3000100"));
    // The list follows the typing; a text no entry begins with selects none.
    QTest::keyClicks(pView, "x");
    EXPECT_EQ(f.Edit().text(), "dgx");
    EXPECT_EQ(selected(), "");
    QTest::keyClick(pView, Qt::Key_Backspace);
    QTest::keyClicks(pView, "s");
    EXPECT_EQ(selected(), "DGS-3100");
    f.panel.m_cboFind.lineEdit()->selectAll();
    QTest::keyClicks(pView, "lab-switch");
    EXPECT_EQ(selected(), "lab-switch");
    QTest::keyClicks(pView, ".");
    EXPECT_EQ(selected(), "lab-switch.corp.lan");
    EXPECT_EQ(chosen.count(), 0);

    // Enter takes the entry the list stands on.
    QTest::keyClick(pView, Qt::Key_Backspace);
    QTest::keyClick(pView, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "lab-switch");
    EXPECT_EQ(f.Edit().text(), "lab-switch");
    EXPECT_FALSE(f.Dropped());
}

TEST(ViewOptionsPanelBase, ListTooltipsArePlainText)
{
    PanelOnPage f;
    f.Feed({"<b>sw</b>", "edge-sw", "edge-sw.corp.lan", "lab-sw"});
    f.panel.m_cboFind.showPopup();
    QAbstractItemView* pView = f.panel.m_cboFind.view();
    const QRect rc = pView->visualRect(pView->model()->index(0, 0));
    QHelpEvent help(QEvent::ToolTip, rc.center(), pView->viewport()->mapToGlobal(rc.center()));
    QCoreApplication::sendEvent(pView->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "<p style='white-space:pre'>&lt;b&gt;sw&lt;/b&gt;</p>");
    f.panel.m_cboFind.hidePopup();

    EXPECT_EQ(PlainToolTip("<b>sw</b> & co"), "<p style='white-space:pre'>&lt;b&gt;sw&lt;/b&gt; &amp; co</p>");
    EXPECT_EQ(PlainToolTip(""), "");
}

} // namespace
