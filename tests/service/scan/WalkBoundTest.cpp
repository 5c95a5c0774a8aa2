// The bound of a walk: rows up to its figure, time up to its budget, and
// nothing once the service stops.
#include "service/scan/WalkBound.h"

#include <chrono>
#include <gtest/gtest.h>

#include "service/core/RunState.h"

TEST(WalkBound, RowsAndTimeEndAWalk)
{
    CRunState::Reset();
    // The real figures: a device's 65,536th interface row is read, the next is not.
    CWalkBound ports("192.0.2.1", "the interface table", kMaxInterfaces);
    EXPECT_TRUE(ports.Next(0));
    EXPECT_TRUE(ports.Next(65535));
    EXPECT_FALSE(ports.IsCut());
    EXPECT_FALSE(ports.Next(65536));
    EXPECT_TRUE(ports.IsCut());

    CWalkBound table("192.0.2.1", "1.3.6.1.2.1.17.4.3.1.1");
    EXPECT_TRUE(table.Next(999999));
    EXPECT_FALSE(table.Next(1000000));

    // A spent time budget ends the walk at any row.
    CWalkBound late("192.0.2.1", "1.3.6.1.2.1.17.7.1.2.2.1.2", kMaxTableRows, std::chrono::seconds(0));
    EXPECT_FALSE(late.Next(0));
    EXPECT_TRUE(late.IsCut());

    // A bound that several walks share counts their rows itself; a budget
    // without end never cuts.
    CWalkBound scan("192.0.2.1", "the forwarding tables", 3, std::chrono::steady_clock::duration::max());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(scan.NextRow()) << i;
    EXPECT_FALSE(scan.IsCut());
    EXPECT_FALSE(scan.NextRow());
    EXPECT_TRUE(scan.IsCut());

    // The service's stop ends it too, and is no cut.
    CWalkBound stopped("192.0.2.1", "1.3.6.1.2.1.2.2.1.1");
    CRunState::Stop();
    EXPECT_FALSE(stopped.Next(0));
    EXPECT_FALSE(stopped.IsCut());
    CRunState::Reset();
}
