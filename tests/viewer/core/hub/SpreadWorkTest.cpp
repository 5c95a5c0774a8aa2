// Labels: unit
// Work spread over threads: every item once, in runs of at most the run's
// length; the calling thread alone while the work is short, helpers once
// it has gone on for the moment SpreadWork is given (the test gives an hour
// or nothing, so that no machine's speed decides).
#include "viewer/core/hub/SpreadWork.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(SpreadWork, EveryItemOnceAndHelpersOnlyForLongWork)
{
    using namespace std::chrono_literals;
    struct Case {
        size_t nCount;
        size_t nRun;
        bool bLong; // the work has gone on for the moment after its first run
    };
    for (const Case& c : {Case {0, 4, false}, Case {1000, 7, false}, Case {200, 3, true}, Case {50, 1, true}}) {
        std::vector<std::atomic<int>> arrDone(c.nCount);
        std::vector<std::atomic<int>> arrByWorker(kSpreadThreads);
        std::atomic<bool> bBadRun {false};
        std::atomic<bool> bHelped {false};
        const bool bHelpers = c.bLong && std::thread::hardware_concurrency() > 1;
        SpreadWork(
            c.nCount, c.nRun,
            [&](size_t nBegin, size_t nEnd, size_t nWorker) {
                if (nEnd <= nBegin || nEnd - nBegin > c.nRun || nEnd > c.nCount || nWorker >= kSpreadThreads)
                    bBadRun = true;
                for (size_t n = nBegin; n < nEnd; ++n)
                    ++arrDone[n];
                ++arrByWorker[nWorker];
                if (nWorker != 0)
                    bHelped = true;
                // After its first run the calling thread waits for a helper
                // to take one, so that the helpers' share is not a race.
                if (bHelpers && nWorker == 0 && nBegin > 0) {
                    const auto tEnd = std::chrono::steady_clock::now() + kWaitLimit;
                    while (!bHelped && std::chrono::steady_clock::now() < tEnd)
                        std::this_thread::sleep_for(1ms);
                }
            },
            c.bLong ? std::chrono::steady_clock::duration::zero() : std::chrono::steady_clock::duration(1h));
        EXPECT_FALSE(bBadRun) << c.nCount;
        for (size_t n = 0; n < c.nCount; ++n)
            ASSERT_EQ(arrDone[n], 1) << c.nCount << " item " << n;
        size_t nWorkers = 0;
        for (auto& nRuns : arrByWorker)
            nWorkers += nRuns > 0;
        if (!c.bLong) {
            EXPECT_LE(nWorkers, 1u) << c.nCount; // short work stays on the calling thread
        } else if (bHelpers) {
            EXPECT_GT(nWorkers, 1u) << c.nCount;
        }
    }
}
