#pragma once
// The scanners' status groups of the scan status file "Zandrel.stf", in file
// order: four texts each (state, time the state began, start and end of the
// last finished pass). The service writes them, the viewer and the dump tool
// read them.

// The groups, in the order of the status file.
enum class ScanGroup : int {
    Ip = 0,  // router-address scanner
    Mac,     // forwarding-table scanner
    Names,   // names scanner
    Ports,   // ports scanner
    Types,   // device-type scanner
    Vlans,   // VLAN scanner
    Users,   // logged-on users scanner
    Devices, // device discovery
    Count
};

inline constexpr int kScanGroups = static_cast<int>(ScanGroup::Count);

// The groups' names for people, in file order.
inline constexpr const char* kScanGroupNames[kScanGroups] = {"IP",           "MAC",   "names", "ports",
                                                             "device types", "VLANs", "users", "device discovery"};
