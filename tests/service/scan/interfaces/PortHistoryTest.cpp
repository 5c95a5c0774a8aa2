// The port history: folding into hourly samples, ageing, the sample cap and
// the snapshot, against a clock and a time zone the test sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/records/DbItem.h"
#include "common/records/MapStringToOb.h"
#include "common/archive/ObList.h"
#include "common/records/PortStatItem.h"
#include "service/scan/interfaces/PortHistory.h"

namespace {

using History = CObList<CMapStringToOb>;

// Sets the process's time zone for one test.
class TimeZone {
public:
    explicit TimeZone(const char* pszZone)
    {
        if (const char* p = std::getenv("TZ"))
            m_strOld = p;
        setenv("TZ", pszZone, 1);
        tzset();
    }
    ~TimeZone()
    {
        if (m_strOld)
            setenv("TZ", m_strOld->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_strOld;
};

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
// 2023-11-14 22:00:00 UTC, the start of an hour.
constexpr int64_t k2200 = 1699999200;

std::unique_ptr<CPortStatItem> Sample(int64_t t, const char* pszRcv = "1.000", const char* pszErr = "0")
{
    auto p = std::make_unique<CPortStatItem>();
    p->m_strTime = std::to_string(t);
    p->m_strSpeed = "100000000";
    p->m_strRcvRate = pszRcv;
    p->m_strXmtRate = pszRcv;
    p->m_strErrRate = pszErr;
    p->m_strBcastRate = pszErr;
    return p;
}

// Appends a map holding the given samples under their keys.
CMapStringToOb& AddMap(History& h, std::vector<std::pair<std::string, std::unique_ptr<CPortStatItem>>> samples)
{
    CMapStringToOb* pMap = h.AddTail(std::make_unique<CMapStringToOb>());
    for (auto& [strKey, p] : samples)
        pMap->SetAt(strKey, std::move(p));
    return *pMap;
}

class PortHistoryTest : public ::testing::Test {
protected:
    void Age(int64_t now)
    {
        AgePortHistory(history, now, [this] { ++nPauses; });
    }

    TimeZone zone {"UTC0"};
    History history;
    int nPauses = 0;
};

TEST_F(PortHistoryTest, LocalHourStart)
{
    EXPECT_EQ(LocalHourStart(k2200), k2200);
    EXPECT_EQ(LocalHourStart(k2200 + 3599), k2200);
    EXPECT_EQ(LocalHourStart(k2200 + 3600), k2200 + 3600);
    {
        // Half an hour ahead of UTC: local hours start at 30 minutes past.
        TimeZone india("IST-5:30");
        EXPECT_EQ(LocalHourStart(k2200 + 100), k2200 - 1800);
        EXPECT_EQ(LocalHourStart(k2200 + 1800), k2200 + 1800);
    }
}

TEST_F(PortHistoryTest, RawSamplesFoldWhenTheirHourHasPassed)
{
    const int64_t t1020 = k2200 - 12 * kHour + 20 * 60; // 10:20
    const int64_t t1040 = t1020 + 20 * 60;              // 10:40
    AddMap(history, {});
    history.GetTail()->SetAt("A/1", Sample(t1040, "30", "2"));
    history.GetTail()->SetAt("B/1", Sample(t1040, "5", "0"));
    AddMap(history, {});
    history.GetTail()->SetAt("A/1", Sample(t1020, "10", "1"));

    // Still within 10:xx, and up to 11:00 exclusive: nothing moves.
    for (int64_t now : {t1040 + 60, t1020 - 20 * 60 + kHour - 1}) {
        Age(now);
        ASSERT_EQ(history.GetCount(), 2u);
    }

    // At 11:00 both samples of A fold into one sample stamped 10:00.
    Age(t1020 - 20 * 60 + kHour);
    ASSERT_EQ(history.GetCount(), 1u);
    const CMapStringToOb& hourly = *history.GetHead();
    ASSERT_EQ(hourly.GetCount(), 2u);
    const CPortStatItem* pA = hourly.Lookup("A/1");
    ASSERT_NE(pA, nullptr);
    EXPECT_EQ(pA->m_strTime, std::to_string(t1020 - 20 * 60));
    EXPECT_EQ(pA->m_strSpeed, "100000000");
    EXPECT_EQ(pA->m_strRcvRate, "20.00");
    EXPECT_EQ(pA->m_strErrRate, "2"); // 1.5 rounds to even
    // A port with one sample in the hour keeps its texts as they were.
    EXPECT_EQ(hourly.Lookup("B/1")->m_strRcvRate, "5");

    // The hourly sample is on the hour: it is never folded again.
    Age(k2200 + 20 * kDay);
    ASSERT_EQ(history.GetCount(), 1u);
    EXPECT_EQ(history.GetHead()->Lookup("A/1")->m_strRcvRate, "20.00");
}

TEST_F(PortHistoryTest, FoldingIsAPairwiseMeanInVisitOrder)
{
    const int64_t t = k2200 - 3 * kHour;
    AddMap(history, {}).SetAt("A/1", Sample(t + 60, "10", "1"));
    AddMap(history, {}).SetAt("A/1", Sample(t + 120, "30", "2"));
    AddMap(history, {}).SetAt("A/1", Sample(t + 180, "60", "6"));
    // A map of the current hour stays where it is, after the new hourly map.
    AddMap(history, {}).SetAt("A/1", Sample(k2200 + 10, "99", "9"));

    Age(k2200 + 600);
    ASSERT_EQ(history.GetCount(), 2u);
    const CPortStatItem* pA = history.GetHead()->Lookup("A/1");
    EXPECT_EQ(pA->m_strTime, std::to_string(t));
    EXPECT_EQ(pA->m_strRcvRate, "40.00"); // (10 + 30) / 2 = 20, then (20 + 60) / 2
    EXPECT_EQ(pA->m_strXmtRate, "40.00");
    EXPECT_EQ(pA->m_strErrRate, "4");
    EXPECT_EQ(pA->m_strBcastRate, "4");
    EXPECT_EQ(history.GetTail()->Lookup("A/1")->m_strRcvRate, "99");
}

TEST_F(PortHistoryTest, AgeLimit)
{
    const int64_t now = k2200 + 600;
    const struct {
        const char* pszKey;
        int64_t t;
        bool bKept;
    } cases[] = {
        {"30 days 23 hours", now - 600 - 30 * kDay - 23 * kHour, true},
        {"31 days", now - 600 - 31 * kDay, false},
        {"32 days", now - 600 - 32 * kDay, false},
        {"in the future", now + 5 * kHour, true},
    };
    CMapStringToOb& map = AddMap(history, {});
    for (const auto& c : cases)
        map.SetAt(c.pszKey, Sample(c.t));
    map.SetAt("unreadable time", Sample(0));
    map.Lookup("unreadable time")->m_strTime = "soon";

    Age(now);
    ASSERT_EQ(history.GetCount(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszKey);
        EXPECT_EQ(history.GetHead()->Lookup(c.pszKey) != nullptr, c.bKept);
    }
    EXPECT_EQ(history.GetHead()->Lookup("unreadable time"), nullptr);
}

TEST_F(PortHistoryTest, SampleCap)
{
    // 250,010 hourly samples: the first 250,001 visited stay, the rest go,
    // and a map left empty leaves the list.
    CMapStringToOb& first = AddMap(history, {});
    for (int i = 0; i < 250000; ++i)
        first.SetAt(std::to_string(i), Sample(k2200 - kHour));
    CMapStringToOb& second = AddMap(history, {});
    for (int i = 0; i < 10; ++i)
        second.SetAt("x" + std::to_string(i), Sample(k2200 - kHour));
    auto pThird = std::make_unique<CMapStringToOb>();
    pThird->SetAt("late", Sample(k2200 - 2 * kHour));
    history.AddTail(std::move(pThird));

    Age(k2200 + 60);
    ASSERT_EQ(history.GetCount(), 2u);
    EXPECT_EQ(history.GetHead()->GetCount(), 250000u);
    EXPECT_EQ(history.GetTail()->GetCount(), 1u);
    EXPECT_EQ(nPauses, 5001); // one before every 50th visit, 250,011 visits
}

TEST_F(PortHistoryTest, SnapshotTakesEveryPort)
{
    CObMap<CDbItem> ports;
    auto pPort = std::make_unique<CDbItem>();
    pPort->m_strPortLastSeen = "1700000000";
    pPort->m_strPortSpeed = "10000000000";
    pPort->m_strRcvRate = "10.000";
    pPort->m_strXmtRate = "0.100";
    pPort->m_strErrRate = "3";
    pPort->m_strBcastRate = "500";
    ports.SetAt("0016E3000100/1", std::move(pPort));
    auto pRemoved = std::make_unique<CDbItem>();
    pRemoved->m_bPortRemoved = 1;
    ports.SetAt("0016E3000100/2", std::move(pRemoved));

    auto pSnapshot = TakePortSnapshot(ports);
    ASSERT_EQ(pSnapshot->GetCount(), 2u);
    const CPortStatItem* p = pSnapshot->Lookup("0016E3000100/1");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_strTime, "1700000000");
    EXPECT_EQ(p->m_strSpeed, "10000000000");
    EXPECT_EQ(p->m_strRcvRate, "10.000");
    EXPECT_EQ(p->m_strXmtRate, "0.100");
    EXPECT_EQ(p->m_strErrRate, "3");
    EXPECT_EQ(p->m_strBcastRate, "500");
    EXPECT_NE(pSnapshot->Lookup("0016E3000100/2"), nullptr);
}

} // namespace
