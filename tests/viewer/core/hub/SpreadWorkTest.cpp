// Labels: unit
// Work spread over threads: every item once, in runs of at most the run's
// length; the calling thread alone while the work is short, helpers at once
// for work given no moment alone, or once it has gone on for its moment
// (the test gives an hour, nothing or a nanosecond, so that no machine's
// speed decides).
#include "viewer/core/hub/SpreadWork.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <thread>
#include <vector>

TEST(SpreadWork, EveryItemOnceAndHelpersOnlyForLongWork)
{
    using namespace std::chrono_literals;
    struct Case {
        size_t nCount;
        size_t nRun;
        std::chrono::nanoseconds alone; // an hour: short work; none or a moment: long
    };
    for (const Case& c : {Case {0, 4, 1h}, Case {1000, 7, 1h}, Case {200, 3, 0ns}, Case {50, 1, 1ns}}) {
        const bool bLong = c.alone < 1h;
        std::vector<std::atomic<int>> arrDone(c.nCount);
        std::vector<std::atomic<int>> arrByWorker(kSpreadThreads);
        std::atomic<bool> bBadRun {false};
        std::atomic<unsigned> nRanMask {0}; // the workers that did a run
        const bool bHelpers = bLong && std::thread::hardware_concurrency() > 1;
        SpreadWork(
            c.nCount, c.nRun,
            [&](size_t nBegin, size_t nEnd, size_t nWorker) {
                if (nEnd <= nBegin || nEnd - nBegin > c.nRun || nEnd > c.nCount || nWorker >= kSpreadThreads)
                    bBadRun = true;
                for (size_t n = nBegin; n < nEnd; ++n)
                    ++arrDone[n];
                ++arrByWorker[nWorker];
                const unsigned nBefore = nRanMask.fetch_or(1u << nWorker);
                // A worker's second run waits for another worker to take
                // one, so that the helpers' share is not a race.
                if (bHelpers && (nBefore & (1u << nWorker)) != 0) {
                    const auto tEnd = std::chrono::steady_clock::now() + kWaitLimit;
                    while (std::popcount(nRanMask.load()) < 2 && std::chrono::steady_clock::now() < tEnd)
                        std::this_thread::sleep_for(1ms);
                }
            },
            c.alone);
        EXPECT_FALSE(bBadRun) << c.nCount;
        for (size_t n = 0; n < c.nCount; ++n)
            ASSERT_EQ(arrDone[n], 1) << c.nCount << " item " << n;
        size_t nWorkers = 0;
        for (auto& nRuns : arrByWorker)
            nWorkers += nRuns > 0;
        if (!bLong) {
            EXPECT_LE(nWorkers, 1u) << c.nCount; // short work stays on the calling thread
        } else if (bHelpers) {
            EXPECT_GT(nWorkers, 1u) << c.nCount;
        }
    }
}
