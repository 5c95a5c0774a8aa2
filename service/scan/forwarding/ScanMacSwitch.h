#pragma once
// The forwarding-table reader of one switch: reads the bridge forwarding
// tables (the standard table, the VLAN-aware table, the per-VLAN community
// variants of the switches that keep one table per VLAN, and one vendor
// table), groups the learnt MACs by port, hands every MAC with its port and
// the port's MAC count to ReportNodeLocation, and stores on each port record
// its MAC count and those of its MACs that are other devices' port addresses.
// Rows count when their status is learnt or management; an agent that has no
// status column for a table has every row with a port counted.
//
// The forwarding-table scanner runs one per active device on every pass;
// scan-now runs one for a single switch.
#include <functional>
#include <string>
#include <vector>

#include "service/core/Collections.h"
#include "service/core/ScanHost.h"

class CForwardingTable;
class CSnmpColumnWalk;
class CSnmpRequester;
class CZandrelDoc;

class CScanMacSwitch {
public:
    std::string m_strSysObjectId; // the device's sysObjectID: chooses the vendor walks
    std::string m_strAddress;     // the first address of the device's list
    std::string m_strDevice;      // the device key (its MAC)
    std::string m_strCommunity;   // a community, or "SNMP/V3"
    CScanContext m_ctx;           // the host and the query object

    void Run() { ScanForwardingTable(m_strDevice, m_strAddress, m_strCommunity, m_strSysObjectId); }
    void ScanForwardingTable(const std::string& strDevice, const std::string& strAddress,
                             const std::string& strCommunity, const std::string& strSysObjectId);

    // Reads the values of one column (a walk of it alone).
    using ColumnReader = std::function<std::vector<std::string>(const std::string& strColumn)>;
    // The communities to read, in order: the per-VLAN variants
    // (community "@" VLAN) that the device's VLAN columns name, then the
    // community itself. An SNMPv3 device gets no variants (the query object
    // sends "SNMP/V3@N" as an SNMPv1 community) and an empty community none
    // at all.
    static std::vector<std::string> BuildCommunityList(const std::string& strCommunity,
                                                       const std::string& strSysObjectId,
                                                       const ColumnReader& readColumn);
    // Whether the device keeps its forwarding table in the vendor table.
    static bool HasVendorTable(const std::string& strSysObjectId);

private:
    void ReadVendorTable(CSnmpColumnWalk& walk, CForwardingTable& table);
    void ReadStandardTables(CSnmpColumnWalk& walk, CForwardingTable& table);
    void ReportPorts(const CZandrelDoc& doc, const std::string& strDevice, const CForwardingTable& table);
};
