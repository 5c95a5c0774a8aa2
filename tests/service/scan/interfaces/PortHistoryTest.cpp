// The port history: folding into hourly samples, ageing, the sample cap and
// the snapshot, against a clock and a time zone the test sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/archive/Archive.h"
#include "common/archive/ObList.h"
#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/records/MapStringToOb.h"
#include "common/records/PortStatItem.h"
#include "service/scan/interfaces/PortHistory.h"

namespace {

using History = CPortHistoryList;
using Texts = CPortStatItemTexts;

// Sets the process's time zone for one test.
class TimeZone {
public:
    // Instances must nest: each puts back what it found, so a zone opened inside a test gives way
    // to the fixture's zone when its block ends.
    explicit TimeZone(const char* pszZone)
    {
        // The old value is copied before setenv runs, as the text getenv points to may not outlive
        // the change. An empty optional means TZ was not set, which differs from set but empty.
        if (const char* p = std::getenv("TZ"))
            m_strOld = p;
        setenv("TZ", pszZone, 1);
        // The C library keeps its own reading of TZ; without this call local time conversions
        // could go on using the former zone.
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

// One text serves both receive and transmit, the other both errors and broadcasts; a test that
// must tell the two of a pair apart sets the second one itself.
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

// Appends a map holding the samples of records (a map of records is the
// handy way to write them down).
CPortSampleMap& AddMap(History& h, const CMapStringToOb& records)
{
    return *h.AddTail(CPortSampleMap::FromRecords(records));
}
CPortSampleMap& AddMap(History& h, const std::string& strKey, std::unique_ptr<CPortStatItem> pSample)
{
    CMapStringToOb records;
    records.SetAt(strKey, std::move(pSample));
    return AddMap(h, records);
}

// Text i of the sample under the key, or "(none)".
std::string Text(const CPortSampleMap& map, const std::string& strKey, size_t i)
{
    const auto sample = map.Lookup(strKey);
    return sample ? std::string((*sample)[i]) : "(none)";
}

// The ageing written plainly over maps of records, to check the service's
// compact maps against.
void AgeRecords(CObList<CMapStringToOb>& history, int64_t now)
{
    // The mean is taken from the texts already stored, so the rounding of one fold goes into the
    // next: 1 and 2 give "2", and that with 6 gives "4".
    auto mean = [](std::string_view a, std::string_view b, int nDecimals) {
        return FormatFixed((ReadNumber(a) + ReadNumber(b)) / 2, nDecimals);
    };
    // Shared by all maps of the list, so samples of one port in different maps meet here. It
    // starts empty on each call; hourly samples from earlier calls are not merged with new ones.
    auto pHourly = std::make_unique<CMapStringToOb>();
    int64_t nVisited = 0;
    for (auto itMap = history.begin(); itMap != history.end();) {
        CMapStringToOb& map = **itMap;
        for (auto it = map.begin(); it != map.end();) {
            const CPortStatItem& sample = *it.Value();
            const int64_t t = ReadDecimal(sample.m_strTime);
            const int64_t nHour = LocalHourStart(t);
            bool bKeep = false;
            // The count runs over the whole list in visit order and also rises for samples that
            // are too old. Comparing before the increment with <= lets one more than the cap
            // through: with a cap of 250,000, visits 0 to 250,000 pass.
            const bool bWithinCap = nVisited++ <= kHistorySampleCap;
            // The division drops the part of a day, so 30 days 23 hours counts as 30. A sample
            // from the future gives zero or less and passes.
            if ((now - t) / 86400 <= kHistoryKeepDays && bWithinCap) {
                // A sample on the hour stays, which is what keeps an already folded one from
                // moving again. Others stay until the next local hour begins: one of 10:40 gives a
                // difference of 0 at 10:59 and 3600 at 11:00, when it folds.
                bKeep = t == nHour || LocalHourStart(now) - nHour < 3600;
                // The lookup goes by port key alone. Later samples change only the four rates;
                // time and speed remain those of the first sample visited.
                if (CPortStatItem* pHour = bKeep ? nullptr : pHourly->Lookup(it.Key())) {
                    pHour->m_strRcvRate = mean(pHour->m_strRcvRate.View(), sample.m_strRcvRate.View(), 2);
                    pHour->m_strXmtRate = mean(pHour->m_strXmtRate.View(), sample.m_strXmtRate.View(), 2);
                    pHour->m_strErrRate = mean(pHour->m_strErrRate.View(), sample.m_strErrRate.View(), 0);
                    pHour->m_strBcastRate = mean(pHour->m_strBcastRate.View(), sample.m_strBcastRate.View(), 0);
                } else if (!bKeep) {
                    // The first sample is copied whole and only its time moves to the hour start,
                    // so a lone sample keeps its rate texts unformatted.
                    pHourly->SetAt(it.Key(), std::make_unique<CPortStatItem>(sample))->m_strTime =
                        std::to_string(nHour);
                }
            }
            // Erasing comes last because the sample reference points into the map. Samples that
            // are too old or past the cap reach this point without having been folded, and so
            // vanish.
            it = bKeep ? std::next(it) : map.Erase(it);
        }
        itMap = map.IsEmpty() ? history.Erase(itMap) : std::next(itMap);
    }
    // Added after the loop, so that this pass does not visit the new map and use up the cap on it.
    if (!pHourly->IsEmpty())
        history.AddHead(std::move(pHourly));
}

// Takes either kind of list, so that the compact maps and the maps of records can be compared in
// their archived form.
template <class List>
std::string Bytes(List& list)
{
    CArchive ar = CArchive::ForWriting();
    list.Serialize(ar);
    return ar.TakeBytes();
}

class PortHistoryTest : public ::testing::Test {
protected:
    void Age(int64_t now)
    {
        AgePortHistory(history, now, [this] { ++nPauses; });
    }

    // Set before each test body and restored after it, so that local hours match UTC hours
    // whatever zone the machine runs in.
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
        // A minus sign in TZ means east of Greenwich. 22:01:40 UTC is 03:31:40 there, and its hour
        // began at 03:00, which is 21:30 UTC.
        EXPECT_EQ(LocalHourStart(k2200 + 100), k2200 - 1800);
        EXPECT_EQ(LocalHourStart(k2200 + 1800), k2200 + 1800);
    }
}

TEST_F(PortHistoryTest, RawSamplesFoldWhenTheirHourHasPassed)
{
    const int64_t t1020 = k2200 - 12 * kHour + 20 * 60; // 10:20
    const int64_t t1040 = t1020 + 20 * 60;              // 10:40
    CMapStringToOb newer;
    newer.SetAt("A/1", Sample(t1040, "30", "2"));
    newer.SetAt("B/1", Sample(t1040, "5", "0"));
    AddMap(history, newer);
    AddMap(history, "A/1", Sample(t1020, "10", "1"));

    // Still within 10:xx, and up to 11:00 exclusive: nothing moves.
    for (int64_t now : {t1040 + 60, t1020 - 20 * 60 + kHour - 1}) {
        // The second time tried is 10:59:59, the last second at which the 10:xx samples are still
        // raw.
        Age(now);
        ASSERT_EQ(history.GetCount(), 2u);
    }

    // At 11:00 both samples of A fold into one sample stamped 10:00.
    Age(t1020 - 20 * 60 + kHour);
    ASSERT_EQ(history.GetCount(), 1u);
    const CPortSampleMap& hourly = *history.GetHead();
    ASSERT_EQ(hourly.GetCount(), 2u);
    EXPECT_EQ(Text(hourly, "A/1", Texts::k_m_strTime), std::to_string(t1020 - 20 * 60));
    EXPECT_EQ(Text(hourly, "A/1", Texts::k_m_strSpeed), "100000000");
    EXPECT_EQ(Text(hourly, "A/1", Texts::k_m_strRcvRate), "20.00");
    EXPECT_EQ(Text(hourly, "A/1", Texts::k_m_strErrRate), "2"); // 1.5 rounds to even
    // A port with one sample in the hour keeps its texts as they were.
    EXPECT_EQ(Text(hourly, "B/1", Texts::k_m_strRcvRate), "5");

    // The hourly sample is on the hour: it is never folded again.
    Age(k2200 + 20 * kDay);
    // The sample is about 20 days old here, still inside the age limit, so its survival rests on
    // the rule for samples on the hour.
    ASSERT_EQ(history.GetCount(), 1u);
    EXPECT_EQ(Text(*history.GetHead(), "A/1", Texts::k_m_strRcvRate), "20.00");
}

TEST_F(PortHistoryTest, FoldingIsAPairwiseMeanInVisitOrder)
{
    const int64_t t = k2200 - 3 * kHour;
    AddMap(history, "A/1", Sample(t + 60, "10", "1"));
    AddMap(history, "A/1", Sample(t + 120, "30", "2"));
    AddMap(history, "A/1", Sample(t + 180, "60", "6"));
    // A map of the current hour stays where it is, after the new hourly map.
    AddMap(history, "A/1", Sample(k2200 + 10, "99", "9"));

    Age(k2200 + 600);
    ASSERT_EQ(history.GetCount(), 2u);
    const CPortSampleMap& hourly = *history.GetHead();
    EXPECT_EQ(Text(hourly, "A/1", Texts::k_m_strTime), std::to_string(t));
    EXPECT_EQ(Text(hourly, "A/1", Texts::k_m_strRcvRate), "40.00"); // (10 + 30) / 2 = 20, then (20 + 60) / 2
    EXPECT_EQ(Text(hourly, "A/1", Texts::k_m_strXmtRate), "40.00");
    // (1 + 2) / 2 is stored as "2", then (2 + 6) / 2 gives 4. An even mean of the three receive
    // rates would be 33.33 and not 40, so the visit order is part of the result.
    EXPECT_EQ(Text(hourly, "A/1", Texts::k_m_strErrRate), "4");
    EXPECT_EQ(Text(hourly, "A/1", Texts::k_m_strBcastRate), "4");
    EXPECT_EQ(Text(*history.GetTail(), "A/1", Texts::k_m_strRcvRate), "99");
}

TEST_F(PortHistoryTest, AgeLimit)
{
    // Taking the 600 seconds off again puts the past cases exactly on the hour, so none of them
    // folds and age alone decides.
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
    CMapStringToOb records;
    for (const auto& c : cases)
        records.SetAt(c.pszKey, Sample(c.t));
    records.SetAt("unreadable time", Sample(0));
    // Overwritten afterwards because Sample takes only a number. A time that cannot be read must
    // lead to the sample being dropped, not kept for good.
    records.Lookup("unreadable time")->m_strTime = "soon";
    AddMap(history, records);

    Age(now);
    ASSERT_EQ(history.GetCount(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszKey);
        EXPECT_EQ(history.GetHead()->Lookup(c.pszKey).has_value(), c.bKept);
    }
    EXPECT_FALSE(history.GetHead()->Lookup("unreadable time"));
}

TEST_F(PortHistoryTest, SampleCap)
{
    // 250,010 hourly samples: the first 250,001 visited stay, the rest go,
    // and a map left empty leaves the list.
    {
        CMapStringToOb first;
        // All samples of this test lie on the hour and are hours old at most, so neither folding
        // nor age removes one and only the cap can.
        for (int i = 0; i < 250000; ++i)
            first.SetAt(std::to_string(i), Sample(k2200 - kHour));
        AddMap(history, first);
    }
    CMapStringToOb second;
    for (int i = 0; i < 10; ++i)
        second.SetAt("x" + std::to_string(i), Sample(k2200 - kHour));
    AddMap(history, second);
    AddMap(history, "late", Sample(k2200 - 2 * kHour));

    Age(k2200 + 60);
    ASSERT_EQ(history.GetCount(), 2u);
    EXPECT_EQ(history.GetHead()->GetCount(), 250000u);
    // The first map uses visits 0 to 249,999; visit 250,000 is the one sample of the second map
    // that still passes. The map holding "late" is emptied and leaves the list.
    EXPECT_EQ(history.GetTail()->GetCount(), 1u);
    // Counted from 0, the visits 0, 50 and so on up to 250,000 make 5001 pauses, the first before
    // any sample is looked at.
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
    // A port marked as removed, with no rates set, must still get its entry in the snapshot.
    auto pRemoved = std::make_unique<CDbItem>();
    pRemoved->m_bPortRemoved = 1;
    ports.SetAt("0016E3000100/2", std::move(pRemoved));

    auto pSnapshot = TakePortSnapshot(ports);
    ASSERT_EQ(pSnapshot->GetCount(), 2u);
    const auto sample = pSnapshot->Lookup("0016E3000100/1");
    ASSERT_TRUE(sample);
    // Compares the texts by position: time, speed, receive, transmit, errors, broadcasts. They
    // must come through unchanged, including a speed too large for 32 bits.
    const std::vector<std::string> texts((*sample).begin(), (*sample).end());
    EXPECT_EQ(texts, (std::vector<std::string> {"1700000000", "10000000000", "10.000", "0.100", "3", "500"}));
    EXPECT_TRUE(pSnapshot->Lookup("0016E3000100/2"));
}

// Random histories aged a few times over, with a new snapshot after each
// ageing, as the scanner does: the compact maps must give the bytes that
// the plain ageing of records gives.
TEST_F(PortHistoryTest, AgeingGivesTheBytesOfThePlainAgeingOfRecords)
{
    // The fixed seed makes each run draw the same numbers, so a failing round, named by the trace,
    // can be repeated.
    std::mt19937 random(77);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // The empty text and "abc" are there so that both ageings must also treat unreadable rates
    // alike.
    const char* aRates[] = {"0", "1.000", "12.5", "3.14159", "", "99.99", "abc", "250"};
    for (int nRound = 0; nRound < 40; ++nRound) {
        SCOPED_TRACE(nRound);
        int64_t now = k2200 + pick(int(kHour));
        auto snapshot = [&] {
            auto pRecords = std::make_unique<CMapStringToOb>();
            for (int i = pick(60); i > 0; --i) {
                int64_t t = now - pick(3) * kHour - pick(int(kHour));
                // About one sample in six is put on the hour, to be kept in place rather than
                // folded; about one in ten, below, is made 31 days old or more, to be dropped.
                if (pick(6) == 0)
                    t = LocalHourStart(t);
                if (pick(10) == 0)
                    t = now - 31 * kDay - pick(int(kDay));
                auto pSample = Sample(t, aRates[pick(8)], aRates[pick(8)]);
                // Drawn separately from the receive rate, so that a mix-up of the two fields would
                // show in the bytes.
                pSample->m_strXmtRate = aRates[pick(8)];
                pSample->m_strBcastRate = aRates[pick(8)];
                pRecords->SetAt("P" + std::to_string(pick(40)) + "/" + std::to_string(pick(3)), std::move(pSample));
            }
            return pRecords;
        };
        CObList<CMapStringToOb> records;
        History compact;
        for (int nMaps = 1 + pick(5); nMaps > 0; --nMaps) {
            auto pRecords = snapshot();
            // The compact copy is made first, as the next line moves the records away.
            compact.AddTail(CPortSampleMap::FromRecords(*pRecords));
            records.AddTail(std::move(pRecords));
        }
        // Equal bytes before any ageing mean that a later difference stems from the passes below.
        ASSERT_EQ(Bytes(compact), Bytes(records));
        for (int nPass = 0; nPass < 4; ++nPass) {
            // Steps of 20 to just under 80 minutes let some passes stay within the hour and others
            // cross into a later one.
            now += 20 * 60 + pick(int(kHour));
            AgeRecords(records, now);
            AgePortHistory(compact, now, [] {});
            auto pRecords = snapshot();
            // New snapshots go to the head, before the hourly map just made, so the next pass
            // visits the newest samples first.
            compact.AddHead(CPortSampleMap::FromRecords(*pRecords));
            records.AddHead(std::move(pRecords));
            ASSERT_EQ(Bytes(compact), Bytes(records)) << "pass " << nPass;
        }
    }
}

} // namespace
