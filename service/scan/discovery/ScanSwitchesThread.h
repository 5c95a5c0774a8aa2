#pragma once
// Switch discovery: finds the SNMP agents of the network and keeps their
// device records. Each pass gathers candidate addresses (known devices,
// routers, nodes, the local subnets' broadcast addresses, the discovery
// networks), probes them with every configured community, and polls each
// address that answered: its key (a MAC address), system group and own
// addresses, and whether it is a switch.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "service/core/ServiceThread.h"
#include "service/scan/CredentialScope.h"
#include "service/scan/discovery/SwitchProber.h"

class CDbItem;
class CSnmpRequester;
class CZandrelDoc;

class CScanSwitchesThread : public CServiceThread {
public:
    std::string m_strLastRun;                     // "%ld" start of the last pass; empty before the first
    std::vector<std::string> m_listRouterTargets; // the router addresses of the last router step

    // One whole pass with the settings in force.
    void RunPass();

    // The probes; tests point them at their own agents.
    CSwitchProber m_prober;

protected:
    void Run() override;

private:
    // One candidate: an agent's address, or a subnet's broadcast address with
    // the subnet's range.
    struct Candidate {
        std::string strAddress;
        uint32_t nLow = 0;
        uint32_t nHigh = 0;
    };

    void ProbeKnownDevices();
    void ProbeRouters();
    void ProbeNodes();
    void ProbeLocalNetworks();
    void ProbeNetworks();
    void ProbeTargets(const std::vector<Candidate>& arrTargets, bool bBroadcast);
    void PollResponder(const std::string& strAddress, const std::string& strCommunity);
    void ReleaseAddress(const std::string& strMac, const std::string& strAddress);
    // Adds or refreshes the device; raises its alert once the lock is
    // released.
    void StoreDevice(const std::string& strMac, const std::string& strCommunity, bool bSwitch,
                     std::vector<std::string> arrSystem, std::string strIpList);

    // Address texts of a probe list, for the steps that walk records.
    void ProbeAddresses(const std::vector<std::string>& arrAddresses);
    bool IsRouterTarget(const std::string& strAddress) const;

    // The settings and the credential scope of the running pass.
    std::shared_ptr<const CZandrelDoc> m_pDoc;
    std::unique_ptr<CCredentialScope> m_pScope;
    // The addresses that answered a probe in the running pass.
    std::set<std::string> m_setResponders;
};
