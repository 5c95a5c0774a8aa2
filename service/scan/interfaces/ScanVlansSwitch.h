#pragma once
// The VLAN reader of one device: finds which VLANs each known port belongs
// to, from the tables that suit the device's make, and writes them to the
// ports as VLAN numbers or their configured names. Ports that no table names
// keep what they had.
#include <string>
#include <string_view>
#include <vector>

#include "common/archive/ObMap.h"
#include "service/core/Collections.h"
#include "service/core/ScanHost.h"

class CSnmpRequester;

class CScanVlansSwitch {
public:
    std::string m_strSysObjectId; // the device's sysObjectID: picks the tables
    std::string m_strAddress;     // the first address of the device's list
    std::string m_strDevice;      // the device key (its MAC)
    std::string m_strCommunity;   // a community, or "SNMP/V3"
    CScanContext m_ctx;           // the host and the query object

    void Run() { ReadPortVlans(m_strDevice, m_strAddress, m_strCommunity, m_strSysObjectId); }
    void ReadPortVlans(const std::string& strDevice, const std::string& strAddress, const std::string& strCommunity,
                       const std::string& strSysObjectId);

    // A text-to-text map of one device run, iterated in the order of the
    // hashed maps of the data files.
    using TextMap = CObMap<std::string>;

    // Adds VLAN strVlan to a membership text (VLAN numbers each followed by
    // ";") unless it is already one of its entries.
    static void AddVlan(std::string& strMembership, std::string_view strVlan);
    // The VLAN numbers of a port list value read as hexadecimal digits four
    // at a time (the last group may be shorter); zeros are left out.
    static std::vector<std::string> VlansOfList(std::string_view strHex);
    // The port's text: the membership's VLANs separated by ";", each given
    // by its name when arrVlanNames has one.
    static std::string FormatVlans(std::string_view strMembership, const std::vector<std::string>& arrVlanNames);

private:
    // The community texts to read with, mapped to their VLAN (empty for the
    // device's own community).
    void ReadVariants(const std::string& strAddress, const std::string& strCommunity, const std::string& strSysObjectId,
                      TextMap& mapVariants);
    void AddMembership(TextMap& mapMembership, const std::string& strPort, std::string_view strVlan);
};
