/*
 * Collects probe answers on a thread of its own while the socket is being probed. Run polls the
 * socket, drops datagrams that cannot be agent answers, and lets the batch decide which address an
 * answer counts for. Each address is appended once to the caller's list. That list is written
 * without a lock here, so it is settled only after Stop has joined the thread.
 */
#include "service/scan/discovery/ScanSwitchesResponse.h"

#include <arpa/inet.h>
#include <cstdint>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unordered_set>

#include "service/scan/discovery/ProbeBatch.h"
#include "service/scan/discovery/ProbeDatagrams.h"

namespace {
// How long one wait for an answer lasts before m_bRun is looked at again.
constexpr int kPollMs = 200;
} // namespace

CScanSwitchesResponse::~CScanSwitchesResponse()
{
    // Destroying a std::thread that is still joinable would terminate the process.
    Stop();
}

void CScanSwitchesResponse::Start()
{
    // Set before the thread starts; otherwise Run could see false and end at once.
    m_bRun.store(true);
    m_thread = std::thread([this] { Run(); });
}

void CScanSwitchesResponse::Stop()
{
    m_bRun.store(false);
    if (m_thread.joinable())
        m_thread.join();
}

void CScanSwitchesResponse::Run()
{
    uint8_t buffer[kProbeBufferSize];
    std::unordered_set<std::string> setSeen(m_plistResponders->begin(), m_plistResponders->end());
    while (m_bRun.load()) {
        pollfd pfd {m_socket, POLLIN, 0};
        if (::poll(&pfd, 1, kPollMs) <= 0 || !(pfd.revents & POLLIN))
            continue;
        sockaddr_in from {};
        socklen_t nFrom = sizeof from;
        // MSG_TRUNC gives the datagram's real length: a longer one than the
        // buffer is dropped, not read cut short.
        ssize_t n = ::recvfrom(m_socket, buffer, sizeof buffer, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &nFrom);
        // A 1500-byte datagram gives n = 1500, above the 1024 of the buffer, and is dropped.
        if (n <= 0 || static_cast<size_t>(n) > sizeof buffer || from.sin_family != AF_INET
            || ntohs(from.sin_port) != m_nAgentPort)
            continue;
        char szSource[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, szSource, sizeof szSource);
        std::string strAddress = m_pBatch->Credit(ParseProbeAnswer(buffer, static_cast<size_t>(n)), szSource);
        if (strAddress.empty())
            continue;
        if (!setSeen.insert(strAddress).second)
            continue;
        m_plistResponders->push_back(std::move(strAddress));
        if (m_plistTimes)
            m_plistTimes->push_back(m_fnNow ? m_fnNow() : static_cast<int64_t>(std::time(nullptr)));
    }
}
