// The report rows' slices meeting in the room reserved for them: a long
// report is built in slices and the slices are appended, in order, to rows
// reserved for the whole; the cells must land in that room (no move of
// the rows built so far) and the slices' texts must outlive the slices.
#include "viewer/core/reporting/ReportRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::vector<std::string>>;

// Rows of three columns: an own text, a constant one, and the slice's
// number as an own text.
void AddRows(CReportRows& rows, size_t nRows, size_t& nNext, int nSlice, Texts& arrExpected)
{
    for (size_t i = 0; i < nRows; ++i, ++nNext) {
        const std::string strKey = "row " + std::to_string(nNext);
        const std::string strSlice = std::to_string(nSlice);
        rows.AddRow({rows.AddText(strKey), "fixed", rows.AddText({"slice ", strSlice})});
        arrExpected.push_back({strKey, "fixed", "slice " + strSlice});
    }
}

TEST(ReportRows, SlicesAreAppendedInOrderIntoTheReservedRoom)
{
    struct Case {
        size_t nBefore;                // rows already there when the room is reserved
        std::vector<size_t> arrSlices; // rows of each slice, the first not empty
    };
    const std::vector<Case> cases {
        {0, {3, 0, 5, 2}},
        {0, {1, 40, 17, 300}},
        {0, {7}},
        {2, {1, 1, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rows before " << c.nBefore << ", first slice " << c.arrSlices[0]
                                        << ", slices " << c.arrSlices.size());
        CReportRows rows(3);
        Texts arrExpected;
        size_t nNext = 0;
        AddRows(rows, c.nBefore, nNext, -1, arrExpected);
        size_t nTotal = c.nBefore;
        for (size_t nRows : c.arrSlices)
            nTotal += nRows;
        rows.Reserve(nTotal);
        const std::string_view* pReserved = rows.empty() ? nullptr : rows.Row(0).data();
        {
            std::vector<CReportRows> arrSlices(c.arrSlices.size(), CReportRows(3));
            for (size_t i = 0; i < arrSlices.size(); ++i)
                AddRows(arrSlices[i], c.arrSlices[i], nNext, int(i), arrExpected);
            for (CReportRows& slice : arrSlices) {
                rows.Append(std::move(slice));
                EXPECT_TRUE(slice.empty());
                if (!pReserved)
                    pReserved = rows.Row(0).data();
                // The rows built so far stay where the room was made.
                EXPECT_EQ(rows.Row(0).data(), pReserved);
            }
        } // the slices are gone: their texts live on in the rows
        ASSERT_EQ(rows.size(), nTotal);
        EXPECT_EQ(rows.Texts(), arrExpected);
    }
}

TEST(ReportRows, ReorderMovesWholeRowsAndKeepsTheirTexts)
{
    for (const std::vector<size_t>& arrOrder : std::vector<std::vector<size_t>> {{2, 0, 1}, {0, 1, 2}, {1, 2, 0}}) {
        CReportRows rows(3);
        Texts arrBuilt;
        size_t nNext = 0;
        AddRows(rows, 3, nNext, 0, arrBuilt);
        rows.Reorder(arrOrder);
        Texts arrExpected;
        for (size_t n : arrOrder)
            arrExpected.push_back(arrBuilt[n]);
        EXPECT_EQ(rows.Texts(), arrExpected);
    }
}

TEST(ReportRows, ALongReportsRoomServesTheNextOneThatFits)
{
    // One column, 100,000 rows: room of 100,000 cells, kept when the rows go.
    const std::string_view* pRoom = nullptr;
    {
        CReportRows rows(1);
        rows.Reserve(100000);
        rows.AddRow({"first run"});
        pRoom = rows.Row(0).data();
    }
    // Memory taken in between does not get it (the heap would hand the
    // freed block to the next request of its size).
    const std::vector<std::string_view> arrBetween(100000);
    EXPECT_NE(arrBetween.data(), pRoom);
    // Two columns of 50,000 rows fit in it; what the first rows held is gone.
    {
        CReportRows rows(2);
        rows.Reserve(50000);
        rows.AddRow({"second", "run"});
        EXPECT_EQ(rows.Row(0).data(), pRoom);
        EXPECT_EQ(rows.Texts(), (Texts {{"second", "run"}}));
    }
    // Rows already there move with the room; a larger reservation takes
    // room of its own, and the rows it moves from keep none.
    {
        CReportRows rows(1);
        rows.AddRow({"before"});
        rows.Reserve(100000);
        EXPECT_EQ(rows.Row(0).data(), pRoom);
        rows.Reserve(300000);
        EXPECT_NE(rows.Row(0).data(), pRoom);
        CReportRows other(1);
        other.Reserve(100000);
        other.AddRow({"other"});
        EXPECT_EQ(other.Row(0).data(), pRoom);
        other = std::move(rows);
        EXPECT_EQ(other.Texts(), (Texts {{"before"}}));
    }
}

} // namespace
