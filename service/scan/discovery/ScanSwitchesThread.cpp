/*
 * Runs switch discovery passes on a timer and turns SNMP answers into device records. RunPass
 * fixes the settings, the credential scope and an empty responder set for the pass; the Probe...
 * steps then gather candidate addresses and hand them to ProbeTargets, which probes them one
 * community at a time and gives each accepted responder to PollResponder. That asks the agent for
 * its identity and addresses and stores the result through ReleaseAddress and StoreDevice. Shared
 * records are touched only under m_csDatabase, which is held for short copies or updates and never
 * across a probe, an SNMP query or an alert.
 */
#include "service/scan/discovery/ScanSwitchesThread.h"

#include <algorithm>
#include <arpa/inet.h>
#include <mutex>
#include <set>
#include <thread>

#include "common/text/DecimalText.h"
#include "common/text/IpToNumber.h"
#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/IpAddressTable.h"
#include "service/core/RunState.h"
#include "service/snmp/SnmpRequester.h"
#include "service/scan/discovery/CommunityTable.h"
#include "common/records/DeviceIpList.h"
#include "service/scan/discovery/DeviceMac.h"
#include "service/scan/discovery/DiscoveryRange.h"
#include "service/scan/NodeFilters.h"
#include "service/scan/SnmpColumnWalk.h"
#include "service/scan/SnmpTable.h"
#include "service/scan/StandardOids.h"

namespace {

using namespace std::chrono_literals;

std::string DottedAddress(uint32_t nAddress)
{
    in_addr a {htonl(nAddress)};
    char sz[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, sz, sizeof sz);
    return sz;
}

} // namespace

// Looks every ten seconds whether a pass is due. The first runs as soon as the query object
// exists; later ones count from the start of the previous pass, so with 5 minutes configured the
// next is due 300 seconds after the last one began, however long it took. With 0 minutes only the
// first pass runs.
void CScanSwitchesThread::Run()
{
    while (CRunState::IsRunning()) {
        const int64_t now = m_ctx.Host().Now();
        const auto pDoc = m_ctx.Host().GetDoc();
        // Without the worker's query object no responder can be polled: the
        // first pass waits for it.
        const bool bDue = m_ctx.m_pSnmp != nullptr
            && (m_strLastRun.empty()
                || (pDoc->m_nDevicesScanMinutes > 0
                    && now >= ReadDecimal(m_strLastRun) + static_cast<int64_t>(pDoc->m_nDevicesScanMinutes) * 60));
        if (bDue)
            RunPass();
        else
            m_ctx.Host().ScanStatus().Waiting(ScanGroup::Devices, m_ctx.Host().Now());
        CRunState::SleepWhileRunning(10000ms);
    }
}

// Needs m_ctx.m_pSnmp to be set, since PollResponder dereferences it; Run checks that before
// calling.
void CScanSwitchesThread::RunPass()
{
    const int64_t nStart = m_ctx.Host().Now();
    m_ctx.Host().ScanStatus().PassStarted(ScanGroup::Devices, nStart);
    m_strLastRun = FormatDecimal(nStart);
    // Holding the shared pointer in a member makes all steps of the pass read the same settings
    // object. It and m_pScope must be in place before the first step, because ProbeTargets
    // dereferences both.
    m_pDoc = m_ctx.Host().GetDoc();
    std::vector<IpAddressEntry> arrLocal;
    ReadIpAddressTable(arrLocal);
    m_pScope = std::make_unique<CCredentialScope>(*m_pDoc, arrLocal);
    // StoreDevice takes membership in this set as proof that an address still answers, so answers
    // of an earlier pass must not linger.
    m_setResponders.clear();

    // Known devices are probed whatever the settings say; the other four sources can each be
    // switched off. At this point m_listRouterTargets still holds the result of an earlier router
    // step, and IsRouterTarget answers from that.
    ProbeKnownDevices();
    if (m_pDoc->m_bDevicesFromRouters)
        ProbeRouters();
    if (m_pDoc->m_bDevicesFromGateway)
        ProbeNodes();
    if (m_pDoc->m_bDevicesFromLocalNetworks)
        ProbeLocalNetworks();
    if (m_pDoc->m_bDevicesFromNetworks)
        ProbeNetworks();
    m_ctx.Host().ScanStatus().PassEnded(ScanGroup::Devices, nStart, m_ctx.Host().Now());
}

// --- Candidates --------------------------------------------------------------

void CScanSwitchesThread::ProbeAddresses(const std::vector<std::string>& arrAddresses)
{
    std::vector<Candidate> arrTargets;
    for (const auto& strAddress : arrAddresses)
        if (!IsExcludedAddress(*m_pDoc, strAddress))
            arrTargets.push_back({strAddress});
    ProbeTargets(arrTargets, false);
}

// Copies the addresses under the lock and probes after releasing it, as probing waits for seconds.
// Removed devices are left out, so they come back only when another source leads to them.
void CScanSwitchesThread::ProbeKnownDevices()
{
    std::vector<std::string> arrAddresses;
    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        for (auto [strKey, pDevice] : *m_ctx.Devices())
            if (pDevice->m_bRemoved == 0)
                for (auto& strAddress : SplitIpList(pDevice->m_strIpList))
                    arrAddresses.push_back(std::move(strAddress));
    }
    ProbeAddresses(arrAddresses);
}

void CScanSwitchesThread::ProbeRouters()
{
    m_listRouterTargets.clear();
    // Keeps the list free of empty and repeated addresses, since a router is often the next hop of
    // many routes.
    auto add = [this](std::string strAddress) {
        if (!strAddress.empty() && !IsRouterTarget(strAddress))
            m_listRouterTargets.push_back(std::move(strAddress));
    };
    // Cuts a suffix such as "/24"; without a slash, find gives npos and substr keeps the whole
    // entry.
    for (const auto& strEntry : m_pDoc->m_arrRouters)
        add(strEntry.substr(0, strEntry.find('/')));
    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        for (auto [strKey, pRoute] : *m_ctx.Routes()) {
            if (pRoute->m_bStale != 0)
                continue;
            // Both the part of the route's key before the slash and its next hop become router
            // targets, and PollResponder later passes that status on to FindDeviceMacOf.
            add(std::string(strKey.substr(0, strKey.find('/'))));
            add(pRoute->m_strNextHop);
        }
    }
    ProbeAddresses(m_listRouterTargets);
}

void CScanSwitchesThread::ProbeNodes()
{
    std::vector<std::string> arrAddresses;
    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        for (auto [strKey, pNode] : *m_ctx.Nodes()) {
            if (pNode->m_strNodeIp.empty() || IsNodeUnmanaged(*m_pDoc, pNode->m_strNodeMac, pNode->m_strNodeIp))
                continue;
            std::string strIp = pNode->m_strNodeIp.substr(0, pNode->m_strNodeIp.find(';'));
            arrAddresses.push_back(strIp.substr(0, strIp.find('(')));
        }
    }
    ProbeAddresses(arrAddresses);
}

// Sends one broadcast probe per local subnet instead of one probe per host. Each candidate carries
// the subnet's first and last address, which ProbeTargets needs for the community filter and the
// prober for judging who may answer.
void CScanSwitchesThread::ProbeLocalNetworks()
{
    std::vector<IpAddressEntry> arrLocal;
    ReadIpAddressTable(arrLocal);
    std::vector<Candidate> arrTargets;
    std::set<uint32_t> setSeen;
    for (const auto& entry : arrLocal) {
        if (entry.nAddress == 0 || entry.nAddress == 0x7F000001)
            continue;
        const uint32_t nBroadcast = entry.nAddress | ~entry.nMask;
        if (!setSeen.insert(nBroadcast).second)
            continue;
        arrTargets.push_back({DottedAddress(nBroadcast), entry.nAddress & entry.nMask, nBroadcast});
    }
    ProbeTargets(arrTargets, true);
}

// Every address of each discovery network's range (ProbeRangeOf); at most
// 256 addresses go out per call.
void CScanSwitchesThread::ProbeNetworks()
{
    std::vector<Candidate> arrTargets;
    auto flush = [&] {
        ProbeTargets(arrTargets, false);
        arrTargets.clear();
    };
    for (const auto& strEntry : m_pDoc->m_arrDiscoveryNetworks) {
        auto network = ParseNetworkEntry(strEntry);
        if (!network)
            continue;
        if (network->strMask == "255.255.255.255") {
            arrTargets.push_back({network->strAddress});
            continue;
        }
        const ProbeRange range = ProbeRangeOf(*network);
        for (uint64_t n = range.nFirst; n <= range.nLast && CRunState::IsRunning(); ++n) {
            const std::string strAddress = DottedAddress(static_cast<uint32_t>(n));
            if (!IsExcludedAddress(*m_pDoc, strAddress))
                arrTargets.push_back({strAddress});
            // Sends what has gathered at each address ending in .255, so a large range is probed
            // and polled piece by piece instead of being built up in memory first.
            if ((n & 0xFF) == 0xFF)
                flush();
        }
    }
    // Sends the rest, for instance of a range that ends at .254. With nothing left, ProbeTargets
    // returns at once.
    flush();
}

bool CScanSwitchesThread::IsRouterTarget(const std::string& strAddress) const
{
    return std::find(m_listRouterTargets.begin(), m_listRouterTargets.end(), strAddress) != m_listRouterTargets.end();
}

// --- Probing -----------------------------------------------------------------

void CScanSwitchesThread::ProbeTargets(const std::vector<Candidate>& arrTargets, bool bBroadcast)
{
    if (arrTargets.empty())
        return;
    // Widened before multiplying, so the product is computed in 64 bits. A timeout of 500 gives
    // late answers 2500 ms after each batch.
    const auto wait = std::chrono::milliseconds(static_cast<int64_t>(m_pDoc->m_nSnmpTimeout) * 5);
    // Each community gets its own Probe call, so the community a responder answered to is known
    // when it is polled. An address answering to two communities is polled under both, and if both
    // polls reach StoreDevice for the same MAC, the later community stays in the record.
    for (const auto& community : BuildCommunityTable(*m_pDoc)) {
        if (!CRunState::IsRunning())
            return;
        const bool bV3 = community.strCommunity == kSnmpV3Community;
        std::vector<ProbeTarget> arrProbes;
        for (const auto& target : arrTargets) {
            // Credentials go only where the settings allow them.
            if (bBroadcast ? !FilterAdmitsRange(community.strFilter, target.nLow, target.nHigh)
                           : (IsOutsideAddressFilter(target.strAddress, community.strFilter)
                              || !m_pScope->Contains(target.strAddress)))
                continue;
            if (bV3 && !IsSnmpV3Address(*m_pDoc, target.strAddress))
                continue;
            arrProbes.push_back({target.strAddress, community.strCommunity, target.nLow, target.nHigh});
        }
        const auto arrResponders = m_prober.Probe(arrProbes, bBroadcast, wait);
        // All responders are entered before the first is polled, so that StoreDevice can see that
        // a device's other address has answered too, even if its own turn comes later.
        m_setResponders.insert(arrResponders.begin(), arrResponders.end());
        for (const auto& strAddress : arrResponders) {
            if (!CRunState::IsRunning())
                return;
            // Which hosts stand behind a broadcast is known only once they answer, so the
            // exclusions are applied here.
            if (bBroadcast && IsExcludedAddress(*m_pDoc, strAddress))
                continue;
            PollResponder(strAddress, community.strCommunity);
        }
    }
}

// --- Polling -----------------------------------------------------------------

void CScanSwitchesThread::PollResponder(const std::string& strAddress, const std::string& strCommunity)
{
    CSnmpTable snmp(*m_ctx.m_pSnmp, strAddress, strCommunity, m_pDoc->m_nSnmpTimeout, m_pDoc->m_nSnmpRetries);

    std::string strObjectId;
    // Read ahead of the rest of the system group because FindDeviceMacOf takes the object
    // identifier as input.
    snmp.Get({kSysObjectId}, {&strObjectId});

    auto key = FindDeviceMacOf(*m_ctx.m_pSnmp, *m_pDoc, &m_ctx.Host(), strAddress, strCommunity, strObjectId,
                               IsRouterTarget(strAddress));
    // The MAC is the key of the device map; without one there is nothing to store under.
    if (key.strMac.empty())
        return;
    const bool bSwitch = key.bSwitch;
    const std::string strMac = std::move(key.strMac);

    // Sized up front, since arrOut keeps pointers to the elements and any growth would leave them
    // dangling.
    std::vector<std::string> arrSystem(kSystemGroup.size());
    std::vector<std::string*> arrOut;
    for (auto& str : arrSystem)
        arrOut.push_back(&str);
    snmp.Get(kSystemGroup, arrOut);

    // Index 1 is sysObjectID, in the order of the fields array in StoreDevice. A known device of
    // an excluded vendor is marked removed but stays in the map; an unknown one is not added.
    if (IsExcludedVendor(*m_pDoc, arrSystem[1])) {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        if (CDbItem* pDevice = m_ctx.Devices()->Lookup(strMac))
            pDevice->m_bRemoved = 1;
        return;
    }
    const auto& arrUnmanaged = m_pDoc->m_arrUnmanagedDevices;
    // An unmanaged device is left exactly as it is: its record is neither refreshed nor removed.
    if (std::find(arrUnmanaged.begin(), arrUnmanaged.end(), strMac) != arrUnmanaged.end())
        return;

    // The device's own addresses with their masks; a mask is asked for on
    // its own, so that an agent without the mask column still lists them.
    std::vector<OwnAddressRow> arrOwn;
    CSnmpColumnWalk walk(*m_ctx.m_pSnmp, strAddress, strCommunity, m_pDoc->m_nSnmpTimeout, m_pDoc->m_nSnmpRetries);
    walk.Walk({kIpAdEntAddrColumn}, {}, [&](const SnmpWalkRow& row) {
        arrOwn.push_back({row.arrValues[0], {}});
        std::this_thread::sleep_for(1ms);
    });
    for (OwnAddressRow& own : arrOwn)
        if (IsUsableHostAddress(own.strAddress))
            snmp.Get({std::string(kIpAdEntNetMaskColumn) + "." + own.strAddress}, {&own.strMask});
    // Takes the address away from other records before it is stored here, so that two devices do
    // not both list it. Each of the two calls locks for itself.
    ReleaseAddress(strMac, strAddress);
    StoreDevice(strMac, strCommunity, bSwitch, std::move(arrSystem), OwnIpList(arrOwn, strAddress));
}

void CScanSwitchesThread::StoreDevice(const std::string& strMac, const std::string& strCommunity, bool bSwitch,
                                      std::vector<std::string> arrSystem, std::string strIpList)
{
    const std::string strNow = FormatDecimal(m_ctx.Host().Now());
    auto setSystem = [&](CDbItem& device) {
        CRecordText fields[] = {device.m_strSysDescr,   device.m_strSysObjectId, device.m_strSysUpTime,
                                device.m_strSysContact, device.m_strSysName,     device.m_strSysLocation};
        // An empty answer keeps the value already recorded. arrSystem is sized by kSystemGroup,
        // which must therefore list at most these six fields, in this order.
        for (size_t i = 0; i < arrSystem.size(); ++i)
            if (!arrSystem[i].empty())
                fields[i] = arrSystem[i];
    };
    bool bUpAlert = false, bDiscoverAlert = false;
    const bool bAlerts = m_pDoc->m_bAlertsScan != 0;
    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        if (CDbItem* pDevice = m_ctx.Devices()->Lookup(strMac)) {
            // Must look at m_bActive before it is set to 1 below. The decision is kept in a local
            // because the alert is raised only after the lock is gone.
            bUpAlert = bAlerts && m_pDoc->m_bAlertDeviceUp && pDevice->m_bActive == 0;
            // A device answering on several addresses keeps the one it is
            // used at while that one answers too, so that its shown address
            // does not change with the order of the answers.
            const std::string strUsed = FirstIpOfList(pDevice->m_strIpList);
            if (m_setResponders.count(strUsed) != 0)
                strIpList = LeadIpList(strIpList, strUsed);
            // Applied after the address in use, so a configured preference wins over it. With a
            // single address there is nothing to reorder.
            if (strIpList.find(';') != std::string::npos)
                if (auto strPreferred = FindKeyValue(m_pDoc->m_arrPreferredAddresses, strMac))
                    strIpList = LeadIpList(strIpList, *strPreferred);
            // A removed device that answers again counts as newly seen, so this test has to come
            // before m_bRemoved is cleared.
            if (pDevice->m_bRemoved != 0)
                pDevice->m_strFirstSeen = strNow;
            pDevice->m_strLastSeen = strNow;
            pDevice->m_bActive = 1;
            pDevice->m_bRemoved = 0;
            pDevice->m_strMac = strMac;
            pDevice->m_strIpList = strIpList;
            pDevice->m_strCommunity = strCommunity;
            pDevice->m_bSwitch = bSwitch ? 1 : 0;
            setSystem(*pDevice);
        } else {
            auto pNew = std::make_unique<CDbItem>();
            pNew->m_strMac = strMac;
            pNew->m_strIpList = strIpList;
            pNew->m_strDownTime = "0";
            pNew->m_bActive = 1;
            pNew->m_strFirstSeen = strNow;
            pNew->m_strLastSeen = strNow;
            pNew->m_strAvailability = "100";
            pNew->m_strCommunity = strCommunity;
            pNew->m_bSwitch = bSwitch ? 1 : 0;
            setSystem(*pNew);
            m_ctx.Db().AddDevice(strMac, std::move(pNew));
            bDiscoverAlert = bAlerts && m_pDoc->m_bAlertDeviceDiscover;
        }
    }
    // Alerts take m_csAlerts, which is never taken while m_csDatabase is held.
    if (bUpAlert)
        m_ctx.Host().RaiseAlert(0, "State", "Device State", strMac, "down", "up");
    if (bDiscoverAlert)
        m_ctx.Host().RaiseAlert(0, "State", "Device Discover", strMac, "", "");
}

// An address belongs to the device that answered on it last.
void CScanSwitchesThread::ReleaseAddress(const std::string& strMac, const std::string& strAddress)
{
    std::lock_guard lock(m_ctx.Db().m_csDatabase);
    for (auto [strKey, pDevice] : *m_ctx.Devices()) {
        if (strKey == strMac || !IpListHolds(pDevice->m_strIpList, strAddress))
            continue;
        pDevice->m_strIpList = RemoveFromIpList(pDevice->m_strIpList, strAddress);
        // Marking instead of erasing leaves the map unchanged during the loop and keeps the
        // record, which StoreDevice revives if its MAC answers again.
        if (pDevice->m_strIpList.empty())
            pDevice->m_bRemoved = 1;
    }
}
