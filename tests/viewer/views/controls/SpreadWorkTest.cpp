// Labels: unit
// Work spread over threads: every item once, helpers only for long work.
#include "viewer/views/controls/SpreadWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(SpreadWork, EveryItemOnceAndHelpersOnlyForLongWork)
{
    struct Case {
        size_t nCount;
        size_t nRun;
        bool bSlow;
    };
    for (const Case& c : {Case {0, 4, false}, Case {1000, 7, false}, Case {200, 3, true}, Case {50, 1, true}}) {
        std::vector<std::atomic<int>> arrDone(c.nCount);
        std::vector<std::atomic<int>> arrByWorker(kSpreadThreads);
        std::atomic<bool> bBadRun {false};
        SpreadWork(c.nCount, c.nRun, [&](size_t nBegin, size_t nEnd, size_t nWorker) {
            if (nEnd <= nBegin || nEnd - nBegin > c.nRun || nEnd > c.nCount || nWorker >= kSpreadThreads)
                bBadRun = true;
            for (size_t n = nBegin; n < nEnd; ++n) {
                ++arrDone[n];
                if (c.bSlow)
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            ++arrByWorker[nWorker];
        });
        EXPECT_FALSE(bBadRun) << c.nCount;
        for (size_t n = 0; n < c.nCount; ++n)
            ASSERT_EQ(arrDone[n], 1) << c.nCount << " item " << n;
        size_t nWorkers = 0;
        for (auto& nRuns : arrByWorker)
            nWorkers += nRuns > 0;
        if (!c.bSlow) { // quick work stays on the calling thread
            EXPECT_LE(nWorkers, 1u) << c.nCount;
        } else if (std::thread::hardware_concurrency() > 1) {
            EXPECT_GT(nWorkers, 1u) << c.nCount;
        }
    }
}
