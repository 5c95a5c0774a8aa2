// The sort order of the monitor's lists through the sort proxy: addresses
// as numbers, the two levels together, other columns byte by byte.
#include "viewer/models/MonitorSortProxy.h"

#include <gtest/gtest.h>

namespace {

// Column 0 of every row as shown by the proxy.
std::vector<std::string> Shown(const CMonitorSortProxy& proxy, const CListModel& list)
{
    std::vector<std::string> arrRows;
    for (int r = 0; r < proxy.rowCount(); ++r)
        arrRows.push_back(list.GetItemText(proxy.mapToSource(proxy.index(r, 0)).row(), 0));
    return arrRows;
}

TEST(MonitorSort, AddressesLevelsAndTexts)
{
    CListModel list;
    for (int c = 0; c < 5; ++c)
        list.InsertColumn(c, "C");
    // Key, address, name, usage level, errors level.
    list.AppendRows({{"a", "10.0.0.10", "beta", "2", "1"},
                     {"b", "bogus", "Alpha", "5", "0"},
                     {"c", "10.0.0.9", "alpha", "2", "3"},
                     {"d", "9.255.255.255", "_x", "0", "5"},
                     {"e", "", "alpha", "2", "1"}});
    CMonitorSortProxy proxy;
    proxy.setSourceModel(&list);

    const struct {
        int nColumn;
        bool bAscending;
        std::vector<std::string> arrExpected;
    } cases[] = {
        // An address that does not parse (and an empty one) after every other.
        {1, true, {"d", "c", "a", "b", "e"}},
        {1, false, {"b", "e", "a", "c", "d"}},
        // Usage level, then errors level; equal rows keep the order they had.
        {kSortByLevels, true, {"d", "a", "e", "c", "b"}},
        {kSortByLevels, false, {"b", "c", "a", "e", "d"}},
        // Bytes: upper case before "_" before lower case.
        {2, true, {"b", "d", "c", "e", "a"}},
    };
    for (const auto& c : cases) {
        proxy.Unsort();
        proxy.SortBy(c.nColumn, c.bAscending);
        EXPECT_EQ(Shown(proxy, list), c.arrExpected) << c.nColumn << " " << c.bAscending;
        // Another column in the same direction still sorts again.
        proxy.Unsort();
        proxy.SortBy(c.nColumn == 1 ? 2 : 1, c.bAscending);
        proxy.SortBy(c.nColumn, c.bAscending);
        EXPECT_EQ(Shown(proxy, list), c.arrExpected) << c.nColumn << " " << c.bAscending;
    }
    EXPECT_LT(CompareItems(list, 2, 0, 1), 0); // 10.0.0.9 before 10.0.0.10
    EXPECT_GT(CompareItems(list, 1, 0, 1), 0); // bogus last
    EXPECT_EQ(CompareItems(list, 0, 4, kSortByLevels), 0);

    // A row added after a sort leaves the others in place, then sorts in.
    proxy.SortBy(1, true);
    list.AppendRows({{"f", "1.1.1.1", "", "0", "0"}});
    EXPECT_EQ(Shown(proxy, list).back(), "f");
    proxy.SortBy(1, true);
    EXPECT_EQ(Shown(proxy, list).front(), "f");
}

// The monitor's rows as it fills its lists: views held as they are, with
// the state images. A sort reads the views; it neither copies the rows into
// texts of the list's own nor loses an image, and the rows handed back are
// the ones put in.
TEST(MonitorSort, HeldRowsSortAsViewsWithTheirImages)
{
    const std::vector<std::vector<std::string>> arrTexts {{"a", "10.0.0.10", "beta", "2", "1"},
                                                          {"b", "bogus", "Alpha", "5", "0"},
                                                          {"c", "10.0.0.9", "alpha", "2", "3"},
                                                          {"d", "9.255.255.255", "_x", "0", "5"},
                                                          {"e", "", "alpha", "2", "1"}};
    CReportRows rows(5);
    for (const auto& arrRow : arrTexts)
        rows.AddRow({rows.AddText(arrRow[0]), rows.AddText(arrRow[1]), rows.AddText(arrRow[2]), rows.AddText(arrRow[3]),
                     rows.AddText(arrRow[4])});
    const std::vector<std::vector<int>> arrImages {{0, -1}, {2, 0}, {3, -1}, {0, -1}, {2, 0}};
    CListModel list;
    for (int c = 0; c < 5; ++c)
        list.InsertColumn(c, "C");
    list.ReplaceAllItems(rows, arrImages);
    CMonitorSortProxy proxy;
    proxy.setSourceModel(&list);

    const struct {
        int nColumn;
        std::vector<std::string> arrExpected;
    } cases[] = {
        {1, {"d", "c", "a", "b", "e"}},
        {kSortByLevels, {"d", "a", "e", "c", "b"}},
        {2, {"b", "d", "c", "e", "a"}},
    };
    for (const auto& c : cases) {
        proxy.SortBy(c.nColumn, true);
        EXPECT_EQ(Shown(proxy, list), c.arrExpected) << c.nColumn;
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(list.GetItemImage(r, 0), arrImages[size_t(r)][0]) << r;
            EXPECT_EQ(list.GetItemImage(r, 1), arrImages[size_t(r)][1]) << r;
            for (int col = 0; col < 5; ++col)
                EXPECT_EQ(list.CellText(r, col).data(), rows.Cell(size_t(r), size_t(col)).data()) << r << " " << col;
        }
    }
    const ListItems taken = list.ReplaceAllItems(CReportRows());
    ASSERT_TRUE(taken.held.has_value());
    EXPECT_EQ(taken.held->Cell(4, 2).data(), rows.Cell(4, 2).data());
    EXPECT_EQ(*taken.held, arrTexts);
    EXPECT_EQ(taken.arrImages, arrImages);
    EXPECT_EQ(list.GetItemCount(), 0);
}

} // namespace
