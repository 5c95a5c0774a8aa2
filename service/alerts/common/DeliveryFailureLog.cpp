/*
 * Limits the log lines about failed deliveries with one map entry per destination, which holds the
 * time of its last line and the number of failures held back since. Report either adds a failure
 * to that number or logs it and starts the entry afresh.
 */
#include "service/alerts/common/DeliveryFailureLog.h"

#include "platform/EventLog.h"

namespace {

// Destinations remembered at most; beyond it the quiet ones are forgotten.
constexpr size_t kMaxDestinations = 1024;

} // namespace

bool CDeliveryFailureLog::Report(const std::string& strDestination, const std::string& strKind,
                                 const std::string& strWhy, int64_t tNow)
{
    auto it = m_mapDestinations.find(strDestination);
    // A clock set back counts as a minute gone by.
    if (it != m_mapDestinations.end() && tNow >= it->second.tLogged && tNow - it->second.tLogged < kQuietSeconds) {
        ++it->second.nHeld;
        return false;
    }
    if (it == m_mapDestinations.end()) {
        // Entries still in their quiet minute stay, since forgetting one would let its next
        // failure be logged at once.
        if (m_mapDestinations.size() >= kMaxDestinations)
            std::erase_if(m_mapDestinations, [tNow](const auto& item) {
                return tNow < item.second.tLogged || tNow - item.second.tLogged >= kQuietSeconds;
            });
        it = m_mapDestinations.emplace(strDestination, Destination {}).first;
    }
    // Read before the entry is reset. With a line logged at 100, failures at 130 and 159 are held
    // back, and one at 160 is logged with a count of 2.
    const int64_t nHeld = it->second.nHeld;
    it->second = Destination {tNow, 0};
    if (nHeld > 0)
        LogEvent("Alert %s not delivered (%s) to %s: %s (and %lld more failures to it in the minute before)",
                 m_strChannel.c_str(), strKind.c_str(), strDestination.c_str(), strWhy.c_str(),
                 static_cast<long long>(nHeld));
    else
        LogEvent("Alert %s not delivered (%s) to %s: %s", m_strChannel.c_str(), strKind.c_str(), strDestination.c_str(),
                 strWhy.c_str());
    return true;
}
