#pragma once
// The queue of one alert channel: copies of the alerts the channel has yet
// to deliver, taken in key order (seconds, then the number within the
// second) without a walk over the queue.
//
// The queue is bounded: past kMaxAlerts the oldest alert is dropped, so a
// storm, or a peer that takes nothing, costs at most the bound's memory.
// An alert with the usual texts costs some 500 bytes here (the record, its
// texts and the tree node with its key), so a full queue holds about 5 MB,
// and the four channels' queues together about 20 MB. The drops are counted
// until the channel tells them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "common/records/AlertItem.h"
#include "common/records/AlertKey.h"

// The kind of the alerts that the test requests queue.
inline constexpr const char* kTestAlertKind = "Test Alert";

class CAlertQueue {
    struct KeyOrder {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return AlertKeyLess(a, b); }
    };
    using Map = std::map<std::string, std::unique_ptr<CAlertItem>, KeyOrder>;

public:
    // More than two and a half hours of alerts at one a second.
    static constexpr size_t kMaxAlerts = 10000;

    explicit CAlertQueue(size_t nMaxAlerts = kMaxAlerts)
        : m_nMaxAlerts(nMaxAlerts)
    {
    }
    CAlertQueue(const CAlertQueue&) = delete;
    CAlertQueue& operator=(const CAlertQueue&) = delete;

    // Queues the alert under the key (a key already there gets the new
    // record); past the bound the oldest alert is dropped and counted.
    CAlertItem* SetAt(std::string_view strKey, std::unique_ptr<CAlertItem> pAlert);
    CAlertItem* Lookup(std::string_view strKey) const;
    size_t GetCount() const { return m_map.size(); }
    bool IsEmpty() const { return m_map.empty(); }
    size_t MaxAlerts() const { return m_nMaxAlerts; }

    // Takes the alert with the smallest key out of the queue; null when it
    // is empty.
    std::unique_ptr<CAlertItem> TakeFirst(std::string* pstrKey = nullptr);
    // The same among the test alerts only.
    std::unique_ptr<CAlertItem> TakeFirstTest(std::string* pstrKey = nullptr);
    bool HoldsTestAlert() const { return !m_setTests.empty(); }

    // The smallest and the largest key ("" when empty).
    std::string FirstKey() const { return m_map.empty() ? std::string() : m_map.begin()->first; }
    std::string LastKey() const { return m_map.empty() ? std::string() : m_map.rbegin()->first; }

    // Alerts dropped over the bound and not told yet; TakeDropped hands the
    // count over and starts it again from 0.
    size_t Dropped() const { return m_nDropped; }
    size_t TakeDropped() { return std::exchange(m_nDropped, 0); }

    // In key order; each item is the key and the record.
    Map::const_iterator begin() const { return m_map.begin(); }
    Map::const_iterator end() const { return m_map.end(); }

private:
    std::unique_ptr<CAlertItem> Take(Map::iterator it, std::string* pstrKey);

    size_t m_nMaxAlerts;
    Map m_map;
    std::set<std::string, KeyOrder> m_setTests; // the keys of the test alerts among them
    size_t m_nDropped = 0;
};
