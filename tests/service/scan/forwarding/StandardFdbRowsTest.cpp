// The standard forwarding table's columns put together by row index: rows
// that every column gives, tables without a status column, columns that
// lack a row of the others (numbers compared as numbers), a reader that
// stops, and the rows that wait while a column lags without end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/scan/SnmpColumnWalk.h"
#include "service/scan/forwarding/StandardFdbRows.h"

namespace {

// One step: per column (status, port, address) "INDEX=VALUE", or "" for a
// column that gave no row.
using FdbStep = std::vector<std::string>;

SnmpWalkRow FdbWalkRow(const FdbStep& step)
{
    SnmpWalkRow row;
    for (size_t i = 0; i < step.size(); ++i) {
        const size_t nEq = step[i].find('=');
        row.arrOids.push_back(step[i].empty() ? "" : CStandardFdbRows::Columns()[i] + ("." + step[i].substr(0, nEq)));
        row.arrValues.push_back(step[i].empty() ? "" : step[i].substr(nEq + 1));
    }
    return row;
}

// The rows given, as "address port status".
std::vector<std::string> FdbRowsOf(const std::vector<FdbStep>& arrSteps)
{
    CStandardFdbRows rows;
    std::vector<std::string> arrRows;
    for (const FdbStep& step : arrSteps)
        rows.Step(FdbWalkRow(step),
                  [&](const std::string& strMac, const std::string& strPort, const std::string& strStatus) {
                      arrRows.push_back(strMac + " " + strPort + " " + strStatus);
                      return true;
                  });
    return arrRows;
}

TEST(StandardFdbRows, ColumnsArePutTogetherByIndex)
{
    const struct {
        const char* pszName;
        std::vector<FdbStep> arrSteps;
        std::vector<std::string> arrRows;
    } cases[] = {
        {"every column gives every row", {{"1=3", "1=5", "1=A1"}, {"2=2", "2=6", "2=A2"}}, {"A1 5 3", "A2 6 2"}},
        {"no status column: rows without status", {{"", "1=5", "1=A1"}, {"", "2=6", "2=A2"}}, {"A1 5 ", "A2 6 "}},
        {"the port column lacks row 2: row 3 waits for the others",
         {{"1=3", "1=5", "1=A1"}, {"2=3", "3=7", "2=A2"}, {"3=3", "", "3=A3"}},
         {"A1 5 3", "A3 7 3"}},
        {"the port column lacks row 9: 10 comes after 9", {{"9=3", "10=7", "9=A9"}, {"10=3", "", "10=AA"}}, {"AA 7 3"}},
        {"the status column lacks row 1.2: the row is dropped, not held",
         {{"1.1=3", "1.1=4", "1.1=B1"}, {"1.3=3", "1.2=5", "1.2=B2"}, {"", "1.3=6", "1.3=B3"}},
         {"B1 4 3", "B3 6 3"}},
        {"the address column lacks a row: only rows with an address",
         {{"1=3", "1=5", "1=A1"}, {"2=3", "2=6", "3=A3"}, {"3=3", "3=7", ""}},
         {"A1 5 3", "A3 7 3"}},
        {"the status column starts late: it is there, row 1 has none",
         {{"2=3", "1=5", "1=A1"}, {"", "2=6", "2=A2"}},
         {"A2 6 3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FdbRowsOf(c.arrSteps), c.arrRows) << c.pszName;
}

TEST(StandardFdbRows, IndexesCompareArcByArcAsNumbers)
{
    EXPECT_TRUE(CStandardFdbRows::IndexLess("9", "10"));
    EXPECT_TRUE(CStandardFdbRows::IndexLess("2.0.94.9", "2.0.94.10"));
    EXPECT_TRUE(CStandardFdbRows::IndexLess("2.0", "2.0.1"));
    EXPECT_FALSE(CStandardFdbRows::IndexLess("2.0.1", "2.0"));
    EXPECT_FALSE(CStandardFdbRows::IndexLess("3", "3"));
    EXPECT_FALSE(CStandardFdbRows::IndexLess("10.1", "9.200"));
}

// A reader that stops at its bound ends the rows at once; a port column that
// lags behind the addresses without end keeps at most the bound's rows
// waiting.
TEST(StandardFdbRows, ReaderStopsAndLaggingColumnsAreBounded)
{
    CStandardFdbRows stopped;
    int nRows = 0;
    const CStandardFdbRows::RowFn twoRows = [&](const std::string&, const std::string&, const std::string&) {
        return ++nRows < 2;
    };
    EXPECT_TRUE(stopped.Step(FdbWalkRow({"1=3", "1=5", "1=A1"}), twoRows));
    EXPECT_FALSE(stopped.Step(FdbWalkRow({"2=3", "2=5", "2=A2"}), twoRows));
    EXPECT_EQ(nRows, 2);

    CStandardFdbRows lagging;
    const size_t nSteps = 3 * CStandardFdbRows::kMaxWaitingRows;
    for (size_t i = 1; i <= nSteps; ++i) {
        const std::string strLow = "1." + std::to_string(i) + "=5";
        const std::string strHigh = "2." + std::to_string(i) + "=A";
        lagging.Step(FdbWalkRow({strLow, strLow, strHigh}),
                     [](const std::string&, const std::string&, const std::string&) {
                         ADD_FAILURE() << "no row is complete";
                         return true;
                     });
        ASSERT_LE(lagging.WaitingRows(), CStandardFdbRows::kMaxWaitingRows + 1) << "step " << i;
    }
    EXPECT_GT(lagging.WaitingRows(), 0u);
}

} // namespace
