// Code 135's takes, off the control thread: one at a time; a code that comes
// while one runs joins it, unless a new hand-off lies waiting, then it joins
// the next take, which all such codes share.
#include "service/worker/SettingsTaker.h"

#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace {

// Takes that each wait to be let go, and the answers of the codes by name.
class CHeldTakes {
public:
    uint32_t Take()
    {
        std::unique_lock lock(m_cs);
        const int nTake = ++m_nBegun;
        m_cv.notify_all();
        m_cv.wait(lock, [&] { return m_nLetGo >= nTake; });
        return nTake == 1 ? 0 : 22;
    }
    // Waits until n takes have begun; false after the limit.
    bool WaitBegun(int n)
    {
        std::unique_lock lock(m_cs);
        return m_cv.wait_for(lock, kWaitLimit, [&] { return m_nBegun >= n; });
    }
    void LetGo()
    {
        std::lock_guard lock(m_cs);
        ++m_nLetGo;
        m_cv.notify_all();
    }
    CSettingsTaker::Answer AnswerOf(const std::string& strName)
    {
        return [this, strName](uint32_t nStatus) {
            std::lock_guard lock(m_cs);
            m_mapAnswers[strName] = nStatus;
            m_cv.notify_all();
        };
    }
    // Waits until n codes have their answer; the answers by name.
    std::map<std::string, uint32_t> WaitAnswers(size_t n)
    {
        std::unique_lock lock(m_cs);
        m_cv.wait_for(lock, kWaitLimit, [&] { return m_mapAnswers.size() >= n; });
        return m_mapAnswers;
    }

private:
    std::mutex m_cs;
    std::condition_variable m_cv;
    int m_nBegun = 0, m_nLetGo = 0;
    std::map<std::string, uint32_t> m_mapAnswers;
};

TEST(SettingsTaker, CodesJoinTheTakeThatRunsOrTheNextWhenAHandoffWaits)
{
    CHeldTakes held;
    CSettingsTaker taker([&] { return held.Take(); });

    taker.Request(false, held.AnswerOf("a"));
    ASSERT_TRUE(held.WaitBegun(1));
    taker.Request(false, held.AnswerOf("b")); // nothing new: joins the take that runs
    taker.Request(true, held.AnswerOf("c"));  // a new hand-off: the next take
    taker.Request(false, held.AnswerOf("d"));
    taker.Request(true, held.AnswerOf("e"));
    EXPECT_TRUE(held.WaitAnswers(0).empty()) << "answered before its take ended";

    held.LetGo();
    ASSERT_TRUE(held.WaitBegun(2));
    EXPECT_EQ(held.WaitAnswers(3), (std::map<std::string, uint32_t> {{"a", 0}, {"b", 0}, {"d", 0}}));
    taker.Request(false, held.AnswerOf("f")); // joins the second take, which runs now

    held.LetGo();
    EXPECT_EQ(held.WaitAnswers(6),
              (std::map<std::string, uint32_t> {{"a", 0}, {"b", 0}, {"c", 22}, {"d", 0}, {"e", 22}, {"f", 22}}));
    EXPECT_EQ(taker.Takes(), 2u) << "six codes, two takes";

    // Idle again: the next code starts a take of its own.
    taker.Request(false, held.AnswerOf("g"));
    ASSERT_TRUE(held.WaitBegun(3));
    held.LetGo();
    EXPECT_EQ(held.WaitAnswers(7).count("g"), 1u);
    EXPECT_EQ(taker.Takes(), 3u);

    // Stopped: a code starts nothing (the channel closes it unanswered).
    taker.Stop();
    taker.Request(false, held.AnswerOf("h"));
    EXPECT_EQ(taker.Takes(), 3u);
    EXPECT_EQ(held.WaitAnswers(0).count("h"), 0u);
}

} // namespace
