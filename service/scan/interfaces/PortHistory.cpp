/*
 * Turns the rates on port records into samples and thins them out with age. TakePortSnapshot makes
 * a map with one sample per port; AgePortHistory walks a list of such maps, leaves the current
 * hour's samples raw and folds older raw ones into a new hourly map at the head. An hourly sample
 * is known only by its time, which is exactly the start of a local hour.
 */
#include "service/scan/interfaces/PortHistory.h"

#include <ctime>
#include <optional>
#include <string>

#include "common/text/DecimalText.h"
#include "common/records/PortStatItem.h"
#include "service/scan/interfaces/PortRates.h"

namespace {

using CSample = CPortSampleMap::CSample;
using Texts = CPortStatItemTexts;

// Folds a raw sample into the hourly map.
void Fold(CPortSampleMap::CBuilder& hourly, std::string_view strKey, const CSample& sample, int64_t nHour)
{
    // The first sample of a key goes in whole, with its time moved to the hour start, so that the
    // next ageing takes it for hourly and does not fold it again.
    const std::optional<CSample> hour = hourly.Lookup(strKey);
    if (!hour) {
        const std::string strHour = FormatDecimal(nHour);
        CSample first = sample;
        first[Texts::k_m_strTime] = strHour;
        hourly.Set(strKey, first);
        return;
    }
    // Averages the stored value with the new one, so later samples weigh more: 10, 20 and 40 give
    // 15, then 27.5.
    auto mean = [&](size_t i, int nDecimals) {
        return FormatFixed((ReadNumber((*hour)[i]) + ReadNumber(sample[i])) / 2, nDecimals);
    };
    const std::string strRcvRate = mean(Texts::k_m_strRcvRate, 2);
    const std::string strXmtRate = mean(Texts::k_m_strXmtRate, 2);
    const std::string strErrRate = mean(Texts::k_m_strErrRate, 0);
    const std::string strBcastRate = mean(Texts::k_m_strBcastRate, 0);
    CSample folded = *hour;
    folded[Texts::k_m_strRcvRate] = strRcvRate;
    folded[Texts::k_m_strXmtRate] = strXmtRate;
    folded[Texts::k_m_strErrRate] = strErrRate;
    folded[Texts::k_m_strBcastRate] = strBcastRate;
    hourly.Set(strKey, folded);
}

} // namespace

// Subtracting local minutes and seconds also suits zones off by half an hour: at UTC+5:30, 7384 is
// 7:33:04 and gives 5400, which is 7:00. The fallback uses UTC hours and rounds down below zero
// too: -1 gives -3600.
int64_t LocalHourStart(int64_t t)
{
    const time_t tt = static_cast<time_t>(t);
    struct tm local { };
    if (localtime_r(&tt, &local) == nullptr)
        return t - ((t % 3600) + 3600) % 3600;
    return t - (local.tm_min * 60 + local.tm_sec);
}

void AgePortHistory(CPortHistoryList& history, int64_t now, const std::function<void()>& pause)
{
    const int64_t nCurrentHour = LocalHourStart(now);
    CPortSampleMap::CBuilder hourly;
    int64_t nVisited = 0;
    for (auto itMap = history.begin(); itMap != history.end();) {
        CPortSampleMap& map = **itMap;
        map.RemoveIf([&](std::string_view strKey, const CSample& sample) {
            const int64_t t = ReadDecimal(sample[Texts::k_m_strTime]);
            const int64_t nHour = LocalHourStart(t);
            bool bKeep = false;
            // A sample that is too old or past the cap is removed without being folded. The count
            // runs over all maps, so those earlier in the list use up the cap first.
            if ((now - t) / 86400 <= kHistoryKeepDays && nVisited <= kHistorySampleCap) {
                // An hourly sample, or a raw one of the current hour, stays.
                bKeep = t == nHour || nCurrentHour - nHour < 3600;
                if (!bKeep)
                    Fold(hourly, strKey, sample, nHour);
            }
            if (nVisited % 50 == 0)
                pause();
            ++nVisited;
            return !bKeep;
        });
        itMap = map.IsEmpty() ? history.Erase(itMap) : std::next(itMap);
    }
    // Added after the loop, so this pass does not visit the new map.
    if (!hourly.IsEmpty())
        history.AddHead(hourly.TakeMap());
}

std::unique_ptr<CPortSampleMap> TakePortSnapshot(const CObMap<CDbItem>& ports)
{
    auto sampleOf = [](const CDbItem& port) {
        CSample sample;
        sample[Texts::k_m_strTime] = port.m_strPortLastSeen.View();
        sample[Texts::k_m_strSpeed] = port.m_strPortSpeed.View();
        sample[Texts::k_m_strRcvRate] = port.m_strRcvRate.View();
        sample[Texts::k_m_strXmtRate] = port.m_strXmtRate.View();
        sample[Texts::k_m_strErrRate] = port.m_strErrRate.View();
        sample[Texts::k_m_strBcastRate] = port.m_strBcastRate.View();
        return sample;
    };
    // The buffer is taken at its size at once: growing it would copy it.
    size_t nBytes = 0;
    // The ports are read twice, first to count bytes and then to add, and no lock is taken here:
    // the map must stay unchanged throughout.
    for (const auto& [strKey, pPort] : ports)
        nBytes += CPortSampleMap::EntryBytes(strKey, sampleOf(*pPort));
    auto pSnapshot = std::make_unique<CPortSampleMap>();
    pSnapshot->Reserve(nBytes);
    for (const auto& [strKey, pPort] : ports)
        pSnapshot->Add(strKey, sampleOf(*pPort));
    return pSnapshot;
}
