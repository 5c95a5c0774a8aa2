/*
 * Sends SNMP probes in batches from one UDP socket while a listener thread collects the answers.
 * For each batch, Probe starts a listener on the shared socket, notes every probe in the batch
 * before sending it, waits for late answers and stops the listener. The responder list runs on
 * across batches and belongs to the listener thread between Start and Stop.
 */
#include "service/scan/discovery/SwitchProber.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/EventLog.h"
#include "service/core/RunState.h"
#include "service/snmp/SnmpRequester.h"
#include "service/scan/discovery/ProbeBatch.h"
#include "service/scan/discovery/ScanSwitchesResponse.h"

namespace {

// Owns the descriptor. If broadcast cannot be enabled the socket is closed at once, so Fd() is
// negative and Probe returns an empty list.
class CUdpSocket {
public:
    explicit CUdpSocket(bool bBroadcast)
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        int on = 1;
        if (m_fd >= 0 && bBroadcast && ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~CUdpSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd = -1;
};

void SendTo(int fd, const uint8_t* pData, size_t nLength, const std::string& strAddress, uint16_t nPort)
{
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(nPort);
    if (::inet_pton(AF_INET, strAddress.c_str(), &to.sin_addr) != 1)
        return;
    // A probe that cannot be sent simply gets no answer.
    (void)::sendto(fd, pData, nLength, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

} // namespace

std::vector<std::string> CSwitchProber::Probe(const std::vector<ProbeTarget>& arrTargets, bool bBroadcast,
                                              std::chrono::milliseconds waitAfterBatch,
                                              std::vector<int64_t>* parrAnswerTimes) const
{
    std::vector<std::string> arrResponders;
    if (parrAnswerTimes)
        parrAnswerTimes->clear();
    CUdpSocket sock(bBroadcast);
    if (sock.Fd() < 0 || arrTargets.empty())
        return arrResponders;

    std::set<std::string> setRefused;
    uint8_t buffer[kProbeBufferSize];
    size_t nNext = 0;
    while (nNext < arrTargets.size() && CRunState::IsRunning()) {
        // Declared before the listener, which points to it, so it is also destroyed after it.
        CProbeBatch batch;
        CScanSwitchesResponse listener;
        listener.m_socket = sock.Fd();
        listener.m_plistResponders = &arrResponders;
        listener.m_plistTimes = parrAnswerTimes;
        listener.m_fnNow = m_fnNow;
        listener.m_pBatch = &batch;
        listener.m_nAgentPort = m_nAgentPort;
        listener.Start();

        int32_t nRequestId = kFirstProbeRequestId;
        // Request ids start again with each batch, and reaching the limit ends it. SNMPv3 probes
        // use no id from this range, so they never fill a batch.
        for (; nNext < arrTargets.size() && nRequestId < kProbeRequestIdLimit && CRunState::IsRunning(); ++nNext) {
            const ProbeTarget& target = arrTargets[nNext];
            CProbeBatch::Sent sent {target.strAddress, {}, bBroadcast, target.nLow, target.nHigh};
            if (target.strCommunity == kSnmpV3Community) {
                // Noted before sending, because the listener is already running and an answer may
                // arrive at once.
                batch.AddV3(std::move(sent));
                SendTo(sock.Fd(), kProbeV3.data(), kProbeV3.size(), target.strAddress, m_nAgentPort);
            } else {
                size_t nLength = BuildProbeV1(buffer, target.strCommunity, nRequestId);
                if (nLength == 0) {
                    if (setRefused.insert(target.strCommunity).second)
                        LogEvent("SNMP probes skipped: a community of %zu bytes does not fit a probe",
                                 target.strCommunity.size());
                    // Moves on to the next target without using up an id or pausing; setRefused
                    // limits the log to one line per community.
                    continue;
                }
                sent.strCommunity = target.strCommunity;
                batch.AddV1(nRequestId, std::move(sent));
                SendTo(sock.Fd(), buffer, nLength, target.strAddress, m_nAgentPort);
                ++nRequestId;
            }
            std::this_thread::sleep_for(m_probeGap);
        }
        CRunState::SleepWhileRunning(waitAfterBatch);
        // Joins the listener thread, so nothing appends to arrResponders when the next batch
        // starts or the list is returned.
        listener.Stop();
    }
    return arrResponders;
}
