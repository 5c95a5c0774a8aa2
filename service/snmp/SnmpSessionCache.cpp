/*
 * Keeps a small vector of open channels and searches it linearly. Acquire hands back the entry
 * whose owner, peer, community, timeout and tries all match, and otherwise makes room and opens a
 * new one. The vector belongs to one thread, so no lock is taken. A pointer from Acquire stays
 * good until a later Acquire, Discard or DiscardOwner on that thread closes its entry.
 */
#include "service/snmp/SnmpSessionCache.h"

#include <algorithm>
#include <cstring>
#include <netinet/in.h>

namespace {

// Whether two IPv4 or IPv6 addresses with their ports are the same.
bool SamePeer(const sockaddr_storage& a, const sockaddr_storage& b)
{
    if (a.ss_family != b.ss_family)
        return false;
    const size_t n = a.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    // The comparison also covers the padding of an IPv4 address and the flow and scope fields of
    // an IPv6 one. A difference there costs a new channel but never matches a wrong peer.
    return std::memcmp(&a, &b, n) == 0;
}

} // namespace

CSnmpSessionCache& CSnmpSessionCache::ForThisThread()
{
    thread_local CSnmpSessionCache cache;
    return cache;
}

CSnmpSessionCache::~CSnmpSessionCache()
{
    while (!m_arrEntries.empty())
        Close(m_arrEntries.size() - 1);
}

void CSnmpSessionCache::Close(size_t i)
{
    m_arrEntries.erase(m_arrEntries.begin() + static_cast<std::ptrdiff_t>(i));
}

CSnmpV1Channel* CSnmpSessionCache::Acquire(const Key& key)
{
    if (!key.pPeer)
        return nullptr;
    for (size_t i = 0; i < m_arrEntries.size(); ++i) {
        Entry& e = m_arrEntries[i];
        if (e.nOwner != key.nOwner || !SamePeer(e.peer, *key.pPeer))
            continue;
        if (e.strCommunity == key.strCommunity && e.nTimeout == key.nTimeout && e.nRetries == key.nRetries) {
            e.nLastUse = ++m_nUses;
            return e.pChannel.get();
        }
        // The erase invalidates e, so the loop must end here. Nothing is missed, because an owner
        // and peer have at most one entry.
        Close(i); // the agent is asked with other settings now
        break;
    }
    if (m_arrEntries.size() >= kCapacity) {
        // Last uses of 5, 9, 6 and 7 close the entry with 5. This happens before the open, so a
        // failed open still leaves the cache one entry shorter.
        auto oldest = std::min_element(m_arrEntries.begin(), m_arrEntries.end(),
                                       [](const Entry& a, const Entry& b) { return a.nLastUse < b.nLastUse; });
        Close(static_cast<size_t>(oldest - m_arrEntries.begin()));
    }
    std::unique_ptr<CSnmpV1Channel> pChannel = CSnmpV1Channel::Open(*key.pPeer, key.nTimeout);
    if (!pChannel)
        return nullptr;
    m_arrEntries.push_back({key.nOwner, *key.pPeer, std::string(key.strCommunity), key.nTimeout, key.nRetries,
                            std::move(pChannel), ++m_nUses});
    return m_arrEntries.back().pChannel.get();
}

void CSnmpSessionCache::Discard(CSnmpV1Channel* pChannel)
{
    for (size_t i = 0; i < m_arrEntries.size(); ++i)
        if (m_arrEntries[i].pChannel.get() == pChannel) {
            Close(i);
            return;
        }
}

void CSnmpSessionCache::DiscardOwner(uint64_t nOwner)
{
    // Runs from the back because Close shifts later entries down: with matches at 1 and 2, closing
    // 2 first leaves 1 in place.
    for (size_t i = m_arrEntries.size(); i-- > 0;)
        if (m_arrEntries[i].nOwner == nOwner)
            Close(i);
}
