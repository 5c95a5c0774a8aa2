#include "service/scan/interfaces/PortHistory.h"

#include <ctime>

#include "common/text/DecimalText.h"
#include "common/records/PortStatItem.h"
#include "service/scan/interfaces/PortRates.h"

namespace {

// Folds a raw sample into the hourly map.
void Fold(CMapStringToOb& hourly, const std::string& strKey, const CPortStatItem& sample, int64_t nHour)
{
    CPortStatItem* pHour = hourly.Lookup(strKey);
    if (pHour == nullptr) {
        auto pNew = std::make_unique<CPortStatItem>(sample);
        pNew->m_strTime = FormatDecimal(nHour);
        hourly.SetAt(strKey, std::move(pNew));
        return;
    }
    auto mean = [](const std::string& a, const std::string& b, int nDecimals) {
        return FormatFixed((ReadNumber(a) + ReadNumber(b)) / 2, nDecimals);
    };
    pHour->m_strRcvRate = mean(pHour->m_strRcvRate, sample.m_strRcvRate, 2);
    pHour->m_strXmtRate = mean(pHour->m_strXmtRate, sample.m_strXmtRate, 2);
    pHour->m_strErrRate = mean(pHour->m_strErrRate, sample.m_strErrRate, 0);
    pHour->m_strBcastRate = mean(pHour->m_strBcastRate, sample.m_strBcastRate, 0);
}

} // namespace

int64_t LocalHourStart(int64_t t)
{
    const time_t tt = static_cast<time_t>(t);
    struct tm local { };
    if (localtime_r(&tt, &local) == nullptr)
        return t - ((t % 3600) + 3600) % 3600;
    return t - (local.tm_min * 60 + local.tm_sec);
}

void AgePortHistory(CObList<CMapStringToOb>& history, int64_t now, const std::function<void()>& pause)
{
    const int64_t nCurrentHour = LocalHourStart(now);
    auto pHourly = std::make_unique<CMapStringToOb>();
    int64_t nVisited = 0;
    for (auto itMap = history.begin(); itMap != history.end();) {
        CMapStringToOb& map = **itMap;
        for (auto it = map.begin(); it != map.end();) {
            const CPortStatItem& sample = *it.Value();
            const int64_t t = ReadDecimal(sample.m_strTime);
            const int64_t nHour = LocalHourStart(t);
            bool bKeep = false;
            if ((now - t) / 86400 <= kHistoryKeepDays && nVisited <= kHistorySampleCap) {
                // An hourly sample, or a raw one of the current hour, stays.
                bKeep = t == nHour || nCurrentHour - nHour < 3600;
                if (!bKeep)
                    Fold(*pHourly, it.Key(), sample, nHour);
            }
            if (nVisited % 50 == 0)
                pause();
            ++nVisited;
            it = bKeep ? std::next(it) : map.Erase(it);
        }
        itMap = map.IsEmpty() ? history.Erase(itMap) : std::next(itMap);
    }
    if (!pHourly->IsEmpty())
        history.AddHead(std::move(pHourly));
}

std::unique_ptr<CMapStringToOb> TakePortSnapshot(const CObMap<CDbItem>& ports)
{
    auto pSnapshot = std::make_unique<CMapStringToOb>();
    // Each sample's texts are collected first and take one block of their size.
    CTextBlockBuilder& builder = CTextBlockBuilder::ForThisThread();
    for (const auto& [strKey, pPort] : ports) {
        auto pSample = std::make_unique<CPortStatItem>();
        builder.Clear();
        builder.Add(CPortStatItemTexts::k_m_strTime, pPort->m_strPortLastSeen);
        builder.Add(CPortStatItemTexts::k_m_strSpeed, pPort->m_strPortSpeed);
        builder.Add(CPortStatItemTexts::k_m_strRcvRate, pPort->m_strRcvRate);
        builder.Add(CPortStatItemTexts::k_m_strXmtRate, pPort->m_strXmtRate);
        builder.Add(CPortStatItemTexts::k_m_strErrRate, pPort->m_strErrRate);
        builder.Add(CPortStatItemTexts::k_m_strBcastRate, pPort->m_strBcastRate);
        pSample->m_texts.Assign(builder);
        pSnapshot->SetAt(strKey, std::move(pSample));
    }
    return pSnapshot;
}
