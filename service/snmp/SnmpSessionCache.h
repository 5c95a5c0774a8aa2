#pragma once
// The open SNMPv1 channels of one thread, so that a walk or a pass over an
// agent sends every request through one socket instead of opening a session
// per request. A thread keeps at most kCapacity sessions, one per requester
// and agent: asking for an agent with other settings (community, timeout,
// tries) closes the agent's old session; the least recently used one goes
// when the cache is full, and all of them go when the thread ends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/socket.h>

#include "service/snmp/SnmpV1Channel.h"

class CSnmpSessionCache {
public:
    static constexpr size_t kCapacity = 4;

    // What an open session was made with; equal keys may share it.
    struct Key {
        uint64_t nOwner = 0;                     // the requester
        const sockaddr_storage* pPeer = nullptr; // the agent's address and port
        std::string_view strCommunity;
        long nTimeout = 0; // microseconds
        int nRetries = 0;
    };

    // The calling thread's cache.
    static CSnmpSessionCache& ForThisThread();

    ~CSnmpSessionCache();

    // The open channel for key; opens one to its peer when there is none,
    // and returns nullptr when that fails. The agent's channel with other
    // settings is closed first.
    CSnmpV1Channel* Acquire(const Key& key);
    // Closes pChannel and forgets it: after a failed exchange a later request
    // must not read what the agent sends late.
    void Discard(CSnmpV1Channel* pChannel);
    // Closes every session of one requester (on its destruction).
    void DiscardOwner(uint64_t nOwner);

    size_t Size() const { return m_arrEntries.size(); }

private:
    struct Entry {
        uint64_t nOwner;
        sockaddr_storage peer;
        std::string strCommunity;
        long nTimeout;
        int nRetries;
        std::unique_ptr<CSnmpV1Channel> pChannel;
        uint64_t nLastUse;
    };
    void Close(size_t i);

    std::vector<Entry> m_arrEntries;
    uint64_t m_nUses = 0;
};
