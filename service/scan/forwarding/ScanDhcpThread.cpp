/*
 * Reads leases from DHCP servers and reports them as nodes. ScanOnce sets the account for the pass
 * and calls ReadDhcpServer for each server, which builds a client, checks that the server answers
 * and then alternates between fetching a page and reporting it. The rooms and the set of logged
 * servers outlive the pass, so the bound and the single log lines hold across passes.
 * ReadDhcpServer called without ScanOnce finds no account and asks without one.
 */
#include "service/scan/forwarding/ScanDhcpThread.h"

#include <cctype>
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "common/settings/ZandrelDoc.h"
#include "platform/EventLog.h"
#include "platform/NameLookup.h"
#include "service/core/RunState.h"
#include "service/scan/nodes/NodeReport.h"
#include "service/scan/forwarding/ScanArpThread.h"

namespace {

constexpr std::chrono::milliseconds kLeasePassPause {10000};
constexpr std::chrono::milliseconds kPagePause {1};

// An address (first octet most significant) as dotted text.
std::string LeaseAddressText(uint32_t nAddress)
{
    return zname::FormatIpv4(htonl(nAddress));
}

} // namespace

std::optional<DhcpAccount> CScanDhcpThread::AccountOf(const CZandrelDoc& doc)
{
    if (doc.m_strDhcpUser.empty() || doc.m_strDhcpDomain.empty() || doc.m_strDhcpPassword.empty())
        return std::nullopt;
    return DhcpAccount {doc.m_strDhcpUser, doc.m_strDhcpPassword};
}

void CScanDhcpThread::ReadDhcpServer(const CZandrelDoc& doc, const std::string& strServer)
{
    const auto endpoint = ParseDhcpServerEntry(strServer);
    if (!endpoint)
        return;
    // A name is resolved to its first address, which is then the one asked;
    // a name that does not resolve is tried under its name.
    std::string strAddress;
    // The first character decides between name and literal, so the host must not be empty. A host
    // that starts with a digit but is no IPv4 literal leaves strAddress empty, without a name
    // lookup.
    if (std::isalpha(static_cast<unsigned char>(endpoint->strHost.front()))) {
        if (const auto nAddress = zname::ResolveAddress(endpoint->strHost))
            strAddress = zname::FormatIpv4(*nAddress);
    } else if (const auto nAddress = zname::ParseIpv4(endpoint->strHost)) {
        strAddress = zname::FormatIpv4(*nAddress);
    }

    CDhcpServerClient client(*endpoint, strAddress, m_account);
    client.m_bound = m_requestBound;
    client.m_fnKeepGoing = [] { return CRunState::IsRunning(); };
    // The insert comes last in the condition, so only servers with a withheld account enter the
    // set; it succeeds just once per entry, which keeps the line from repeating every pass.
    if (client.IsAccountWithheld() && m_setWithheldLogged.insert(strServer).second)
        LogEvent("DHCP server %s: the account is sent only over https or to this computer; asking without it",
                 strServer.c_str());
    // A server that does not answer the version request is left before a room is made for it.
    if (!client.GetVersion())
        return;

    // An existing room is kept with what it has used up, so a later change of m_nMaxServerNodes
    // affects only servers not yet in the map. The references stay valid because map elements do
    // not move.
    auto& [room, bLogged] =
        m_mapRooms.try_emplace(strServer, CNodeRoom::ForNewNodes(m_nMaxServerNodes), false).first->second;
    // Every page is reported before the next is asked for; the pages end
    // when the server has no more leases, fails, or does not move on.
    bool bFirst = true;
    uint32_t nFrom = 0;
    while (CRunState::IsRunning()) {
        std::vector<DhcpLease> arrLeases;
        uint32_t nLast = 0;
        if (client.GetLeasePage(bFirst, nFrom, arrLeases, nLast) != DhcpLeasePage::Leases)
            return;
        for (const DhcpLease& lease : arrLeases)
            if (!ReportNode(m_ctx.Host(), doc,
                            CScanArpThread::MacText(lease.arrHardware.data(), lease.arrHardware.size()),
                            LeaseAddressText(lease.nAddress), &room)) {
                if (!bLogged)
                    LogEvent("The DHCP server %s brought %lld nodes, its bound; no more nodes are added from it",
                             strServer.c_str(), static_cast<long long>(m_nMaxServerNodes));
                bLogged = true;
                return;
            }
        // The position must rise from page to page: if a page asked from 100 ends at 100 again,
        // going on would fetch it forever. The first page is exempt because its nFrom of 0 is only
        // a starting value.
        if (!bFirst && nLast <= nFrom)
            return;
        bFirst = false;
        nFrom = nLast;
        std::this_thread::sleep_for(kPagePause);
    }
}

void CScanDhcpThread::ScanOnce(const CZandrelDoc& doc)
{
    if (doc.m_bNodesFromDhcp == 0)
        return;
    m_account = AccountOf(doc);
    for (const std::string& strServer : doc.m_arrDhcpServers) {
        if (!CRunState::IsRunning())
            break;
        ReadDhcpServer(doc, strServer);
    }
    // The account is held only while servers are being asked; the next pass takes it from the
    // settings again.
    m_account.reset();
}

void CScanDhcpThread::Run()
{
    while (CRunState::IsRunning()) {
        const auto pDoc = m_ctx.Host().GetDoc();
        ScanOnce(*pDoc);
        if (!CRunState::SleepWhileRunning(kLeasePassPause))
            break;
    }
}
