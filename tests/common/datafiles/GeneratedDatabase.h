// A generated database of realistic size and content, for the round-trip
// test and the archive benchmark.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "common/records/AlertItem.h"
#include "common/datafiles/DatabaseFile.h"
#include "common/archive/ObMap.h"

// Gives 12 upper-case hex digits, four of prefix and eight of n, which fit the buffer with their
// end mark: (0x0011, 26) gives "00110000001A". The mask matters because %04X sets a least width,
// not a greatest. Callers use a prefix of their own for devices, port addresses and nodes, so
// these never coincide.
inline std::string GeneratedMac(unsigned nPrefix, unsigned n)
{
    char ach[16];
    std::snprintf(ach, sizeof ach, "%04X%08X", nPrefix & 0xFFFF, n);
    return ach;
}

inline std::string GeneratedAddress(unsigned n)
{
    return "10." + std::to_string(n >> 16 & 255) + "." + std::to_string(n >> 8 & 255) + "." + std::to_string(n & 255);
}

// nDevices devices with nPortsPerDevice ports each, nNodes nodes located on
// those ports, and one route per ten devices.
inline void FillGeneratedDatabase(CDatabaseFile& db, unsigned nDevices, unsigned nPortsPerDevice, unsigned nNodes)
{
    const std::string strTime = "1700000000";
    // Every value here and below comes from the counters and constants, never from a clock or a
    // random source, so the same arguments give the same database in each run.
    for (unsigned d = 0; d < nDevices; ++d) {
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = GeneratedMac(0x0011, d);
        p->m_strIpList = GeneratedAddress(d) + ";" + GeneratedAddress(d + 0x100000) + ";";
        p->m_strName = "switch-" + std::to_string(d) + ".example.lan";
        p->m_strCommunity = d % 7 == 0 ? "SNMP/V3" : "public";
        p->m_strSysObjectId = "1.3.6.1.4.1.9.1." + std::to_string(1000 + d % 200);
        p->m_strSysUpTime = std::to_string(123456789u + d);
        p->m_strSysContact = "network operations <noc@example.lan>";
        p->m_strSysName = "sw" + std::to_string(d);
        p->m_strSysLocation = "Building " + std::to_string(d % 12) + ", floor " + std::to_string(d % 5);
        p->m_strSysDescr = "Managed 48-port gigabit switch, firmware 12.2(55)SE" + std::to_string(d % 9)
            + ", compiled Mon 01-Jan-24 by release engineering";
        p->m_strAvailability = "99.982";
        p->m_strUplinkPort = p->m_strMac + "/49";
        // Points at the device with a tenth of this number, so the devices form a tree: device 123
        // names port 28 of device 12.
        p->m_strDownlinkPort = GeneratedMac(0x0011, d / 10) + "/" + std::to_string(d % 48 + 1);
        p->m_strFirstSeen = strTime;
        // A day after strTime, plus one second per device, so the values differ from record to
        // record.
        p->m_strLastSeen = std::to_string(1700086400u + d);
        p->m_strDownTime = "0";
        p->m_bActive = d % 13 != 0;
        p->m_bSwitch = 1;
        p->m_bRouter = d % 10 == 0;
        // The key is copied out before the record is handed over: the order in which a call's
        // arguments are evaluated is not fixed, so reading p beside std::move(p) could find it
        // empty. The ports and nodes below do the same.
        std::string strKey = p->m_strMac;
        db.m_mapDevices.SetAt(strKey, std::move(p));
    }
    // One counter runs over the ports of all devices: the quotient is the device and the remainder
    // the port on it. With 10 ports each, n = 37 is on device 3, with index 10107 and description
    // "GigabitEthernet1/0/8". With no devices or no ports the body never runs, so there is no
    // division by zero.
    for (unsigned n = 0; n < nDevices * nPortsPerDevice; ++n) {
        auto p = std::make_unique<CDbItem>();
        p->m_strPortDevice = GeneratedMac(0x0011, n / nPortsPerDevice);
        p->m_strPortIfIndex = std::to_string(10100 + n % nPortsPerDevice);
        // Two ports in three have no alias, so empty texts are stored among the filled ones.
        p->m_strPortAlias = n % 3 == 0 ? "uplink to core " + std::to_string(n % 4) : "";
        p->m_strPortDescr = "GigabitEthernet1/0/" + std::to_string(n % nPortsPerDevice + 1);
        p->m_strPortVlans = "1;" + std::to_string(10 + n % 20) + ";";
        p->m_strPortType = "ethernetCsmacd";
        p->m_strPortSpeed = "1000000000";
        p->m_strPortPhysAddress = GeneratedMac(0x00AA, n);
        p->m_strPortAdminStatus = "up";
        p->m_strRcvRate = std::to_string(n % 100) + ".25";
        p->m_strXmtRate = std::to_string(n % 97) + ".5";
        p->m_strErrRate = "0";
        p->m_strBcastRate = std::to_string(n % 40);
        p->m_strMaxRcvRate = "87.5";
        p->m_strMaxXmtRate = "91.25";
        p->m_strMaxErrRate = "3";
        p->m_strMaxBcastRate = "112";
        p->m_strMaxRcvTime = p->m_strMaxXmtTime = p->m_strMaxErrTime = p->m_strMaxBcastTime = strTime;
        p->m_strRcvSeverity = n % 11 == 0 ? "Elevated" : "";
        p->m_strPortFirstSeen = strTime;
        p->m_strPortLastSeen = std::to_string(1700086400u + n);
        p->m_strPortLastUp = p->m_strPortLastSeen;
        p->m_strPortLastChange = std::to_string(4000000u + n);
        p->m_strPortMacCount = std::to_string(n % 5);
        p->m_strPortSwitchMacs = n % 10 == 9 ? GeneratedMac(0x0011, n / 10) : "";
        p->m_bPortUp = n % 4 != 0;
        std::string strKey = p->m_strPortDevice + "/" + p->m_strPortIfIndex;
        db.m_mapPorts.SetAt(strKey, std::move(p));
    }
    for (unsigned n = 0; n < nNodes; ++n) {
        auto p = std::make_unique<CDbItem>();
        p->m_strNodeMac = GeneratedMac(0x5254, n);
        p->m_strNodeIp = GeneratedAddress(0x200000 + n);
        p->m_strNodeName = n % 3 == 0 ? "" : "host-" + std::to_string(n) + ".example.lan";
        p->m_strNodeType = n % 5 == 0 ? "Workstation (Linux)" : "Unknown";
        p->m_strNodeUsers = n % 8 == 0 ? "alice@EXAMPLE;bob@EXAMPLE" : "";
        // Device and index are built as for the ports above, so together they form the key of a
        // port that exists. Both counts must be above zero when nodes are asked for, because they
        // are divisors here.
        p->m_strNodeDevice = GeneratedMac(0x0011, n % nDevices);
        p->m_strNodeIfIndex = std::to_string(10100 + n % nPortsPerDevice);
        p->m_strNodeConnection = "1";
        p->m_strNodeFirstSeen = strTime;
        p->m_strNodeLastSeen = std::to_string(1700086400u + n);
        std::string strKey = p->m_strNodeMac;
        db.m_mapNodes.SetAt(strKey, std::move(p));
    }
    // The count is rounded up: 25 devices give routes for devices 0, 10 and 20.
    for (unsigned d = 0; d < nDevices; d += 10) {
        auto p = std::make_unique<CRouteItem>();
        p->m_strIfIndex = "3";
        p->m_strNextHop = GeneratedAddress(d + 1);
        p->m_strMask = "255.255.255.0";
        p->m_strType = "4";
        db.m_mapRoutes.SetAt(GeneratedAddress(d) + "/" + GeneratedAddress(0x300000 + d), std::move(p));
    }
}

// nAlerts alerts of four types about the devices and ports of
// FillGeneratedDatabase, three a second.
inline void FillGeneratedAlerts(CObMap<CAlertItem>& alerts, unsigned nAlerts, unsigned nDevices,
                                unsigned nPortsPerDevice)
{
    // The number of types must stay equal to the divisor that picks one below.
    const char* const types[] = {"Port State", "Device State", "Node Discover", "Receive Threshold"};
    for (unsigned n = 0; n < nAlerts; ++n) {
        auto p = std::make_unique<CAlertItem>();
        p->m_strType = types[n % 4];
        p->m_strCurrent = n % 2 == 0 ? "down" : "up";
        p->m_strBefore = n % 2 == 0 ? "up" : "down";
        p->m_nSeverity = static_cast<int>(n % 6);
        // MAC, address and name use the same remainder and the same forms as the device records,
        // so an alert agrees with the device it is about; a change of form there has to be made
        // here too. nDevices and nPortsPerDevice must not be zero if there are alerts.
        p->m_strMac = GeneratedMac(0x0011, n % nDevices);
        p->m_strIp = GeneratedAddress(n % nDevices);
        p->m_strName = "switch-" + std::to_string(n % nDevices) + ".example.lan";
        p->m_strPort = "GigabitEthernet1/0/" + std::to_string(n % nPortsPerDevice + 1);
        // Seconds, a dot and a number within the second, unique for each alert: n = 7 gives
        // "1700000002.1".
        alerts.SetAt(std::to_string(1700000000u + n / 3) + "." + std::to_string(n % 3), std::move(p));
    }
}
