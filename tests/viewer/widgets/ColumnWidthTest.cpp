// Column widths from headers and typical values: the sharing rule on a
// table of layouts, and the measured widths against the list's own fonts.
#include "common/text/DateTimeText.h"
#include "viewer/widgets/ColumnWidth.h"
#include "viewer/widgets/LinkListCtrl.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

TEST(ColumnWidth, FitWidthsSharesTheRoomOfColumnsThatNeedLess)
{
    const struct {
        const char* pszCase;
        std::vector<int> arrWidths, arrLeast, arrContent, arrFitted;
    } cases[] = {
        {"all fit: the layout's widths", {100, 100, 100}, {40, 40, 40}, {90, 60, 100}, {100, 100, 100}},
        // The MAC column needs 110: 5 from each of the others (80 and 70
        // over their least); then the third column's content takes back
        // its 5 from the second's room.
        {"a least width taken from spare room", {100, 100, 100}, {110, 20, 30}, {110, 40, 100}, {110, 90, 100}},
        // Content: 60 wanted by the first, 90 spare (20 + 70) give it all,
        // two and seven ninths of the 60, rounded to add up.
        {"content from spare room in proportion", {100, 100, 100}, {30, 30, 30}, {160, 80, 30}, {160, 87, 53}},
        // Not enough room for the content: the spare (40) goes to it and no
        // column falls below its least width.
        {"content only as far as there is room", {100, 100}, {50, 60}, {300, 40}, {140, 60}},
        // Least widths are met even when the list must scroll.
        {"least widths without room", {50, 50}, {80, 70}, {80, 70}, {80, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        const std::vector<int> arrFitted = zcol::FitWidths(c.arrWidths, c.arrLeast, c.arrContent);
        EXPECT_EQ(arrFitted, c.arrFitted);
        for (size_t i = 0; i < arrFitted.size(); ++i)
            EXPECT_GE(arrFitted[i], c.arrLeast[i]) << i;
    }
}

TEST(ColumnWidth, OwnWidthsGrowToTheirNeedsWithTheRoomLeftEmpty)
{
    const struct {
        const char* pszCase;
        std::vector<int> arrWidths, arrLeast, arrContent;
        int nRoom;
        std::vector<int> arrFitted;
    } cases[] = {
        // Least widths met first (110, 100 -> 120); 570 - 350 = 220 empty,
        // asked 40 by the first and 80 by the third: both get all of it.
        {"least, then content from the empty room",
         {100, 100, 100},
         {110, 120, 40},
         {150, 120, 180},
         570,
         {150, 120, 180}},
        // 40 empty for 120 asked (90 + 30): three quarters and one quarter.
        {"the empty room in proportion", {100, 100, 100}, {20, 20, 20}, {190, 50, 130}, 340, {130, 100, 110}},
        // Wider than their need, the user's widths stay; nothing is empty.
        {"own widths above the need stay", {300, 80}, {40, 30}, {60, 200}, 380, {300, 80}},
        // Least widths even past the room (the list scrolls); no content.
        {"least widths without room", {100, 100}, {160, 130}, {400, 400}, 250, {160, 130}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        EXPECT_EQ(zcol::FitOwnWidths(c.arrWidths, c.arrLeast, c.arrContent, c.nRoom), c.arrFitted);
    }
}

TEST(ColumnWidth, WidthsHoldTheirHeaderAndValueInTheListsFonts)
{
    CLinkListCtrl list;
    list.setStyleSheet("QTableView{font-family:Tahoma;font-size:15px;}"); // the width follows the sheet's font
    list.ensurePolished();
    const QFontMetrics metrics = list.fontMetrics();
    ASSERT_EQ(list.font().pixelSize(), 15);

    // The widest MAC and IPv4 texts are at least as wide as any of their
    // kind.
    const QString strMac = zcol::WidestMac(metrics);
    const QString strIp = zcol::WidestIpv4(metrics);
    for (const char* psz : {"0016E30A00FF", "DDDDDDDDDDDD", "000000000000", "BCBCBCBCBCBC"})
        EXPECT_GE(metrics.horizontalAdvance(strMac), metrics.horizontalAdvance(psz)) << psz;
    for (const char* psz : {"255.255.255.255", "100.100.100.100", "192.168.200.254"})
        EXPECT_GE(metrics.horizontalAdvance(strIp), metrics.horizontalAdvance(psz)) << psz;
    EXPECT_EQ(strMac.size(), 12);
    EXPECT_EQ(strIp.size(), 15);
    const QString strDate = zcol::WidestDateTime(metrics);
    EXPECT_EQ(strDate.size(), QString::fromStdString(FormatDateTimeText(1766962738)).size());
    EXPECT_GE(metrics.horizontalAdvance(strDate),
              metrics.horizontalAdvance(QString::fromStdString(FormatDateTimeText(1766962738))));

    // A value column holds its value inside the link lists' margins.
    const int nMac = zcol::FitWidth(list, "Mac", strMac);
    EXPECT_GE(nMac, metrics.horizontalAdvance(strMac) + 2 * CLinkListCtrl::kTextMargin);
    // A header column holds its text and the sort arrow.
    const QString strHeader = "A rather long column heading";
    const int nHeader = zcol::FitWidth(list, strHeader, "1");
    EXPECT_GE(nHeader, list.horizontalHeader()->fontMetrics().horizontalAdvance(strHeader) + 10);
    list.List().InsertColumn(0, strHeader.toStdString());
    list.List().AppendRows({{"1"}});
    list.horizontalHeader()->setSortIndicatorShown(true);
    EXPECT_GE(nHeader, list.horizontalHeader()->sectionSizeHint(0));

    // The widest cell: the longest text of the column with its margins.
    list.List().AppendRows({{"a much longer cell text than the others"}, {"short"}});
    EXPECT_GE(zcol::WidestCell(list, 0),
              metrics.horizontalAdvance("a much longer cell text than the others") + 2 * CLinkListCtrl::kTextMargin);
}

} // namespace
