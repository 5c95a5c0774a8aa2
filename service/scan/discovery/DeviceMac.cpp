#include "service/scan/discovery/DeviceMac.h"
#include "service/core/ScanHost.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/EventLog.h"
#include "service/scan/BridgeOids.h"
#include "service/scan/SnmpColumnWalk.h"
#include "service/scan/SnmpTable.h"
#include "service/scan/StandardOids.h"

namespace {

constexpr const char* kNoMac = "000000000000";

std::mutex g_csLoggedAgents;
std::set<std::string> g_setLoggedAgents; // agents whose unusable key was logged

// A value that is not a 6-byte address, logged once per agent.
void LogUnusableKey(const std::string& strAddress, const std::string& strValue)
{
    {
        std::lock_guard lock(g_csLoggedAgents);
        if (!g_setLoggedAgents.insert(strAddress).second)
            return;
    }
    LogEvent("The agent at %s gives no 6-byte bridge address (%.64s); it makes no device", strAddress.c_str(),
             strValue.c_str());
}

// The GETs and the walks of one agent.
struct Agent {
    CSnmpTable& snmp;
    CSnmpColumnWalk& walk;
};

// The hardware address of the interface of the first own address that has
// one.
std::string MacFromAddressTable(const Agent& agent)
{
    std::string strMac;
    agent.walk.WalkWhile({kIpAdEntAddrColumn, kIpAdEntIfIndexColumn}, {}, [&](const SnmpWalkRow& row) {
        std::string strPhys;
        if (agent.snmp.Get({std::string(kIfPhysAddressColumn) + "." + row.arrValues[1]}, {&strPhys}, true))
            strMac = DeviceKeyOf(strPhys);
        return strMac.empty();
    });
    return strMac;
}

// A router without the bridge MIB: the MAC of one of its interfaces that is
// a known device's key, else the address table's, else the one MAC that all
// its interfaces share.
std::string MacFromInterfaces(const Agent& agent, IScanHost* pHost, const std::string& strObjectId)
{
    std::string strCount;
    agent.snmp.Get({kIfNumber}, {&strCount});
    int64_t nRows = ReadDecimal(strCount) + (IsAddressTableFamily(strObjectId) ? 1 : 0);

    std::string strMac;
    std::set<std::string> setPhys;
    if (nRows > 0)
        agent.walk.WalkWhile({kIfIndexColumn, kIfPhysAddressColumn}, {false, true}, [&](const SnmpWalkRow& row) {
            const std::string strPhys = DeviceKeyOf(row.arrValues[1]);
            if (!strPhys.empty()) {
                setPhys.insert(strPhys);
                std::lock_guard lock(pHost->Database().m_csDatabase);
                if (pHost->Database().m_pmapDevices->Lookup(strPhys) != nullptr)
                    strMac = strPhys;
            }
            return --nRows > 0;
        });
    if (strMac.empty())
        strMac = MacFromAddressTable(agent);
    if (strMac.empty() && setPhys.size() == 1)
        strMac = *setPhys.begin();
    return strMac;
}

} // namespace

bool IsAddressTableFamily(const std::string& strObjectId)
{
    static const std::string kPrefix = "1.3.6.1.4.1.81.17.1.1";
    return strObjectId.compare(0, kPrefix.size(), kPrefix) == 0 && strObjectId.size() >= 22
        && (strObjectId.size() == 22 || strObjectId[22] < '7');
}

DeviceMacResult FindDeviceMacOf(CSnmpRequester& snmpRequester, const CZandrelDoc& doc, IScanHost* pHost,
                                const std::string& strAddress, const std::string& strCommunity,
                                const std::string& strObjectId, bool bRouter)
{
    CSnmpTable snmp(snmpRequester, strAddress, strCommunity, doc.m_nSnmpTimeout, doc.m_nSnmpRetries);
    CSnmpColumnWalk walk(snmpRequester, strAddress, strCommunity, doc.m_nSnmpTimeout, doc.m_nSnmpRetries);
    const Agent agent {snmp, walk};
    DeviceMacResult result;
    if (IsAddressTableFamily(strObjectId)) {
        result.bSwitch = true;
        result.strMac = MacFromAddressTable(agent);
    } else {
        std::string strBridge;
        if (snmp.Get({kBridgeAddress}, {&strBridge}, true)) {
            result.strMac = DeviceKeyOf(strBridge);
            if (result.strMac.empty() && !strBridge.empty() && strBridge != kNoMac) {
                // Something else than an address where the bridge address
                // belongs: the agent is not to be trusted with a key.
                LogUnusableKey(strAddress, strBridge);
                return {};
            }
            result.bSwitch = true;
            if (result.strMac.empty())
                result.strMac = MacFromAddressTable(agent);
        }
    }
    if (result.strMac.empty() && bRouter)
        result.strMac = MacFromInterfaces(agent, pHost, strObjectId);
    return result;
}
