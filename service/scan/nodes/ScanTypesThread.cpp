/*
 * Works out which nodes are routers or printers and stores the matching type name in each.
 * ScanOnce copies the eligible nodes under the database lock, gathers findings from routes, traces
 * and discovery without it, and probes the printing ports only of nodes that no finding names. The
 * steps pass plain vectors along, tied together by position, and the results are written back by
 * key under short locks. A stop request seen before the probes ends the pass with nothing written.
 */
#include "service/scan/nodes/ScanTypesThread.h"

#include "common/settings/ZandrelDoc.h"
#include "platform/HostName.h"
#include "platform/NameLookup.h"
#include "platform/RouteTable.h"
#include "platform/net/TcpProbe.h"
#include "platform/net/WsDiscovery.h"
#include "service/core/RunState.h"

#include <arpa/inet.h>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kTypesPassPause {10000};
constexpr std::chrono::milliseconds kTypesRecordPause {1};

// Entries of the type names used here.
constexpr size_t kRouterType = 2;
constexpr size_t kPrinterType = 5;

} // namespace

const std::string* CScanTypesThread::TypeOfNode(const std::string& strNodeIp, const Findings& findings,
                                                const CZandrelDoc& doc)
{
    size_t nType;
    // Addresses are compared as exact text, so a node matches only if its address text is just the
    // dotted address. One found in both sets becomes a router.
    if (findings.routers.count(strNodeIp))
        nType = kRouterType;
    else if (findings.printers.count(strNodeIp))
        nType = kPrinterType;
    else
        return nullptr;
    // The pointer leads into the settings, so doc must outlive it. With only three names in the
    // list, routers (entry 2) get a type and printers (entry 5) get none.
    return nType < doc.m_arrNodeTypeNames.size() ? &doc.m_arrNodeTypeNames[nType] : nullptr;
}

std::vector<bool> CScanTypesThread::ProbePrinterPorts(const std::vector<std::string>& arrIps) const
{
    // The result has one entry for each input, in the same order; a text that does not parse keeps
    // false.
    std::vector<bool> arrPrinter(arrIps.size(), false);
    std::vector<uint32_t> arrAddresses;
    std::vector<size_t> arrIndex;
    for (size_t i = 0; i < arrIps.size(); ++i) {
        if (auto dwAddress = zname::ParseIpv4(arrIps[i])) {
            arrAddresses.push_back(*dwAddress);
            arrIndex.push_back(i);
        }
    }
    // Takes positions in arrAddresses and returns those that accepted the connection, so one
    // call's result can be the next call's input.
    auto probe = [&](const std::vector<size_t>& arrWhich, uint16_t nPort) {
        std::vector<uint32_t> arrAsk;
        for (size_t k : arrWhich)
            arrAsk.push_back(arrAddresses[k]);
        std::vector<bool> arrOpen = zname::TcpConnectsMany(arrAsk, nPort, m_connectBound, m_nConnectParallel,
                                                           [] { return CRunState::IsRunning(); });
        std::vector<size_t> arrOpened;
        for (size_t j = 0; j < arrWhich.size(); ++j)
            if (arrOpen[j])
                arrOpened.push_back(arrWhich[j]);
        return arrOpened;
    };
    std::vector<size_t> arrAll;
    for (size_t k = 0; k < arrAddresses.size(); ++k)
        arrAll.push_back(k);
    // Port 9100; else ports 515 and 631 both.
    std::vector<size_t> arr9100 = probe(arrAll, 9100);
    std::vector<bool> arrHas9100(arrAddresses.size(), false);
    for (size_t k : arr9100) {
        arrHas9100[k] = true;
        arrPrinter[arrIndex[k]] = true;
    }
    std::vector<size_t> arrRest;
    for (size_t k = 0; k < arrAddresses.size(); ++k)
        if (!arrHas9100[k])
            arrRest.push_back(k);
    // The inner call runs first, so port 631 is tried only on addresses that accepted port 515.
    // Those already accepted on port 9100 are not asked again.
    for (size_t k : probe(probe(arrRest, 515), 631))
        arrPrinter[arrIndex[k]] = true;
    return arrPrinter;
}

void CScanTypesThread::FindRouters(const std::vector<std::string>& arrNodeIps, std::set<std::string>& routers) const
{
    std::vector<RouteEntry> arrRoutes;
    // An unreadable route table only loses the next hops; the tracing below still runs.
    if (ReadRouteTable(arrRoutes)) {
        for (const RouteEntry& route : arrRoutes) {
            // htonl puts the next hop in network order for FormatIpv4. The hops that Trace returns
            // are passed to it below as they come.
            if (route.nType == RouteType::Indirect)
                routers.insert(zname::FormatIpv4(htonl(route.nNextHop)));
            std::this_thread::sleep_for(kTypesRecordPause);
        }
    }

    // Only texts that can name a host are looked up; each address is traced once.
    std::vector<uint32_t> arrTargets;
    std::set<uint32_t> seen;
    for (const std::string& strIp : arrNodeIps) {
        if (!zname::IsValidHostName(strIp))
            continue;
        if (auto dwTarget = zname::ResolveAddress(strIp); dwTarget && seen.insert(*dwTarget).second)
            arrTargets.push_back(*dwTarget);
    }
    zicmp::CTraceRoute trace(m_traceLimits);
    // If the trace cannot be opened, the routers already found in the route table are kept.
    if (!trace.Open())
        return;
    for (uint32_t dwRouter : trace.Trace(arrTargets, [] { return CRunState::IsRunning(); }))
        routers.insert(zname::FormatIpv4(dwRouter));
}

void CScanTypesThread::ScanOnce(const CZandrelDoc& doc)
{
    IScanHost& host = m_ctx.Host();
    // Keys and addresses of the eligible nodes.
    std::vector<std::pair<std::string, std::string>> arrNodes;
    {
        std::lock_guard lock(host.Database().m_csDatabase);
        for (auto [strKey, pNode] : *m_ctx.Nodes()) {
            // A node whose MAC belongs to a known device or to one of the ports gets no type here.
            if (!pNode->m_bNodeRemoved && !pNode->m_strNodeIp.empty() && !m_ctx.Devices()->Lookup(pNode->m_strNodeMac)
                && !m_ctx.PortsByMac()->Contains(pNode->m_strNodeMac))
                arrNodes.emplace_back(strKey, pNode->m_strNodeIp);
        }
    }
    std::vector<std::string> arrIps;
    // arrIps[i] is the address of arrNodes[i]; the loops below depend on this match.
    for (const auto& node : arrNodes)
        arrIps.push_back(node.second);

    Findings findings;
    if (doc.m_bTypesRouters)
        FindRouters(arrIps, findings.routers);
    if (doc.m_bTypesPrinters && CRunState::IsRunning()) {
        // FindPrintDevices may return no result at all; the printers are then left to the port
        // probes.
        if (auto printers = zwsd::FindPrintDevices(m_discoveryWait, [] { return CRunState::IsRunning(); }))
            for (uint32_t dwAddress : *printers)
                findings.printers.insert(zname::FormatIpv4(dwAddress));
    }
    if (!CRunState::IsRunning())
        return;

    // Nodes that no finding names are probed on their printing ports.
    std::vector<const std::string*> arrTypes(arrNodes.size(), nullptr);
    std::vector<std::string> arrProbe;
    std::vector<size_t> arrProbeIndex;
    for (size_t i = 0; i < arrNodes.size(); ++i) {
        // Kept apart from the type because TypeOfNode can return null for a found address. Such a
        // node keeps its old type and is not probed as a printer.
        bool bFound = findings.routers.count(arrIps[i]) || findings.printers.count(arrIps[i]);
        if (bFound)
            arrTypes[i] = TypeOfNode(arrIps[i], findings, doc);
        else if (doc.m_bTypesPrinters) {
            arrProbe.push_back(arrIps[i]);
            // Leads from a place in the probe list back to the node. If nodes 0 and 2 are probed,
            // entry 1 holds 2.
            arrProbeIndex.push_back(i);
        }
    }
    // With the printer setting off the list is empty, and so is the result.
    std::vector<bool> arrPrinter = ProbePrinterPorts(arrProbe);
    for (size_t k = 0; k < arrProbe.size(); ++k)
        if (arrPrinter[k] && kPrinterType < doc.m_arrNodeTypeNames.size())
            arrTypes[arrProbeIndex[k]] = &doc.m_arrNodeTypeNames[kPrinterType];

    for (size_t i = 0; i < arrNodes.size(); ++i) {
        if (arrTypes[i]) {
            // The lock is taken anew for each node and released before the pause, so other threads
            // can use the database in between.
            std::lock_guard lock(host.Database().m_csDatabase);
            // The node is looked up again by key, because the pointer seen during the copy may no
            // longer be valid.
            CDbItem* pNode = m_ctx.Nodes()->Lookup(arrNodes[i].first);
            if (pNode && pNode->m_strNodeType != *arrTypes[i])
                pNode->m_strNodeType = *arrTypes[i];
        }
        // The pause also follows nodes without a type, so 2000 nodes add at least two seconds to a
        // pass.
        std::this_thread::sleep_for(kTypesRecordPause);
    }
}

void CScanTypesThread::Run()
{
    while (CRunState::IsRunning()) {
        // The settings copy must last through ScanOnce, whose type pointers lead into it.
        std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
        if (!pDoc->m_bScanTypes) {
            m_ctx.Host().ScanStatus().Stopped(ScanGroup::Types, m_ctx.Host().Now());
        } else {
            int64_t t0 = m_ctx.Host().Now();
            m_ctx.Host().ScanStatus().PassStarted(ScanGroup::Types, t0);
            ScanOnce(*pDoc);
            // Also reached when ScanOnce returns early because the service is stopping.
            m_ctx.Host().ScanStatus().PassEnded(ScanGroup::Types, t0, m_ctx.Host().Now());
        }
        CRunState::SleepWhileRunning(kTypesPassPause);
    }
}
