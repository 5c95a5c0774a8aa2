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
// A scan keeps to bounds over all its walks and communities: it reads at
// most m_nMaxRows rows, keeps at most m_nMaxNodes MACs, and keeps a MAC that
// is not yet a node of the device only while the device holds fewer than
// m_nMaxNodes nodes (every node record placed on it counts). At a bound it
// stops and reports what it read; nodes come to the device only while it
// has room, so a switch that lies does not grow the database scan after
// scan, and once full it costs a scan no more than its first new MAC. Each
// kind of cut is logged once per device.
//
// The forwarding-table scanner runs one per active device on every pass;
// scan-now runs one for a single switch.
#include <functional>
#include <string>
#include <vector>

#include "service/core/Collections.h"
#include "service/core/ScanHost.h"
#include "service/scan/WalkBound.h"

class CForwardingTable;
class CNodeRoom;
class CSnmpColumnWalk;
class CSnmpRequester;
class CZandrelDoc;

class CScanMacSwitch {
public:
    std::string m_strSysObjectId;          // the device's sysObjectID: chooses the vendor walks
    std::string m_strAddress;              // the first address of the device's list
    std::string m_strDevice;               // the device key (its MAC)
    std::string m_strCommunity;            // a community, or "SNMP/V3"
    CScanContext m_ctx;                    // the host and the query object
    int64_t m_nMaxRows = kMaxScanRows;     // rows of one scan, over all its walks
    int64_t m_nMaxNodes = kMaxDeviceNodes; // MACs one scan keeps; nodes on the device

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
    // One row of the vendor table: the port unit * 1024 + port (none beyond
    // the 64-bit range), and the MACs of its address list, twelve
    // characters each.
    static void AddVendorRow(const std::string& strUnit, const std::string& strPort, const std::string& strMacs,
                             CForwardingTable& table);
    // The same, each address going through fnLearn (its port, the address),
    // which adds it within the scan's bounds; false from it ends the row and
    // is returned, so that the walk stops.
    using LearnFn = std::function<bool(const std::string&, const std::string&)>;
    static bool AddVendorRow(const std::string& strUnit, const std::string& strPort, const std::string& strMacs,
                             CForwardingTable& table, const LearnFn& fnLearn);

private:
    // The MACs a scan has read, and the device's room for them.
    struct Learnt;
    // Adds the MAC to the port's list within the bounds; false once a bound
    // is reached (the MAC is then kept only when it fitted).
    bool Learn(Learnt& learnt, const std::string& strBridgePort, const std::string& strMac) const;
    void ReadVendorTable(CSnmpColumnWalk& walk, Learnt& learnt);
    void ReadStandardTables(CSnmpColumnWalk& walk, Learnt& learnt);
    void ReportPorts(const CZandrelDoc& doc, const std::string& strDevice, const CForwardingTable& table,
                     CNodeRoom& room);
};
