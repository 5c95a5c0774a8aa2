#include "platform/net/TraceRoute.h"

#include "platform/net/IcmpProbe.h"

#include <algorithm>
#include <arpa/inet.h>
#include <linux/icmp.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zicmp {

using Clock = std::chrono::steady_clock;

struct CTraceRoute::Target {
    uint32_t dwAddress = 0;
    int nTtl = 0;
    int nSilent = 0;
    uint16_t nProbe = 0;        // the probe in flight, 0 when none
    Clock::time_point deadline; // end of the wait for it
    bool bDone = false;
};

CTraceRoute::CTraceRoute(TraceLimits limits)
    : m_limits(limits),
      m_nIpId(static_cast<uint16_t>(getpid()))
{
}

CTraceRoute::~CTraceRoute()
{
    if (m_nSocket >= 0)
        close(m_nSocket);
}

bool CTraceRoute::Open()
{
    if (m_nSocket >= 0)
        return true;
    int s = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
    if (s < 0)
        return false;
    int nOn = 1;
    // Only echo replies, unreachables and time exceeded reach us.
    struct icmp_filter filter;
    filter.data = ~((1U << ICMP_ECHOREPLY) | (1U << ICMP_DEST_UNREACH) | (1U << ICMP_TIME_EXCEEDED));
    if (setsockopt(s, IPPROTO_IP, IP_HDRINCL, &nOn, sizeof(nOn)) != 0
        || setsockopt(s, SOL_RAW, ICMP_FILTER, &filter, sizeof(filter)) != 0) {
        close(s);
        return false;
    }
    m_nSocket = s;
    return true;
}

bool CTraceRoute::SendProbe(Target& t)
{
    uint8_t buffer[kProbeLength];
    t.nProbe = NextProbeNumber();
    uint32_t nTick = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
    // Source 0: the kernel puts in the address of the interface the route uses.
    int nLen = BuildEchoProbe(m_nIpId++, static_cast<uint8_t>(t.nTtl), t.dwAddress, 0, t.nProbe, nTick, buffer);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = t.dwAddress;
    t.deadline = Clock::now() + m_limits.hopWait;
    ssize_t n = sendto(m_nSocket, buffer, nLen, 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    return n == nLen;
}

std::set<uint32_t> CTraceRoute::Trace(const std::vector<uint32_t>& arrTargets, const std::function<bool()>& bKeepGoing)
{
    std::set<uint32_t> routers;
    if (m_nSocket < 0 || arrTargets.empty())
        return routers;

    std::vector<Target> arrActive;
    std::map<uint16_t, size_t> mapInFlight; // probe number -> index in arrActive
    size_t nNext = 0;

    // Moves a target to its next hop (or ends it); a failed send counts as a
    // silent hop without a wait.
    auto advance = [&](Target& t) {
        while (!t.bDone) {
            if (t.nSilent >= m_limits.nSilentHops || t.nTtl >= m_limits.nMaxHops) {
                t.bDone = true;
                break;
            }
            ++t.nTtl;
            if (SendProbe(t))
                return true;
            t.nProbe = 0;
            ++t.nSilent;
        }
        return false;
    };

    while (bKeepGoing()) {
        // Fill free slots from the list.
        for (size_t i = 0; i < arrActive.size(); ++i) {
            if (arrActive[i].bDone && nNext < arrTargets.size()) {
                arrActive[i] = Target {};
                arrActive[i].dwAddress = arrTargets[nNext++];
                if (advance(arrActive[i]))
                    mapInFlight[arrActive[i].nProbe] = i;
            }
        }
        while (arrActive.size() < m_limits.nParallel && nNext < arrTargets.size()) {
            Target t;
            t.dwAddress = arrTargets[nNext++];
            arrActive.push_back(t);
            if (advance(arrActive.back()))
                mapInFlight[arrActive.back().nProbe] = arrActive.size() - 1;
        }
        if (mapInFlight.empty() && nNext >= arrTargets.size())
            break;

        // Wait for answers up to the earliest deadline.
        Clock::time_point first = Clock::time_point::max();
        for (auto& [nProbe, i] : mapInFlight)
            first = std::min(first, arrActive[i].deadline);
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(first - Clock::now());
        int nWait = static_cast<int>(std::clamp<long long>(wait.count(), 0, 100));
        pollfd pfd {m_nSocket, POLLIN, 0};
        if (poll(&pfd, 1, nWait) > 0) {
            uint8_t buffer[1518];
            ssize_t n;
            while ((n = recv(m_nSocket, buffer, sizeof(buffer), 0)) > 0) {
                auto answer = ReadIcmpAnswer(buffer, static_cast<size_t>(n));
                if (!answer)
                    continue;
                auto it = mapInFlight.find(answer->nProbe);
                if (it == mapInFlight.end())
                    continue;
                Target& t = arrActive[it->second];
                if (answer->dwTarget != t.dwAddress)
                    continue;
                mapInFlight.erase(it);
                t.nProbe = 0;
                if (answer->dwSource == t.dwAddress || answer->kind != IcmpAnswerKind::TimeExceeded) {
                    t.bDone = true;
                    continue;
                }
                routers.insert(answer->dwSource);
                t.nSilent = 0;
                size_t i = static_cast<size_t>(&t - arrActive.data());
                if (advance(t))
                    mapInFlight[t.nProbe] = i;
            }
        }

        // Hops whose wait ran out.
        Clock::time_point now = Clock::now();
        for (auto it = mapInFlight.begin(); it != mapInFlight.end();) {
            Target& t = arrActive[it->second];
            if (t.deadline > now) {
                ++it;
                continue;
            }
            size_t i = it->second;
            it = mapInFlight.erase(it);
            t.nProbe = 0;
            ++t.nSilent;
            if (advance(t))
                mapInFlight[t.nProbe] = i;
        }
    }
    return routers;
}

} // namespace zicmp
