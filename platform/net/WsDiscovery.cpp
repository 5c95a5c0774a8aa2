#include "platform/net/WsDiscovery.h"

#include "platform/net/XmlReader.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zwsd {

namespace {

constexpr std::string_view kSoapNs = "http://www.w3.org/2003/05/soap-envelope";
constexpr std::string_view kAddressingNs = "http://schemas.xmlsoap.org/ws/2004/08/addressing";
constexpr std::string_view kDiscoveryNs = "http://schemas.xmlsoap.org/ws/2005/04/discovery";
constexpr std::string_view kProbeMatchesAction = "http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches";

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

std::string NewMessageId()
{
    std::random_device rd;
    uint32_t w[4] = {rd(), rd(), rd(), rd()};
    w[1] = (w[1] & 0xFFFF0FFF) | 0x00004000; // version 4
    w[2] = (w[2] & 0x3FFFFFFF) | 0x80000000; // variant
    char sz[64];
    std::snprintf(sz, sizeof(sz), "urn:uuid:%08x-%04x-%04x-%04x-%04x%08x", w[0], w[1] >> 16, w[1] & 0xFFFF, w[2] >> 16,
                  w[2] & 0xFFFF, w[3]);
    return sz;
}

std::string BuildProbe(const std::string& strMessageId)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\""
           " xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\""
           " xmlns:wsd=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\">"
           "<soap:Header>"
           "<wsa:To>urn:schemas-xmlsoap-org:ws:2005:04:discovery</wsa:To>"
           "<wsa:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</wsa:Action>"
           "<wsa:MessageID>"
        + strMessageId
        + "</wsa:MessageID>"
          "</soap:Header>"
          "<soap:Body><wsd:Probe/></soap:Body>"
          "</soap:Envelope>";
}

std::optional<std::vector<ServiceType>> ParseProbeMatches(std::string_view strMessage, std::string_view strMessageId)
{
    if (strMessage.size() > kMaxMessage)
        return std::nullopt;
    zxml::XmlLimits limits;
    limits.nMaxBytes = kMaxMessage;
    auto pRoot = zxml::ParseXml(strMessage, limits);
    if (!pRoot || pRoot->strNamespace != kSoapNs || pRoot->strLocal != "Envelope")
        return std::nullopt;
    const zxml::XmlElement* pHeader = pRoot->Child(kSoapNs, "Header");
    const zxml::XmlElement* pBody = pRoot->Child(kSoapNs, "Body");
    if (!pHeader || !pBody)
        return std::nullopt;
    const zxml::XmlElement* pAction = pHeader->Child(kAddressingNs, "Action");
    const zxml::XmlElement* pRelates = pHeader->Child(kAddressingNs, "RelatesTo");
    if (!pAction || Trim(pAction->strText) != kProbeMatchesAction || !pRelates
        || Trim(pRelates->strText) != strMessageId)
        return std::nullopt;
    const zxml::XmlElement* pMatches = pBody->Child(kDiscoveryNs, "ProbeMatches");
    if (!pMatches)
        return std::nullopt;

    std::vector<ServiceType> arrTypes;
    for (const auto& pMatch : pMatches->arrChildren) {
        if (pMatch->strNamespace != kDiscoveryNs || pMatch->strLocal != "ProbeMatch")
            continue;
        const zxml::XmlElement* pTypes = pMatch->Child(kDiscoveryNs, "Types");
        if (!pTypes)
            continue;
        std::string_view strList = pTypes->strText;
        while (!strList.empty()) {
            size_t nStart = strList.find_first_not_of(" \t\r\n");
            if (nStart == std::string_view::npos)
                break;
            strList.remove_prefix(nStart);
            size_t nEnd = strList.find_first_of(" \t\r\n");
            std::string_view strQName = strList.substr(0, nEnd);
            strList = nEnd == std::string_view::npos ? std::string_view() : strList.substr(nEnd);
            ServiceType type;
            size_t nColon = strQName.find(':');
            type.strPrefix = nColon == std::string_view::npos ? "" : std::string(strQName.substr(0, nColon));
            type.strLocal = std::string(nColon == std::string_view::npos ? strQName : strQName.substr(nColon + 1));
            if (auto strNs = pTypes->LookupNamespace(type.strPrefix))
                type.strNamespace = *strNs;
            arrTypes.push_back(std::move(type));
        }
    }
    return arrTypes;
}

bool IsPrintDeviceType(const ServiceType& type)
{
    return !type.strNamespace.empty() && EqualNoCase(type.strLocal, "PrintDeviceType")
        && EqualNoCase(type.strPrefix, "wprt");
}

std::optional<std::set<uint32_t>> FindPrintDevices(std::chrono::milliseconds wait,
                                                   const std::function<bool()>& fnKeepGoing)
{
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return std::nullopt;
    int nTtl = 1;
    setsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, &nTtl, sizeof(nTtl));
    int nLoop = 0;
    setsockopt(s, IPPROTO_IP, IP_MULTICAST_LOOP, &nLoop, sizeof(nLoop));

    // Every up, multicast-capable IPv4 interface but loopback.
    std::vector<in_addr> arrInterfaces;
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) == 0) {
        for (ifaddrs* p = pList; p; p = p->ifa_next) {
            if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET)
                continue;
            if (!(p->ifa_flags & IFF_UP) || !(p->ifa_flags & IFF_MULTICAST) || (p->ifa_flags & IFF_LOOPBACK))
                continue;
            arrInterfaces.push_back(reinterpret_cast<sockaddr_in*>(p->ifa_addr)->sin_addr);
        }
        freeifaddrs(pList);
    }

    std::string strMessageId = NewMessageId();
    std::string strProbe = BuildProbe(strMessageId);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    inet_pton(AF_INET, kMulticastAddress, &to.sin_addr);
    // SOAP-over-UDP sends a multicast message twice.
    for (int nRepeat = 0; nRepeat < 2; ++nRepeat) {
        for (const in_addr& addr : arrInterfaces) {
            setsockopt(s, IPPROTO_IP, IP_MULTICAST_IF, &addr, sizeof(addr));
            sendto(s, strProbe.data(), strProbe.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
        }
        if (nRepeat == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    std::set<uint32_t> printers;
    auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !fnKeepGoing())
            break;
        pollfd pfd {s, POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(std::min<long long>(left.count(), 100))) <= 0)
            continue;
        // One byte more than the largest message tells an oversized one.
        static thread_local char buffer[kMaxMessage + 1];
        sockaddr_in from {};
        socklen_t nFrom = sizeof(from);
        ssize_t n = recvfrom(s, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &nFrom);
        if (n <= 0 || static_cast<size_t>(n) > kMaxMessage || from.sin_family != AF_INET)
            continue;
        auto arrTypes = ParseProbeMatches(std::string_view(buffer, static_cast<size_t>(n)), strMessageId);
        if (!arrTypes)
            continue;
        for (const ServiceType& type : *arrTypes)
            if (IsPrintDeviceType(type))
                printers.insert(from.sin_addr.s_addr);
    }
    close(s);
    return printers;
}

} // namespace zwsd
