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
        arrRows.push_back(list.ItemText(proxy.mapToSource(proxy.index(r, 0)).row(), 0));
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

} // namespace
