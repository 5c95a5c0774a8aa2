// The SNMPv1 channel against a responder on the loopback address that the
// test controls: which datagrams it answers with, and how many requests
// reach it.
#include "service/snmp/SnmpV1Channel.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/snmp_impl.h>
#include <netinet/in.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const oid kSysNameOid[] = {1, 3, 6, 1, 2, 1, 1, 5, 0};

netsnmp_session Settings(char* pszCommunity)
{
    netsnmp_session session;
    snmp_sess_init(&session);
    session.version = SNMP_VERSION_1;
    session.community = reinterpret_cast<u_char*>(pszCommunity);
    session.community_len = std::strlen(pszCommunity);
    return session;
}

// An answer of the given request id carrying sysName = strName.
std::vector<u_char> Answer(long nRequestId, const std::string& strName)
{
    char szCommunity[] = "public";
    netsnmp_session session = Settings(szCommunity);
    netsnmp_pdu* pPdu = snmp_pdu_create(SNMP_MSG_RESPONSE);
    pPdu->version = SNMP_VERSION_1;
    pPdu->reqid = nRequestId;
    snmp_pdu_add_variable(pPdu, kSysNameOid, OID_LENGTH(kSysNameOid), ASN_OCTET_STR, strName.data(), strName.size());
    size_t nSize = 1500;
    size_t nOffset = 0;
    auto* pBuffer = static_cast<u_char*>(std::malloc(nSize));
    EXPECT_EQ(snmp_build(&pBuffer, &nSize, &nOffset, &session, pPdu), SNMPERR_SUCCESS);
    std::vector<u_char> bytes(pBuffer + nSize - nOffset, pBuffer + nSize);
    std::free(pBuffer);
    snmp_free_pdu(pPdu);
    return bytes;
}

// The request id of a request the responder received.
long RequestIdOf(std::vector<u_char> bytes)
{
    u_char community[COMMUNITY_MAX_LEN];
    size_t nCommunity = sizeof community;
    size_t nLength = bytes.size();
    long nVersion = -1;
    u_char* pData = snmp_comstr_parse(bytes.data(), &nLength, community, &nCommunity, &nVersion);
    netsnmp_pdu pdu {};
    if (!pData || snmp_pdu_parse(&pdu, pData, &nLength) != 0)
        return -1;
    const long nId = pdu.reqid;
    snmp_free_varbind(pdu.variables);
    return nId;
}

// A UDP socket on the loopback address; onRequest gets each request and
// returns the datagrams to send back, in order.
class Responder {
public:
    using Handler = std::function<std::vector<std::vector<u_char>>(long nRequestId)>;

    explicit Responder(Handler onRequest)
        : m_onRequest(std::move(onRequest))
    {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in& a = reinterpret_cast<sockaddr_in&>(m_addr);
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        m_bReady = m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
            && getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n) == 0;
        if (m_bReady)
            m_thread = std::thread([this] { Serve(); });
    }
    ~Responder()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Ready() const { return m_bReady; }
    const sockaddr_storage& Address() const { return m_addr; }
    int Requests() const { return m_nRequests; }

private:
    void Serve()
    {
        const timeval tv {0, 20000};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::vector<u_char> buffer(65536);
        while (!m_bStop) {
            sockaddr_storage from {};
            socklen_t nFrom = sizeof from;
            const ssize_t n =
                recvfrom(m_fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &nFrom);
            if (n <= 0)
                continue;
            ++m_nRequests;
            for (const auto& reply : m_onRequest(RequestIdOf({buffer.begin(), buffer.begin() + n})))
                sendto(m_fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), nFrom);
        }
    }

    Handler m_onRequest;
    int m_fd = -1;
    sockaddr_storage m_addr {};
    bool m_bReady = false;
    std::atomic<bool> m_bStop {false};
    std::atomic<int> m_nRequests {0};
    std::thread m_thread;
};

const netsnmp_pdu* Ask(CSnmpV1Channel& channel, int nRetries)
{
    const std::vector<unsigned long> name(std::begin(kSysNameOid), std::end(kSysNameOid));
    return channel.Exchange(SNMP_MSG_GET, "public", &name, 1, nRetries);
}

std::string NameIn(const netsnmp_pdu* pAnswer)
{
    const netsnmp_variable_list* pVar = pAnswer ? pAnswer->variables : nullptr;
    return pVar && pVar->type == ASN_OCTET_STR
        ? std::string(reinterpret_cast<const char*>(pVar->val.string), pVar->val_len)
        : std::string("(none)");
}

// Datagrams that are not the answer (garbage, the answer to another request,
// a late answer) are passed over within the same try, and the answer that
// carries the request's id is taken.
TEST(SnmpV1Channel, TakesOnlyTheAnswerToItsRequest)
{
    Responder agent([](long nId) {
        return std::vector<std::vector<u_char>> {
            {0x01, 0x02, 0x03}, Answer(nId + 1, "other"), Answer(nId - 1, "late"), Answer(nId, "switch-1")};
    });
    ASSERT_TRUE(agent.Ready());
    auto pChannel = CSnmpV1Channel::Open(agent.Address(), 500000);
    ASSERT_TRUE(pChannel);
    for (int i = 0; i < 3; ++i) { // the same socket serves request after request
        EXPECT_EQ(NameIn(Ask(*pChannel, 0)), "switch-1");
    }
    EXPECT_EQ(agent.Requests(), 3);
}

// A silent agent gets the request once per try, and the exchange fails after
// the wait of every try; an answer to a later try is taken.
TEST(SnmpV1Channel, TriesAgainAfterEachWait)
{
    Responder silent([](long) { return std::vector<std::vector<u_char>> {}; });
    ASSERT_TRUE(silent.Ready());
    auto pChannel = CSnmpV1Channel::Open(silent.Address(), 100000);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Ask(*pChannel, 2), nullptr);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(ms, 290); // three waits of 100 ms; the tries are counted
    EXPECT_EQ(silent.Requests(), 3);

    std::atomic<int> nSeen {0};
    Responder slow([&nSeen](long nId) {
        return ++nSeen < 2 ? std::vector<std::vector<u_char>> {}
                           : std::vector<std::vector<u_char>> {Answer(nId, "second")};
    });
    ASSERT_TRUE(slow.Ready());
    auto pSlow = CSnmpV1Channel::Open(slow.Address(), 100000);
    EXPECT_EQ(NameIn(Ask(*pSlow, 1)), "second");
}

} // namespace
