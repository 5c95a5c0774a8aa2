#pragma once
// The bridge and VLAN columns that the forwarding-table, VLAN and device
// address readers use, and the choice of the per-VLAN columns by make. The
// standard system, interface and IP objects are in service/scan/StandardOids.h.
#include <string_view>
#include <vector>

// The VLAN columns of the switches that answer each VLAN's bridge tables
// under the community "community@VLAN".
inline constexpr const char* kVlanOfPortColumn = "1.3.6.1.4.1.9.9.68.1.2.2.1.2";
inline constexpr const char* kVlanOfModulePortColumn = "1.3.6.1.4.1.9.5.1.9.2.1.1";
inline constexpr const char* kVlanOfStackPortColumn = "1.3.6.1.4.1.43.10.1.14.1.2.1.4";

// Slot-and-port chassis: the unit (slot) and port columns of the vendor
// table; the vendor forwarding table's MACs (one octet string of six-byte
// addresses).
inline constexpr const char* kSlotColumn = "1.3.6.1.4.1.81.19.1.2.2.1.1.1";
inline constexpr const char* kSlotPortColumn = "1.3.6.1.4.1.81.19.1.2.2.1.1.2";
inline constexpr const char* kSlotMacsColumn = "1.3.6.1.4.1.81.19.1.2.2.1.1.4";

// The bridge's own address; bridge ports and their interfaces.
inline constexpr const char* kBridgeAddress = "1.3.6.1.2.1.17.1.1.0";
inline constexpr const char* kBasePortColumn = "1.3.6.1.2.1.17.1.4.1.1";
inline constexpr const char* kBasePortIfIndexColumn = "1.3.6.1.2.1.17.1.4.1.2";

// The standard forwarding table: address, bridge port, status.
inline constexpr const char* kFdbAddressColumn = "1.3.6.1.2.1.17.4.3.1.1";
inline constexpr const char* kFdbPortColumn = "1.3.6.1.2.1.17.4.3.1.2";
inline constexpr const char* kFdbStatusColumn = "1.3.6.1.2.1.17.4.3.1.3";
// The VLAN-aware forwarding table: address, bridge port, status.
inline constexpr const char* kVlanFdbAddressColumn = "1.3.6.1.2.1.17.7.1.2.2.1.1";
inline constexpr const char* kVlanFdbPortColumn = "1.3.6.1.2.1.17.7.1.2.2.1.2";
inline constexpr const char* kVlanFdbStatusColumn = "1.3.6.1.2.1.17.7.1.2.2.1.3";
// The port VLAN id of each bridge port.
inline constexpr const char* kPvidColumn = "1.3.6.1.2.1.17.7.1.4.5.1.1";

// The VLAN columns to read for the community variants of a device, by its
// sysObjectID; none for the other makes.
inline std::vector<const char*> VlanColumnsOf(std::string_view strSysObjectId)
{
    if (strSysObjectId.starts_with("1.3.6.1.4.1.9") || strSysObjectId.starts_with("1.3.6.1.4.1.11.2.3.7"))
        return {kVlanOfPortColumn, kVlanOfModulePortColumn};
    if (strSysObjectId.starts_with("1.3.6.1.4.1.43"))
        return {kVlanOfStackPortColumn};
    return {};
}
