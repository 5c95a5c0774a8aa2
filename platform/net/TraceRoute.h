#pragma once
// Trace route over one raw ICMP socket. Each target is traced hop by hop with
// one probe in flight; several targets are traced at once, told apart by the
// probe numbers their answers carry or quote. Every target's work is bounded:
// a hop waits at most the hop wait, and a run of silent hops ends the target.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace zicmp {

struct TraceLimits {
    int nMaxHops = 30;                        // hops tried per target
    std::chrono::milliseconds hopWait {1000}; // wait for one hop's answer
    int nSilentHops = 3;                      // this many silent hops in a row end a target
    size_t nParallel = 64;                    // targets traced at once
};

class CTraceRoute {
public:
    explicit CTraceRoute(TraceLimits limits = {});
    ~CTraceRoute();
    CTraceRoute(const CTraceRoute&) = delete;
    CTraceRoute& operator=(const CTraceRoute&) = delete;

    // Opens the raw socket (needs CAP_NET_RAW); false when it cannot.
    bool Open();

    // Traces every target (IPv4 addresses in network byte order) and returns
    // the routers met on the way: the senders of "time exceeded" for hops
    // before the target answered or said it cannot be reached. A target ends
    // on an echo reply or any answer from itself, on "destination
    // unreachable", after the maximum hops, or after nSilentHops silent hops
    // in a row. bKeepGoing is asked between answers; false stops at once.
    std::set<uint32_t> Trace(const std::vector<uint32_t>& arrTargets, const std::function<bool()>& bKeepGoing);

private:
    struct Target;
    bool SendProbe(Target& t);

    TraceLimits m_limits;
    int m_nSocket = -1;
    uint16_t m_nIpId = 0;
};

} // namespace zicmp
