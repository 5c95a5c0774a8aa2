/*
 * Keeps one map of alerts in key order and beside it a set of the keys that hold test alerts.
 * SetAt and Take update the two together, so the first test alert is found through the set without
 * a walk over the map.
 */
#include "service/core/AlertQueue.h"

#include <utility>

CAlertItem* CAlertQueue::SetAt(std::string_view strKey, std::unique_ptr<CAlertItem> pAlert)
{
    // Read before the move below, which leaves pAlert null.
    const bool bTest = pAlert->m_strKind == kTestAlertKind;
    auto [it, bNew] = m_map.try_emplace(std::string(strKey));
    it->second = std::move(pAlert);
    if (bTest)
        m_setTests.insert(it->first);
    else if (!bNew)
        m_setTests.erase(it->first);
    CAlertItem* pStored = it->second.get();
    // One more alert than before: at most one goes.
    if (m_map.size() > m_nMaxAlerts) {
        if (m_map.begin() == it) // the new alert is the oldest: it goes itself
            pStored = nullptr;
        // The result is discarded, which destroys the oldest record; pStored has been nulled by
        // now if it pointed there.
        Take(m_map.begin(), nullptr);
        ++m_nDropped;
    }
    return pStored;
}

CAlertItem* CAlertQueue::Lookup(std::string_view strKey) const
{
    const auto it = m_map.find(strKey);
    return it != m_map.end() ? it->second.get() : nullptr;
}

std::unique_ptr<CAlertItem> CAlertQueue::Take(Map::iterator it, std::string* pstrKey)
{
    m_setTests.erase(it->first);
    std::unique_ptr<CAlertItem> pAlert = std::move(it->second);
    if (pstrKey != nullptr)
        *pstrKey = it->first;
    m_map.erase(it);
    return pAlert;
}

std::unique_ptr<CAlertItem> CAlertQueue::TakeFirst(std::string* pstrKey)
{
    return m_map.empty() ? nullptr : Take(m_map.begin(), pstrKey);
}

std::unique_ptr<CAlertItem> CAlertQueue::TakeFirstTest(std::string* pstrKey)
{
    return m_setTests.empty() ? nullptr : Take(m_map.find(*m_setTests.begin()), pstrKey);
}
