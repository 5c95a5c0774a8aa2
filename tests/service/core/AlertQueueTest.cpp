// The channel queues: taken in key order whatever order they came in, bound
// by dropping the oldest, the drops told once with their count, and what a
// stop leaves told per channel.
#include "service/core/AlertLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "platform/EventLog.h"

namespace {

std::unique_ptr<CAlertItem> QueuedAlert(const char* pszKind = "State")
{
    auto p = std::make_unique<CAlertItem>();
    p->m_strKind = pszKind;
    return p;
}

std::vector<std::string> TakeAll(CAlertQueue& queue)
{
    std::vector<std::string> arr;
    std::string strKey;
    while (queue.TakeFirst(&strKey))
        arr.push_back(strKey);
    return arr;
}

// The lines logged while fn runs.
template <class F>
std::string Logged(F&& fn)
{
    SetEventLogStdout(true);
    testing::internal::CaptureStdout();
    fn();
    std::string strLog = testing::internal::GetCapturedStdout();
    SetEventLogStdout(false);
    return strLog;
}

size_t CountOf(const std::string& strText, const std::string& strPart)
{
    size_t n = 0;
    for (size_t i = strText.find(strPart); i != std::string::npos; i = strText.find(strPart, i + 1))
        ++n;
    return n;
}

} // namespace

// Keys in random order come out by their numbers: seconds, then the number
// within the second (so "100.10" after "100.9", "99.5" before "100.0").
TEST(AlertQueue, TakesKeysInTheirNumbersOrder)
{
    std::vector<std::pair<int, int>> arrNumbers;
    for (int nSecond = 95; nSecond <= 105; ++nSecond)
        for (int nSeq = 0; nSeq < 12; ++nSeq)
            arrNumbers.emplace_back(nSecond, nSeq);
    std::vector<std::pair<int, int>> arrShuffled = arrNumbers;
    std::shuffle(arrShuffled.begin(), arrShuffled.end(), std::mt19937(7));
    CAlertQueue queue;
    for (const auto& [nSecond, nSeq] : arrShuffled)
        queue.SetAt(std::to_string(nSecond) + "." + std::to_string(nSeq), QueuedAlert());
    std::vector<std::string> arrExpected;
    for (const auto& [nSecond, nSeq] : arrNumbers) // already in order
        arrExpected.push_back(std::to_string(nSecond) + "." + std::to_string(nSeq));
    EXPECT_EQ(TakeAll(queue), arrExpected);
    EXPECT_TRUE(queue.IsEmpty());
}

// Past its bound the queue drops its oldest alert, counts it and keeps the
// newest; test alerts are found among the rest without taking others.
TEST(AlertQueue, PastItsBoundTheOldestGo)
{
    CAlertQueue queue(3);
    queue.SetAt("100.1", QueuedAlert());
    queue.SetAt("100.0", QueuedAlert(kTestAlertKind));
    queue.SetAt("100.3", QueuedAlert());
    EXPECT_NE(queue.SetAt("100.2", QueuedAlert()), nullptr); // drops the test alert 100.0
    EXPECT_FALSE(queue.HoldsTestAlert());
    EXPECT_NE(queue.SetAt("100.4", QueuedAlert(kTestAlertKind)), nullptr); // drops 100.1
    EXPECT_EQ(queue.SetAt("99.0", QueuedAlert()), nullptr);                // older than all: goes itself
    EXPECT_NE(queue.SetAt("100.3", QueuedAlert()), nullptr);               // a key already there: nothing goes
    EXPECT_EQ(queue.GetCount(), 3u);
    EXPECT_EQ(queue.Dropped(), 3u);
    EXPECT_EQ(queue.TakeDropped(), 3u);
    EXPECT_EQ(queue.Dropped(), 0u);

    std::string strKey;
    ASSERT_NE(queue.TakeFirstTest(&strKey), nullptr);
    EXPECT_EQ(strKey, "100.4");
    EXPECT_EQ(queue.TakeFirstTest(), nullptr);
    EXPECT_EQ(TakeAll(queue), (std::vector<std::string> {"100.2", "100.3"}));
}

// A storm past the bound is told in one line with its count once the
// dropping pauses (or a minute after it began, for one that goes on); a
// stop tells per channel what is still queued, and drops not told yet.
TEST(AlertQueue, DropsAndWhatAStopLeavesAreTold)
{
    CAlertLog log;
    log.m_pmapSyslogQueue = std::make_unique<CAlertQueue>(100);
    log.m_pmapTrapQueue = std::make_unique<CAlertQueue>(100);
    int nKey = 0;
    const auto raise = [&](CAlertQueue& queue, int nCount) {
        for (int i = 0; i < nCount; ++i, ++nKey)
            queue.SetAt("1000." + std::to_string(nKey), QueuedAlert());
    };
    int64_t tNow = 1000;
    std::string strLog = Logged([&] {
        raise(*log.m_pmapSyslogQueue, 250);          // 150 dropped
        log.TellDropped(AlertChannel::Syslog, tNow); // still dropping, as far as it knows
        log.TellDropped(AlertChannel::Syslog, ++tNow);
        log.TellDropped(AlertChannel::Syslog, ++tNow);
    });
    EXPECT_EQ(strLog,
              "Alert syslog: 150 alerts were dropped from the channel's queue, which holds at most 100; the "
              "oldest went first\n");

    // Dropping on and on: a line a minute.
    strLog = Logged([&] {
        for (int nPass = 0; nPass < 130; ++nPass) {
            raise(*log.m_pmapSyslogQueue, 2);
            log.TellDropped(AlertChannel::Syslog, ++tNow);
        }
    });
    EXPECT_EQ(CountOf(strLog, "Alert syslog: "), 2u) << strLog;
    EXPECT_EQ(CountOf(strLog, "Alert syslog: 122 alerts were dropped"), 2u) << strLog;

    strLog = Logged([&] {
        raise(*log.m_pmapTrapQueue, 1);
        log.m_pmapEmailQueue->SetAt("2000.0", QueuedAlert());
        raise(*log.m_pmapSyslogQueue, 5); // dropped, not told before the stop
        log.ReportUndelivered();
    });
    EXPECT_EQ(
        strLog,
        "Alert mail: 1 alert was not delivered before the stop (key 2000.0)\n"
        "Alert trap: 1 alert was not delivered before the stop (key 1000."
            + std::to_string(nKey - 6)
            + ")\n"
              "Alert syslog: 21 alerts were dropped from the channel's queue, which holds at most 100; the oldest "
              "went first\n"
              "Alert syslog: 100 alerts were not delivered before the stop (keys 1000."
            + std::to_string(nKey - 101) + " to 1000." + std::to_string(nKey - 1) + ")\n");
}
