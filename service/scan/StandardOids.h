#pragma once
// The standard system, interface and IP objects the scanners read. Columns
// are given without a row index (a walk starts at the column; a get appends
// "." and the index); single values carry their ".0" instance. The bridge
// and VLAN columns are in BridgeOids.h.
#include <string>
#include <vector>

// System group.
inline constexpr const char* kSysDescr = "1.3.6.1.2.1.1.1.0";
inline constexpr const char* kSysObjectId = "1.3.6.1.2.1.1.2.0";
inline constexpr const char* kSysUpTime = "1.3.6.1.2.1.1.3";
inline constexpr const char* kSysUpTimeValue = "1.3.6.1.2.1.1.3.0";
inline constexpr const char* kSysContact = "1.3.6.1.2.1.1.4.0";
inline constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";
inline constexpr const char* kSysLocation = "1.3.6.1.2.1.1.6.0";

// Interface table.
inline constexpr const char* kIfNumber = "1.3.6.1.2.1.2.1.0";
inline constexpr const char* kIfIndexColumn = "1.3.6.1.2.1.2.2.1.1";
inline constexpr const char* kIfDescrColumn = "1.3.6.1.2.1.2.2.1.2";
inline constexpr const char* kIfTypeColumn = "1.3.6.1.2.1.2.2.1.3";
inline constexpr const char* kIfSpeedColumn = "1.3.6.1.2.1.2.2.1.5";
inline constexpr const char* kIfPhysAddressColumn = "1.3.6.1.2.1.2.2.1.6";
inline constexpr const char* kIfAdminStatusColumn = "1.3.6.1.2.1.2.2.1.7";
inline constexpr const char* kIfOperStatusColumn = "1.3.6.1.2.1.2.2.1.8";
inline constexpr const char* kIfLastChangeColumn = "1.3.6.1.2.1.2.2.1.9";
inline constexpr const char* kIfInOctetsColumn = "1.3.6.1.2.1.2.2.1.10";
inline constexpr const char* kIfInNUcastPktsColumn = "1.3.6.1.2.1.2.2.1.12";
inline constexpr const char* kIfInErrorsColumn = "1.3.6.1.2.1.2.2.1.14";
inline constexpr const char* kIfOutOctetsColumn = "1.3.6.1.2.1.2.2.1.16";

// Extended interface table.
inline constexpr const char* kIfNameColumn = "1.3.6.1.2.1.31.1.1.1.1";
inline constexpr const char* kIfInBroadcastPktsColumn = "1.3.6.1.2.1.31.1.1.1.3";
inline constexpr const char* kIfHCInOctetsColumn = "1.3.6.1.2.1.31.1.1.1.6";
inline constexpr const char* kIfHCInBroadcastPktsColumn = "1.3.6.1.2.1.31.1.1.1.9";
inline constexpr const char* kIfHCOutOctetsColumn = "1.3.6.1.2.1.31.1.1.1.10";
inline constexpr const char* kIfHighSpeedColumn = "1.3.6.1.2.1.31.1.1.1.15";
inline constexpr const char* kIfAliasColumn = "1.3.6.1.2.1.31.1.1.1.18";
inline constexpr const char* kIfCounterDiscontinuityTimeColumn = "1.3.6.1.2.1.31.1.1.1.19";

// IP: forwarding switch, own addresses, routes, address-to-MAC table.
inline constexpr const char* kIpForwarding = "1.3.6.1.2.1.4.1.0";
inline constexpr const char* kIpAdEntAddrColumn = "1.3.6.1.2.1.4.20.1.1";
inline constexpr const char* kIpAdEntIfIndexColumn = "1.3.6.1.2.1.4.20.1.2";
inline constexpr const char* kIpAdEntNetMaskColumn = "1.3.6.1.2.1.4.20.1.3";
inline constexpr const char* kIpNetToMediaPhysAddressColumn = "1.3.6.1.2.1.4.22.1.2";
inline constexpr const char* kIpNetToMediaNetAddressColumn = "1.3.6.1.2.1.4.22.1.3";

// sysDescr, sysObjectID, sysUpTime, sysContact, sysName, sysLocation: the
// system group read in one request, in this order.
inline const std::vector<std::string> kSystemGroup = {kSysDescr,   kSysObjectId, kSysUpTimeValue,
                                                      kSysContact, kSysName,     kSysLocation};

// ipRouteDest, ipRouteIfIndex, ipRouteNextHop, ipRouteType, ipRouteMask.
inline const std::vector<std::string> kRouteColumns = {"1.3.6.1.2.1.4.21.1.1", "1.3.6.1.2.1.4.21.1.2",
                                                       "1.3.6.1.2.1.4.21.1.7", "1.3.6.1.2.1.4.21.1.8",
                                                       "1.3.6.1.2.1.4.21.1.11"};
// ipCidrRouteDest, ipCidrRouteIfIndex, ipCidrRouteNextHop, ipCidrRouteType,
// ipCidrRouteMask.
inline const std::vector<std::string> kCidrRouteColumns = {"1.3.6.1.2.1.4.24.4.1.1", "1.3.6.1.2.1.4.24.4.1.5",
                                                           "1.3.6.1.2.1.4.24.4.1.4", "1.3.6.1.2.1.4.24.4.1.6",
                                                           "1.3.6.1.2.1.4.24.4.1.2"};
