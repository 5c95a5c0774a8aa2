#pragma once
// The tests by which scanners decide whether to keep a node or a device and
// whether to talk to an address. Each reads the settings snapshot it is
// given; the community address filter is IsOutsideAddressFilter of
// common/settings/SettingsEntries.h.
#include <string_view>

class CZandrelDoc;

// The node exclude lists, while they are in force: the MAC matches a pattern
// of m_arrNodeExcludeMacs, or the address lies in m_arrNodeExcludeNetworks.
bool IsNodeExcluded(const CZandrelDoc& doc, std::string_view strMac, std::string_view strIp);
// The MAC half of IsNodeExcluded.
bool IsMacExcluded(const CZandrelDoc& doc, std::string_view strMac);
// The node unmanage lists, while they are in force: the MAC matches a
// pattern of m_arrNodeUnmanageMacs, or the address lies in
// m_arrNodeUnmanageNetworks.
bool IsNodeUnmanaged(const CZandrelDoc& doc, std::string_view strMac, std::string_view strIp);
// True when the SNMPv3 network list is empty or holds the address.
bool IsSnmpV3Address(const CZandrelDoc& doc, std::string_view strAddress);
// The device exclude lists, while they are in force: the address lies in
// m_arrExcludedNetworks.
bool IsExcludedAddress(const CZandrelDoc& doc, std::string_view strAddress);
// The device exclude lists, while they are in force: the sysObjectID text
// begins with an entry of m_arrExcludedVendors (an empty entry matches all).
bool IsExcludedVendor(const CZandrelDoc& doc, std::string_view strObjectId);
