// Rows as the large pages paint them, probed on the grabbed pixels.
#include "tests/support/WaitLimit.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/utils/TextLines.h"
#include "viewer/widgets/CustomDrawListCtrl.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::vector<QPixmap> SolidImages(std::initializer_list<QColor> colours)
{
    std::vector<QPixmap> images;
    for (const QColor& colour : colours) {
        QPixmap pixmap(12, 12);
        pixmap.fill(colour);
        images.push_back(pixmap);
    }
    return images;
}

// The darkest pixel of a rectangle of the image (the text's colour).
int Darkest(const QImage& image, const QRect& rect)
{
    int nDarkest = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            nDarkest = std::min(nDarkest, qGray(image.pixel(x, y)));
    return nDarkest;
}

TEST(CustomDrawListCtrl, SelectedRowsIconColumnsAndTheEmptyText)
{
    const std::vector<QPixmap> normal = SolidImages({Qt::red, Qt::green, Qt::blue});
    const std::vector<QPixmap> selected = SolidImages({Qt::cyan, Qt::magenta, Qt::yellow});
    CCustomDrawListCtrl list;
    list.resize(400, 200);
    list.m_pIconImages = &normal;
    list.m_pIconImagesSelected = &selected;
    list.m_arrIconColumns = {0, 2}; // column 0 never draws an image
    for (int c = 0; c < 3; ++c)
        list.List().InsertColumn(c, "C");
    for (int r = 0; r < 2; ++r) {
        list.List().InsertItem(r, "2");
        list.List().SetItemText(r, 1, "switch");
        list.List().SetItemText(r, 2, "2");
        list.setRowHeight(r, 24);
    }
    for (int c = 0; c < 3; ++c)
        list.setColumnWidth(c, 120);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, kWaitLimitMs));
    list.selectRow(1);

    const QImage image = GrabImage(*list.viewport());
    const QRect cell0 = list.visualRect(list.List().index(1, 0));
    const QRect cell1 = list.visualRect(list.List().index(1, 1));
    const QRect icon1 = list.visualRect(list.List().index(1, 2));
    const QRect icon0 = list.visualRect(list.List().index(0, 2));
    // The band, its outline, black text.
    EXPECT_EQ(image.pixelColor(cell1.right() - 4, cell1.center().y()), QColor(178, 234, 204));
    EXPECT_EQ(image.pixelColor(cell1.center().x(), cell1.top()), QColor(193, 193, 193));
    EXPECT_LT(Darkest(image, cell1.adjusted(1, 1, -1, -1)), 40);
    // The row not selected: white, grey text (83,83,83) at its darkest.
    const QRect plain = list.visualRect(list.List().index(0, 1));
    EXPECT_EQ(image.pixelColor(plain.right() - 4, plain.center().y()), QColor(Qt::white));
    EXPECT_GE(Darkest(image, plain.adjusted(1, 1, -1, -1)), 70);
    // Icon column: image 2 of each list.
    EXPECT_EQ(image.pixelColor(icon0.left() + 6, icon0.center().y()), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(icon1.left() + 6, icon1.center().y()), QColor(Qt::yellow));
    // Column 0 draws its text "2".
    EXPECT_LT(Darkest(image, cell0.adjusted(1, 1, -1, -1)), 40);
    EXPECT_NE(image.pixelColor(cell0.left() + 6, cell0.center().y()), QColor(Qt::yellow));
    KeepShot(list, "custom-draw-list");

    // Empty: the text in the middle of the list.
    CCustomDrawListCtrl empty;
    empty.resize(400, 200);
    empty.m_strEmptyText = "There are no items to show in this view.";
    empty.List().InsertColumn(0, "C");
    empty.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty, kWaitLimitMs));
    const QImage blank = GrabImage(empty);
    QRect ink;
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            if (blank.pixelColor(x, y) != QColor(Qt::white) && y > empty.viewport()->y() + 2 && y < blank.height() - 3
                && x > 2 && x < blank.width() - 3)
                ink = ink.united(QRect(x, y, 1, 1));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), blank.width() / 2, 3);
    EXPECT_NEAR(ink.center().y(), blank.height() / 2, 4);
    KeepShot(empty, "custom-draw-list-empty");
}

} // namespace

namespace {

TEST(CustomDrawListCtrl, SubItemImagesStandLeftRightOrCentred)
{
    const std::vector<QPixmap> images = SolidImages({Qt::blue});
    for (int nAlign : {0, 1, 2}) {
        SCOPED_TRACE(nAlign);
        CCustomDrawListCtrl list;
        list.resize(300, 100);
        list.m_pSubItemImages = &images;
        list.m_nImageAlign = nAlign;
        list.List().InsertColumn(0, "A");
        list.List().InsertColumn(1, "B");
        list.List().InsertItem(0, "x");
        list.List().SetItemImage(0, 1, 0);
        list.List().SetItemImage(0, 0, 0); // column 0 has no sub-item image
        list.setColumnWidth(0, 100);
        list.setColumnWidth(1, 100);
        list.setRowHeight(0, 20);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, kWaitLimitMs));
        const QImage image = GrabImage(*list.viewport());
        const QRect cell = list.visualRect(list.List().index(0, 1));
        const int y = cell.center().y();
        const int xImage = nAlign == 0 ? cell.left() + 2 : nAlign == 1 ? cell.right() + 1 - 12 - 2 : cell.left() + 44;
        EXPECT_EQ(image.pixelColor(xImage, y), QColor(Qt::blue));
        EXPECT_EQ(image.pixelColor(xImage + 11, y), QColor(Qt::blue));
        EXPECT_NE(image.pixelColor(xImage - 1, y), QColor(Qt::blue));
        EXPECT_NE(image.pixelColor(xImage + 12, y), QColor(Qt::blue));
        const QRect first = list.visualRect(list.List().index(0, 0));
        EXPECT_NE(image.pixelColor(first.left() + 4, y), QColor(Qt::blue));
    }
}

} // namespace

namespace {

// A report row as the reports page shows it, its name too long for one
// line of the list: the name's lines broken between words stand above the
// description, which starts below the name's last line; a short name
// takes one line.
TEST(CustomDrawListCtrl, ALongBoldFirstLineWrapsAboveTheRest)
{
    CCustomDrawListCtrl list;
    list.m_bBoldFirstLine = true;
    list.List().InsertColumn(0, "Report details");
    const QString strName = "Weekly uplink utilization of every distribution switch";
    list.List().AppendRows({{(strName + "\nPorts above half their speed").toStdString()}});
    list.verticalHeader()->setDefaultSectionSize(48);
    list.resize(260, 120);
    list.setColumnWidth(0, 240);

    const QFontMetricsF bold(list.RowFont(true));
    const QRect rcText(2, 2, 220, 46);
    const CCustomDrawListCtrl::FirstLineBoxes boxes = list.FirstLineLayout(rcText, strName);
    const QStringList arrLines = ztext::WordLines(strName, bold, rcText.width());
    ASSERT_GE(arrLines.size(), 2);
    EXPECT_GE(boxes.rcFirst.height(), int(arrLines.size()) * int(bold.height()));
    EXPECT_EQ(boxes.rcFirst.top(), rcText.top());
    EXPECT_EQ(boxes.rcRest.top(), boxes.rcFirst.bottom() + 1);
    EXPECT_EQ(boxes.rcRest.bottom(), rcText.bottom());

    const CCustomDrawListCtrl::FirstLineBoxes shortName = list.FirstLineLayout(rcText, "Uplinks");
    EXPECT_EQ(shortName.rcRest.top(), rcText.top() + QFontMetrics(list.RowFont(true)).height());
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, kWaitLimitMs));
    KeepShot(list, "reports-long-name");
}

} // namespace

namespace {

// A refill of the whole list, in one reset, finds the current and top rows
// again by their keys, whether the rows are shown in their own order (the
// pass over them may end at the first rows found) or sorted on another
// column (it may not). The new rows put ten keys before the old ones, and
// a copy of the current row's key, ranked first, after them.
TEST(CustomDrawListCtrl, ARefillFindsTheCurrentAndTopRowsByTheirKeys)
{
    const auto Rows = [](int nFirst, int nCount) {
        std::vector<std::vector<std::string>> arrRows;
        for (int r = nFirst; r < nFirst + nCount; ++r)
            arrRows.push_back(
                {QString::asprintf("k%04d", r).toStdString(), QString::asprintf("%04d", r).toStdString()});
        return arrRows;
    };
    for (const bool bSorted : {false, true}) {
        SCOPED_TRACE(bSorted ? "sorted by rank" : "in list order");
        CCustomDrawListCtrl list;
        QSortFilterProxyModel proxy;
        list.SetSortProxy(&proxy);
        list.resize(300, 200);
        list.List().InsertColumn(0, "Key");
        list.List().InsertColumn(1, "Rank");
        list.List().AppendRows(Rows(10, 1000));
        if (bSorted)
            proxy.sort(1, Qt::DescendingOrder);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, kWaitLimitMs));
        const auto ShownKey = [&](int nShown) { return list.List().ItemText(list.SourceRow(nShown), 0); };
        list.selectionModel()->setCurrentIndex(proxy.index(600, 0), QItemSelectionModel::NoUpdate);
        list.scrollTo(proxy.index(500, 0), QAbstractItemView::PositionAtTop);
        const std::string strCurrent = ShownKey(600);
        const std::string strTop = ShownKey(list.rowAt(0));
        ASSERT_EQ(list.rowAt(0), 500);
        ASSERT_FALSE(list.selectionModel()->hasSelection()); // the pass may end early

        QSignalSpy resets(&list.List(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&list.List(), &QAbstractItemModel::rowsInserted);
        std::vector<std::vector<std::string>> arrNew = Rows(0, 1010);
        arrNew.push_back({strCurrent, "9999"});
        std::vector<std::vector<std::string>> arrTaken;
        list.RefillKeepingPlace(0, [&] { arrTaken = list.List().ReplaceAllItems(std::move(arrNew)).arrTexts; });

        EXPECT_EQ(resets.count(), 1);
        EXPECT_EQ(inserted.count(), 0);
        EXPECT_EQ(arrTaken, Rows(10, 1000)); // handed back whole
        ASSERT_EQ(proxy.rowCount(), 1011);
        // The earlier shown of the two rows with the current key: k0610
        // moved down by the ten new keys, or the copy ranked first.
        EXPECT_EQ(list.currentIndex().row(), bSorted ? 0 : 610);
        EXPECT_EQ(ShownKey(list.currentIndex().row()), strCurrent);
        EXPECT_EQ(ShownKey(list.rowAt(0)), strTop);
        EXPECT_EQ(list.rowAt(0), bSorted ? 501 : 510);
    }
}

} // namespace
