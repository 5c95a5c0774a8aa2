/*
 * Turns ARP answers and the ARP cache into node reports. Run takes the settings once per pass and
 * hands them to ScanOnce, which reads the cache first, then makes the requester, sweeps the local
 * subnets and the configured networks, and drops the requester again. Both kinds of sweep meet in
 * SweepRange, which lets PlanSweep decide whether a range may be asked. Addresses stay numbers
 * with the first octet most significant until they are formatted for ReportNode.
 */
#include "service/scan/forwarding/ScanArpThread.h"

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "common/text/IpToNumber.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/net/ArpCache.h"
#include "platform/net/ArpRequester.h"
#include "platform/IpAddressTable.h"
#include "platform/NameLookup.h"
#include "service/core/RunState.h"
#include "service/scan/nodes/NodeReport.h"

namespace {

constexpr std::chrono::milliseconds kPassPause {10000};

// An address (first octet most significant) as dotted text.
std::string DottedText(uint32_t nAddress)
{
    return zname::FormatIpv4(htonl(nAddress));
}

} // namespace

CScanArpThread::CScanArpThread() = default;
CScanArpThread::~CScanArpThread() = default;

std::string CScanArpThread::MacText(const uint8_t* pBytes, size_t nLength)
{
    std::string strMac;
    char szByte[3];
    // An address shorter than six bytes gives a shorter text, and an empty one an empty text;
    // nothing is padded.
    for (size_t i = 0; i < nLength && i < 6; ++i) {
        std::snprintf(szByte, sizeof(szByte), "%02X", pBytes[i]);
        strMac += szByte;
    }
    return strMac;
}

uint32_t CScanArpThread::HostCount(uint32_t nMask)
{
    const uint32_t nHosts = ~nMask;
    // A contiguous mask leaves a run of ones at the low end.
    if ((nHosts & (nHosts + 1)) != 0)
        return 0;
    return nHosts;
}

uint32_t CScanArpThread::NodeNetworkCount(const std::string& strMask)
{
    if (strMask == "255.255.255.255")
        return 2;
    uint32_t nMask = 0;
    if (!ParseIpNumber(strMask, nMask))
        return 0;
    return HostCount(nMask);
}

CScanArpThread::SweepPlan CScanArpThread::PlanSweep(const std::string& strStart, uint32_t nCount)
{
    SweepPlan plan;
    // A count of 0 from a refused mask ends here too. Callers must test nRequests, since nStart
    // may already be set when the plan is refused.
    if (nCount < 2 || nCount > kMaxSweepCount || !ParseIpNumber(strStart, plan.nStart))
        return plan;
    if (nCount - 1 > 0xFFFFFFFFu - plan.nStart)
        return plan;
    plan.nRequests = nCount - 1;
    return plan;
}

void CScanArpThread::LocalSubnetRange(uint32_t nAddress, uint32_t nMask, uint32_t& nStart, uint32_t& nCount)
{
    nCount = HostCount(nMask);
    nStart = nAddress & nMask;
    if (nCount >= 256) {
        nStart = nAddress & 0xFFFFFF00u;
        nCount = 255;
    }
}

void CScanArpThread::ReadArpCache(const CZandrelDoc& doc)
{
    std::vector<ArpCacheEntry> arrEntries;
    // The leading colons reach the platform function; without them the member of the same name
    // would hide it.
    if (!::ReadArpCache(arrEntries))
        return;
    for (const ArpCacheEntry& entry : arrEntries) {
        if (entry.nType != ArpEntryType::Dynamic && entry.nType != ArpEntryType::Static)
            continue;
        ReportNode(m_ctx.Host(), doc, MacText(entry.arrPhysAddress.data(), entry.arrPhysAddress.size()),
                   DottedText(entry.nAddress));
    }
}

void CScanArpThread::SweepLocalSubnets(const CZandrelDoc& doc)
{
    std::vector<IpAddressEntry> arrAddresses;
    if (!ReadIpAddressTable(arrAddresses))
        return;
    for (const IpAddressEntry& entry : arrAddresses) {
        const std::string strAddress = DottedText(entry.nAddress);
        if (strAddress == "0.0.0.0" || strAddress == "127.0.0.1")
            continue;
        uint32_t nStart = 0, nCount = 0;
        LocalSubnetRange(entry.nAddress, entry.nMask, nStart, nCount);
        SweepRange(doc, DottedText(nStart), nCount);
    }
}

void CScanArpThread::SweepRange(const CZandrelDoc& doc, const std::string& strStart, uint32_t nCount)
{
    const SweepPlan plan = PlanSweep(strStart, nCount);
    // The requester exists only while ScanOnce runs, so a call from elsewhere sends nothing.
    if (plan.nRequests == 0 || !m_pArp)
        return;
    // The callbacks hold the plan and the settings by reference, so they must not be called after
    // Resolve returns.
    m_pArp->Resolve(
        plan.nRequests, [&plan](uint32_t k) { return plan.nStart + 1 + k; },
        [&](uint32_t nAddress, const MacAddress& mac) {
            ReportNode(m_ctx.Host(), doc, MacText(mac.data(), mac.size()), DottedText(nAddress));
        },
        [] { return CRunState::IsRunning(); });
}

void CScanArpThread::ScanOnce(const CZandrelDoc& doc)
{
    // Without the gateway option, the IP scanner and the local networks
    // option must both be on.
    if (doc.m_bDevicesFromGateway == 0 && (doc.m_bScanIp == 0 || doc.m_bNodesFromLocalNetworks == 0))
        return;
    if (doc.m_bDevicesFromGateway || doc.m_bNodesFromArpTable)
        ReadArpCache(doc);

    m_pArp = std::make_unique<CArpRequester>();
    // The wait and the window are copied at the start of each pass, so a change to the fields
    // takes effect with the next one.
    m_pArp->m_timeout = m_arpTimeout;
    m_pArp->m_nWindow = m_nArpWindow;
    if (doc.m_bDevicesFromGateway || doc.m_bNodesFromLocalSubnets)
        SweepLocalSubnets(doc);
    for (const std::string& strEntry : doc.m_arrNodeNetworks) {
        if (!CRunState::IsRunning())
            break;
        const size_t nSlash = strEntry.find('/');
        const std::string strStart = strEntry.substr(0, nSlash);
        const std::string strMask = nSlash == std::string::npos ? std::string() : strEntry.substr(nSlash + 1);
        SweepRange(doc, strStart, NodeNetworkCount(strMask));
    }
    m_pArp.reset();
}

void CScanArpThread::Run()
{
    while (CRunState::IsRunning()) {
        const auto pDoc = m_ctx.Host().GetDoc();
        ScanOnce(*pDoc);
        if (!CRunState::SleepWhileRunning(kPassPause))
            break;
    }
}
