#pragma once
// The key of an SNMP agent: the MAC address by which discovery keeps its
// device record. The bridge's own address; when that is missing or all
// zeros, the hardware address of the interface of its first own address that
// has one; for the agents that report their key through the address table,
// that table alone. A router without either may be keyed through its
// interfaces (DeviceMacFromInterfaces). The address scan finds the MAC the
// same way, so a monitored agent is found under its key. Only a 6-byte
// address is a key: an agent that offers anything else makes no device, and
// that is logged once per agent.
#include <string>

#include "service/scan/discovery/DeviceKey.h"

class CSnmpRequester;
class CZandrelDoc;
class IScanHost;

struct DeviceMacResult {
    std::string strMac;   // upper case; empty when none was found
    bool bSwitch = false; // the bridge address answered (or the family keys by table)
};

// bRouter: the agent is a router, which may be keyed through its interfaces
// when it has no bridge address and no address-table MAC. pHost's devices map
// is read under its database lock.
DeviceMacResult FindDeviceMacOf(CSnmpRequester& snmp, const CZandrelDoc& doc, IScanHost* pHost,
                                const std::string& strAddress, const std::string& strCommunity,
                                const std::string& strObjectId, bool bRouter);

// Agents of this family report their key through the address table.
bool IsAddressTableFamily(const std::string& strObjectId);
