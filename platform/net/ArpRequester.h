#pragma once
// ARP requests sent from the computer's own interfaces (a packet socket per
// interface, which needs CAP_NET_RAW). Each address is asked on the
// interface the kernel routes it to, and only when it lies on that link;
// an address behind a gateway, a local or a broadcast address is not asked.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/net/ArpPacket.h"
#include "platform/NetlinkRoute.h"

class CArpRequester {
public:
    CArpRequester();
    ~CArpRequester();
    CArpRequester(const CArpRequester&) = delete;
    CArpRequester& operator=(const CArpRequester&) = delete;

    // Asks the addresses address(0) to address(nCount - 1), one request
    // each, in that order. Every request waits up to m_timeout for its
    // answer, and at most m_nWindow wait at once, so that a range whose
    // addresses mostly stay silent is still covered in bounded time.
    // onAnswer(address, hardware address) is called as answers come in.
    // shouldGoOn is asked before each request; once it answers false the
    // sweep ends without waiting for what is outstanding.
    void Resolve(uint32_t nCount, const std::function<uint32_t(uint32_t)>& address,
                 const std::function<void(uint32_t, const MacAddress&)>& onAnswer,
                 const std::function<bool()>& shouldGoOn);

    std::chrono::milliseconds m_timeout {1000};
    size_t m_nWindow = 32;

private:
    struct Interface;
    // The interface that nAddress is asked on, and the sender address to
    // use; null when it is not asked.
    Interface* InterfaceFor(uint32_t nAddress, uint32_t& nSource);
    Interface* OpenInterface(int nIfIndex);
    // Reads every waiting answer of every interface.
    void ReadAnswers(const std::function<void(uint32_t, const MacAddress&)>& onAnswer);

    CNetlinkRoute m_netlink;
    std::map<int, std::unique_ptr<Interface>> m_mapInterfaces;
    // Outstanding requests: address -> time the wait for it ends.
    std::map<uint32_t, std::chrono::steady_clock::time_point> m_mapPending;
};
