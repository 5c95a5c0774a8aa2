/*
 * Gathers routers, routes and nodes in passes that RunOnce starts when they are due. RunPass fills
 * a router map from the known devices, the local route table and the settings, and CheckRouter may
 * add to it while it is being worked through. Only when no unread router is left are routes marked
 * stale, devices flagged and the ARP tables walked by workers. Settings and scope are replaced
 * with each pass, while the ARP rooms last as long as the thread object. Route and device records
 * are touched here under the database lock, which is not kept across SNMP queries.
 */
#include "service/scan/forwarding/ScanIpThread.h"

#include <arpa/inet.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/records/RouteItem.h"
#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/EventLog.h"
#include "platform/IpAddressTable.h"
#include "platform/NameLookup.h"
#include "platform/RouteTable.h"
#include "service/core/RunState.h"
#include "service/scan/CredentialScope.h"
#include "common/records/DeviceIpList.h"
#include "service/scan/nodes/NodeFiles.h"
#include "service/scan/NodeFilters.h"
#include "service/scan/nodes/NodeReport.h"
#include "service/scan/forwarding/RouterCommunities.h"
#include "service/scan/forwarding/ScanIpRouter.h"
#include "service/scan/SnmpColumnWalk.h"
#include "service/scan/SnmpTable.h"
#include "service/scan/StandardOids.h"
#include "service/scan/WalkBound.h"
#include "service/scan/WorkerSlots.h"

namespace {

constexpr auto kPassInterval = std::chrono::milliseconds(10000);

constexpr const char* kSeedRootSuffix = "/SEED ROOT";
constexpr const char* kStandAloneSuffix = "/STAND ALONE";
constexpr const char* kChecked = "Checked";

void Yield()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool HoldsRouter(const CScanIpThread::RouterMap& mapRouters, const std::string& strAddress)
{
    // Either role counts, so an address is not entered a second time merely because it was found
    // in another way.
    return mapRouters.contains(strAddress + kStandAloneSuffix) || mapRouters.contains(strAddress + kSeedRootSuffix);
}

} // namespace

CScanIpThread::CScanIpThread()
    : m_nMaxRouterNodes(kMaxDeviceNodes)
{
}

CScanIpThread::~CScanIpThread() = default;

void CScanIpThread::Run()
{
    while (CRunState::IsRunning()) {
        if (m_ctx.m_pSnmp)
            RunOnce();
        if (!CRunState::SleepWhileRunning(kPassInterval))
            break;
    }
}

void CScanIpThread::RunOnce()
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    CScanStatusBoard& status = m_ctx.Host().ScanStatus();
    if (!pDoc->m_bScanIp) {
        status.Stopped(ScanGroup::Ip, m_ctx.Host().Now());
        return;
    }
    // The first pass is due at once; with 0 minutes it is also the only one. Otherwise the
    // interval runs from the start of the last pass: with a start at 1000000 and 5 minutes, the
    // next is due at 1000300. The cast makes the multiplication 64-bit.
    const bool bDue = m_strLastRun.empty()
        || (pDoc->m_nNodesScanMinutes != 0
            && m_ctx.Host().Now() >= ReadDecimal(m_strLastRun) + static_cast<int64_t>(pDoc->m_nNodesScanMinutes) * 60);
    if (bDue)
        RunPass();
    status.Waiting(ScanGroup::Ip, m_ctx.Host().Now());
}

void CScanIpThread::RunPass()
{
    m_pDoc = m_ctx.Host().GetDoc();
    const int64_t nPassStart = m_ctx.Host().Now();
    m_ctx.Host().ScanStatus().PassStarted(ScanGroup::Ip, nPassStart);
    std::vector<IpAddressEntry> arrLocal;
    ReadIpAddressTable(arrLocal);
    // The scope has to exist before the first CheckRouter, because ApplyRoute asks it about next
    // hops.
    m_pScope = std::make_unique<CCredentialScope>(*m_pDoc, arrLocal);

    RouterMap mapRouters;
    AddForwardingDevices(mapRouters);
    if (m_pDoc->m_bNodesFromGateway)
        AddLocalGateways(mapRouters);
    if (m_pDoc->m_bNodesFromRouters)
        AddConfiguredRouters(mapRouters);

    // Sweeps until every router has been read; reading one may add more.
    std::set<std::string> setSeenRoutes;
    // Inserting into a std::map leaves iterators valid, so CheckRouter may add routers during the
    // inner loop. A key that sorts after the current one is still reached in the same sweep, one
    // that sorts before it in the next; the outer loop ends with a sweep that reads nothing.
    for (bool bRead = true; bRead && CRunState::IsRunning();) {
        bRead = false;
        for (auto& [strKey, strState] : mapRouters) {
            if (!strState.empty())
                continue;
            // The state is set before the read, and a key already present is never reset, so
            // routers that name each other as next hop are each read once per key and the sweeps
            // end.
            strState = kChecked;
            CheckRouter(strKey, mapRouters, setSeenRoutes);
            bRead = true;
        }
    }
    if (!CRunState::IsRunning())
        return; // the service stops: an unfinished pass marks nothing stale

    {
        // Routes of a router that did not answer were not seen either, so they turn stale along
        // with those that vanished from its table.
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        for (const auto& [strKey, pRoute] : *m_ctx.Routes())
            if (!setSeenRoutes.contains(std::string(strKey)))
                pRoute->m_bStale = 1;
    }
    // Needs the finished map, since routers found through next hops count as well.
    MarkRouterDevices(mapRouters);
    ReadArpTables(mapRouters);
    if (m_pDoc->m_bNodesFromFiles)
        ReadNodeFiles();

    m_mapRouters = std::move(mapRouters);
    // Storing the start makes the interval independent of how long the pass took. A pass stopped
    // during the router sweeps never gets here and leaves the earlier value.
    m_strLastRun = FormatDecimal(nPassStart);
    m_ctx.Host().ScanStatus().PassEnded(ScanGroup::Ip, nPassStart, m_ctx.Host().Now());
}

void CScanIpThread::AddForwardingDevices(RouterMap& mapRouters)
{
    struct Device {
        std::string strAddress;
        std::string strCommunity;
    };
    // The devices are copied under the lock so that the slow SNMP queries below run without it.
    std::vector<Device> arrDevices;
    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        for (const auto& [strKey, pDevice] : *m_ctx.Devices()) {
            std::string strAddress = FirstIpOfList(pDevice->m_strIpList);
            if (!strAddress.empty() && !pDevice->m_strCommunity.empty())
                arrDevices.push_back({std::move(strAddress), pDevice->m_strCommunity});
        }
    }
    for (const Device& device : arrDevices) {
        if (!CRunState::IsRunning())
            return;
        // Devices that share an address already found to forward cost no further query.
        if (!HoldsRouter(mapRouters, device.strAddress)) {
            CSnmpTable snmp(*m_ctx.m_pSnmp, device.strAddress, device.strCommunity, m_pDoc->m_nSnmpTimeout,
                            m_pDoc->m_nSnmpRetries);
            std::string strForwarding;
            // The standard value 1 means that the device forwards. The new entry has an empty
            // state, which marks it as unread, and as a stand-alone router its next hops are not
            // followed.
            if (snmp.Get({kIpForwarding}, {&strForwarding}) && strForwarding == "1")
                mapRouters.try_emplace(device.strAddress + kStandAloneSuffix);
        }
        Yield();
    }
}

void CScanIpThread::AddLocalGateways(RouterMap& mapRouters)
{
    std::vector<RouteEntry> arrRoutes;
    if (!ReadRouteTable(arrRoutes))
        return;
    // Only indirect routes lead through a gateway. Several routes through the same gateway fall
    // together into one key.
    for (const RouteEntry& route : arrRoutes)
        if (route.nType == RouteType::Indirect)
            mapRouters.try_emplace(zname::FormatIpv4(htonl(route.nNextHop)) + kSeedRootSuffix);
}

void CScanIpThread::AddConfiguredRouters(RouterMap& mapRouters)
{
    for (const std::string& strEntry : m_pDoc->m_arrRouters) {
        auto entry = ParseRouterEntry(strEntry);
        // The entry itself becomes the key, so a suffix in it decides in CheckRouter whether next
        // hops are followed. Entries whose address is not an IPv4 literal are left out.
        if (entry && zname::ParseIpv4(entry->strAddress))
            mapRouters.try_emplace(strEntry);
    }
}

void CScanIpThread::CheckRouter(const std::string& strKey, RouterMap& mapRouters, std::set<std::string>& setSeenRoutes)
{
    const size_t nSlash = strKey.find('/');
    const std::string strAddress = strKey.substr(0, nSlash);
    const bool bSeedRoot = nSlash != std::string::npos && strKey.substr(nSlash + 1) == ROUTER_SEED_ROOT;
    for (const std::string& strCommunity : BuildRouterCommunities(m_ctx.Host(), *m_pDoc, strAddress)) {
        if (!CRunState::IsRunning())
            return;
        CSnmpColumnWalk walk(*m_ctx.m_pSnmp, strAddress, strCommunity, m_pDoc->m_nSnmpTimeout, m_pDoc->m_nSnmpRetries,
                             m_pDoc->m_nIpScanRate);
        // The own addresses are collected before the routes because ApplyRoute needs them: a next
        // hop that is one of them is the same router again, and is entered as stand-alone so that
        // its next hops are not followed.
        std::set<std::string> setOwnAddresses;
        const bool bWorked = walk.Walk({kIpAdEntAddrColumn}, {}, [&](const SnmpWalkRow& row) {
            if (!row.arrOids[0].empty())
                setOwnAddresses.insert(row.arrValues[0]);
        });
        // Both column sets must yield destination, interface index, next hop, type and mask in
        // this order, as the indexes below rely on it. A destination found in both tables ends up
        // with the values of the second.
        for (const auto* pColumns : {&kRouteColumns, &kCidrRouteColumns})
            walk.Walk(*pColumns, {}, [&](const SnmpWalkRow& row) {
                const auto& v = row.arrValues;
                if (!row.arrOids[0].empty())
                    ApplyRoute(strAddress, bSeedRoot, setOwnAddresses, v[0], v[1], v[2], v[3], v[4], mapRouters,
                               setSeenRoutes);
            });
        // Only the address walk decides whether the community worked, so a router with empty route
        // tables is not asked again with the remaining communities.
        if (bWorked)
            return;
    }
}

void CScanIpThread::ApplyRoute(const std::string& strAddress, bool bSeedRoot,
                               const std::set<std::string>& setOwnAddresses, const std::string& strDestination,
                               const std::string& strIfIndex, const std::string& strNextHop, const std::string& strType,
                               const std::string& strMask, RouterMap& mapRouters, std::set<std::string>& setSeenRoutes)
{
    // Such a row names no other router. It is not recorded as seen either, so a stored route that
    // now has such a next hop becomes stale.
    if (strNextHop.starts_with("127.") || strNextHop == "0.0.0.0")
        return;
    // A seed router's next hops become routers in turn, but only inside the
    // discovery scope and outside the excluded networks.
    if (bSeedRoot && !HoldsRouter(mapRouters, strNextHop) && m_pScope->Contains(strNextHop)
        && !IsExcludedAddress(*m_pDoc, strNextHop))
        mapRouters.try_emplace(strNextHop
                               + (setOwnAddresses.contains(strNextHop) ? kStandAloneSuffix : kSeedRootSuffix));

    const std::string strKey = strAddress + "/" + strDestination;
    setSeenRoutes.insert(strKey);
    // Held from the lookup to the last field, so that nobody else holding the lock meets a
    // half-filled record.
    std::lock_guard lock(m_ctx.Db().m_csDatabase);
    CRouteItem* pRoute = m_ctx.Routes()->Lookup(strKey);
    if (!pRoute)
        pRoute = m_ctx.Routes()->SetAt(strKey, std::make_unique<CRouteItem>());
    pRoute->m_strIfIndex = strIfIndex;
    pRoute->m_strNextHop = strNextHop;
    pRoute->m_strType = strType;
    pRoute->m_strMask = strMask;
    // A route that had gone stale becomes current again once it is read.
    pRoute->m_bStale = 0;
}

void CScanIpThread::MarkRouterDevices(const RouterMap& mapRouters)
{
    std::lock_guard lock(m_ctx.Db().m_csDatabase);
    for (const auto& [strKey, pDevice] : *m_ctx.Devices()) {
        // The flag is worked out anew for every device, so one that is no longer a router loses
        // it. One matching address of its list is enough.
        int32_t bRouter = 0;
        for (const std::string& strAddress : SplitIpList(pDevice->m_strIpList))
            if (HoldsRouter(mapRouters, strAddress))
                bRouter = 1;
        pDevice->m_bRouter = bRouter;
    }
}

void CScanIpThread::ReadArpTables(const RouterMap& mapRouters)
{
    // One walk per address (a router may be in the map as a seed root and
    // stand-alone), each with the router's room, made before any worker runs.
    std::vector<std::pair<std::string, CNodeRoom*>> arrRouters;
    std::set<std::string> setAddresses;
    for (const auto& [strKey, strState] : mapRouters) {
        std::string strAddress = strKey.substr(0, strKey.find('/'));
        if (strAddress.empty() || !setAddresses.insert(strAddress).second)
            continue;
        // A router met in an earlier pass keeps its partly used room. Map elements do not move, so
        // the pointer handed to the worker stays valid while more rooms are added.
        auto it = m_mapArpRooms.try_emplace(strAddress, m_nMaxRouterNodes).first;
        arrRouters.emplace_back(std::move(strAddress), &it->second.room);
    }
    // Without the performance option the routers are read one at a time.
    CWorkerSlots slots(m_pDoc->m_bScanPerformance ? m_pDoc->m_nIpScanThreads : 1);
    for (const auto& router : arrRouters) {
        if (!CRunState::IsRunning())
            break;
        // The address and the room pointer are captured by value, so the worker does not depend on
        // the loop variable. Addresses are unique in the list, so no two workers share a room.
        slots.Start([this, strAddress = router.first, pRoom = router.second] {
            CScanIpRouter worker;
            worker.m_strAddress = strAddress;
            worker.m_ctx = m_ctx;
            worker.m_pRoom = pRoom;
            worker.Run();
        });
        Yield();
    }
    // The workers use this object and the rooms, so all must have ended before the rooms are read
    // below and the pass goes on.
    slots.WaitAll();
    for (auto& [strAddress, arp] : m_mapArpRooms)
        if (arp.room.IsFull() && !arp.bLogged) {
            // The mark stays in the map with the room, so later passes do not repeat the line.
            arp.bLogged = true;
            LogEvent("The ARP table of the router at %s brought %lld nodes, its bound; no more nodes are added from it",
                     strAddress.c_str(), static_cast<long long>(m_nMaxRouterNodes));
        }
}

void CScanIpThread::ReadNodeFiles()
{
    for (const std::string& strPath : m_pDoc->m_arrNodeFiles) {
        ReadNodeFile(strPath, [this](std::string_view strLine) {
            // The return leaves only the callback; once the service stops, further lines are
            // passed over without lookup or pause.
            if (!CRunState::IsRunning())
                return;
            // The target may be a name, which is resolved anew in every pass. Lines that do not
            // parse or resolve are skipped, and no room is passed, so the bound on router nodes
            // does not apply here.
            if (auto line = ParseNodeFileLine(strLine))
                if (auto dwAddress = zname::ResolveAddress(line->strTarget))
                    ReportNode(m_ctx.Host(), *m_pDoc, line->strMac, zname::FormatIpv4(*dwAddress));
            Yield();
        });
    }
}
