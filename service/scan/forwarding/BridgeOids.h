#pragma once
// The bridge and VLAN columns that the forwarding-table and VLAN readers
// share, and the choice of the per-VLAN columns by make.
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

// Bridge ports and their interfaces.
inline constexpr const char* kBasePortColumn = "1.3.6.1.2.1.17.1.4.1.1";
inline constexpr const char* kBasePortIfIndexColumn = "1.3.6.1.2.1.17.1.4.1.2";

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
