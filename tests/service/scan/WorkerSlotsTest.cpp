// The slot table of a manager's pass: never more jobs at once than allowed,
// the allowed number clamped to the table, slots reused as soon as a job
// ends, and every job waited for.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "service/scan/WorkerSlots.h"
#include "tests/support/WaitLimit.h"

namespace {

// Jobs that hold on until as many run at once as the test expects (or every
// job has started: the last, smaller batch), and count what they see.
class Jobs {
public:
    Jobs(int nTarget, int nTotal)
        : m_nTarget(nTarget),
          m_nTotal(nTotal)
    {
    }

    void Run()
    {
        std::unique_lock lock(m_cs);
        ++m_nRunning;
        ++m_nStarted;
        m_nMax = std::max(m_nMax, m_nRunning);
        m_cv.notify_all();
        m_cv.wait_for(lock, kWaitLimit,
                      [this] { return m_nRunning >= m_nTarget || m_bRelease || m_nStarted == m_nTotal; });
        m_bRelease = m_nRunning > 1 || m_bRelease; // let the rest of the batch go
        --m_nRunning;
        ++m_nDone;
        m_cv.notify_all();
        if (m_nRunning == 0)
            m_bRelease = false;
    }

    int Max()
    {
        std::lock_guard lock(m_cs);
        return m_nMax;
    }
    int Done()
    {
        std::lock_guard lock(m_cs);
        return m_nDone;
    }

private:
    std::mutex m_cs;
    std::condition_variable m_cv;
    const int m_nTarget;
    const int m_nTotal;
    int m_nRunning = 0;
    int m_nStarted = 0;
    int m_nMax = 0;
    int m_nDone = 0;
    bool m_bRelease = false;
};

TEST(WorkerSlots, AllowedNumberIsClampedToTheTable)
{
    const struct {
        int nAsked;
        int nAllowed;
    } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {64, 64}, {65, 64}, {1000, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nAsked);
        EXPECT_EQ(CWorkerSlots(c.nAsked).GetAllowed(), c.nAllowed);
    }
}

TEST(WorkerSlots, NeverMoreJobsAtOnceThanAllowed)
{
    const struct {
        int nAllowed;
        int nJobs;
    } cases[] = {{1, 5}, {2, 12}, {100, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nAllowed);
        const int nExpected = std::min(c.nAllowed, CWorkerSlots::kMaxSlots);
        Jobs jobs(nExpected, c.nJobs);
        {
            CWorkerSlots slots(c.nAllowed);
            for (int i = 0; i < c.nJobs; ++i)
                slots.Start([&jobs] { jobs.Run(); });
            slots.WaitAll();
            EXPECT_EQ(jobs.Done(), c.nJobs);
        }
        EXPECT_EQ(jobs.Max(), nExpected);
    }
}

TEST(WorkerSlots, SlotsAreReusedAsSoonAsOneEnds)
{
    // One job holds a slot until the test lets it go; ten more pass through
    // the other slot meanwhile.
    std::mutex cs;
    std::condition_variable cv;
    bool bRelease = false;
    int nShortDone = 0;
    CWorkerSlots slots(2);
    slots.Start([&] {
        std::unique_lock lock(cs);
        cv.wait_for(lock, kWaitLimit, [&] { return bRelease; });
    });
    for (int i = 0; i < 10; ++i)
        slots.Start([&] {
            {
                std::lock_guard lock(cs);
                ++nShortDone;
            }
            cv.notify_all();
        });
    {
        std::unique_lock lock(cs);
        cv.wait_for(lock, kWaitLimit, [&] { return nShortDone == 10; });
        EXPECT_EQ(nShortDone, 10);
        EXPECT_FALSE(bRelease);
        bRelease = true;
    }
    cv.notify_all();
    slots.WaitAll();
}

} // namespace
