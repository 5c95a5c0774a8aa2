/*
 * Runs up to five checks on one address and reports after each pass how far it got. Run waits for
 * the query object, keeps one settings document in m_pDoc for the whole run, and stops at the
 * first check that fails. The order matters because results travel through members: the community
 * and sysObjectID found first feed the MAC search, and the MAC found there is the key the last
 * check looks up. FindCommunity holds the database lock only while it collects candidates, not
 * while it waits for SNMP answers.
 */
#include "service/scan/discovery/ScanDeviceThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "common/records/DbItem.h"
#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/snmp/SnmpRequester.h"
#include "common/records/DeviceIpList.h"
#include "service/scan/discovery/DeviceMac.h"
#include "service/scan/NodeFilters.h"
#include "service/scan/SnmpTable.h"
#include "service/scan/StandardOids.h"

void CScanDeviceThread::Run()
{
    using namespace std::chrono_literals;
    if (!WaitForQueryObject())
        return;
    m_pDoc = m_ctx.Host().GetDoc();

    const std::string& A = m_strAddress;
    m_ctx.Host().SetDeviceScanState(A, false, 0, m_strMac);
    // The checks in their order; each one passed is a step of the state.
    const auto Passes = [this, &A](int nCheck) {
        switch (nCheck) {
        case 1:
            return FindCommunity(A);
        case 2:
            return FindDeviceMac(A);
        case 3:
            return IsAdmittedAddress(A);
        case 4:
            return IsInDiscoveryScope(A);
        default:
            return IsKnownDevice(A);
        }
    };
    // Holds the last check passed, not the one that failed. An address that answers and has a MAC
    // but is excluded is reported unfinished at 0, 1 and 2, then finished at 2.
    int nStep = 0;
    for (int k = 1; k <= 5; ++k) {
        if (!Passes(k))
            break;
        nStep = k;
        if (k >= 2)
            std::this_thread::sleep_for(m_pause);
        m_ctx.Host().SetDeviceScanState(A, false, k, m_strMac);
    }
    m_ctx.Host().SetDeviceScanState(A, true, nStep, m_strMac);
}

bool CScanDeviceThread::FindCommunity(const std::string& strAddress)
{
    const CZandrelDoc& doc = *m_pDoc;
    // Candidates are asked in the order they are added: communities of devices listing this
    // address, public, the configured entries, then SNMPv3. The first to answer wins. Repeats are
    // kept, so one text may be asked twice.
    std::vector<std::string> arrCommunities;
    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        for (const auto& [strKey, pDevice] : *m_ctx.Devices()) {
            if (pDevice->m_bRemoved != 0)
                continue;
            for (const auto& strIp : SplitIpList(pDevice->m_strIpList))
                if (strIp == strAddress)
                    arrCommunities.push_back(pDevice->m_strCommunity);
        }
    }
    if (doc.m_bSnmpPublic)
        arrCommunities.emplace_back("public");
    if (doc.m_bSnmpCommunities)
        for (const auto& strEntry : doc.m_arrSnmpCommunities) {
            auto entry = ParseCommunityEntry(strEntry);
            if (entry && entry->bRead && !IsOutsideAddressFilter(strAddress, entry->strFilter))
                arrCommunities.push_back(entry->strCommunity);
        }
    if (doc.m_bSnmpV3 && IsSnmpV3Address(doc, strAddress))
        arrCommunities.emplace_back(kSnmpV3Community);

    for (const auto& strCommunity : arrCommunities) {
        CSnmpTable snmp(*m_ctx.m_pSnmp, strAddress, strCommunity, doc.m_nSnmpTimeout, doc.m_nSnmpRetries);
        std::string strValue;
        if (snmp.Get({kSysObjectId}, {&strValue})) {
            m_strSysObjectId = strValue;
            m_strCommunity = strCommunity;
            return true;
        }
    }
    return false;
}

// The MAC by which discovery would key the agent. Routers without the bridge
// address are keyed through their interfaces, as discovery does for them.
bool CScanDeviceThread::FindDeviceMac(const std::string& strAddress)
{
    m_strMac =
        FindDeviceMacOf(*m_ctx.m_pSnmp, *m_pDoc, &m_ctx.Host(), strAddress, m_strCommunity, m_strSysObjectId, true)
            .strMac;
    return !m_strMac.empty();
}

bool CScanDeviceThread::IsAdmittedAddress(const std::string& strAddress)
{
    return !IsExcludedAddress(*m_pDoc, strAddress);
}

bool CScanDeviceThread::IsInDiscoveryScope(const std::string& strAddress)
{
    const CZandrelDoc& doc = *m_pDoc;
    // Either of these options passes every address; the network list decides only when both are
    // off.
    if (doc.m_bDevicesFromGateway || doc.m_bDevicesFromLocalNetworks)
        return true;
    return doc.m_bDevicesFromNetworks && IsInNetworkList(doc.m_arrDiscoveryNetworks, strAddress);
}

bool CScanDeviceThread::IsKnownDevice(const std::string&)
{
    std::lock_guard lock(m_ctx.Db().m_csDatabase);
    // Depends on the MAC left by FindDeviceMac, so it must run after it; the address plays no
    // part.
    return m_ctx.Devices()->Lookup(m_strMac) != nullptr;
}
