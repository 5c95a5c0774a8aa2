#pragma once
// A server folder for viewer tests, written through the same content types
// the service uses: "Zandrel.db", ".log", ".hps", ".stf", ".sdl", ".dsm" and
// the settings file "Zandrel.ini".
#include "common/datafiles/AlertsFile.h"
#include "common/datafiles/DatabaseFile.h"
#include "common/datafiles/DeviceScansFile.h"
#include "common/datafiles/PortHistoryFile.h"
#include "common/datafiles/ScanStatusFile.h"
#include "common/datafiles/SwitchScansFile.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/config/ViewerSettingsFile.h"

#include <string>

struct FixtureServer {
    FixtureServer(); // settings with the first-run values, every collection empty

    // Devices, ports and nodes of the generated database (the large test
    // database), one alert per tenth device, and one port history snapshot.
    void Generate(unsigned nDevices, unsigned nPortsPerDevice, unsigned nNodes);

    // A small network of every case the viewer's filter decides:
    //   devices: kSmallActive (active), kSmallDown (down, two addresses),
    //     kSmallUnmanaged (down, in m_arrUnmanagedDevices);
    //   ports of the active device: "/1" up, "/2" down, "/3" unmanaged,
    //     "/4" removed; one port each on the down and the unmanaged device;
    //   nodes kept: "N-DIRECT", "N-INDIRECT", "N-UNLOCATED"; dropped:
    //     "N-REMOVED", the active device's MAC, the address of port "/1",
    //     and "N-DEVICEIP" whose address is the down device's second one;
    //   alerts "1700000100.0" State, ".1" Threshold, ".2" Test Alert, ".3"
    //     removed.
    void BuildSmallNetwork();
    static constexpr const char* kSmallActive = "00:00:00:00:00:01";
    static constexpr const char* kSmallDown = "00:00:00:00:00:02";
    static constexpr const char* kSmallUnmanaged = "00:00:00:00:00:03";

    // Two switches hung on ports of a third, all active: "core-sw"
    // (kSmallActive, ports "/1" to "/3") with "edge-sw" (kSmallDown) on its
    // port "/2" and "lab-sw" (kSmallUnmanaged, managed here) on its port
    // "/3", each by its own port "/1".
    void BuildSiblingNetwork();

    // A crowded map, as labels meet it: the router "core-rtr.corp.example.com"
    // with twelve switches under it (long dotted names, two "<private>"),
    // every third hung on port "/3" of the one before; "big48-station", one
    // of them, has 48 ports "GigabitEthernet1/0/1" to "/48", "edge-sw" on
    // its port "/2", "sw1.kst1.se.as203038.net" on its port "/3" and two end
    // nodes on each of its ports "/5" and "/6".
    void BuildLabelsNetwork();

    // A crowd of names that differ in their last characters: the router
    // "core-rtr.corp.example.com" with 300 switches "sw-001" to "sw-300"
    // under it, and "big52-station", whose 52 ports are "GigabitEthernet1/0/1"
    // to "/48" and "TenGigabitEthernet1/1/1" to "/4", with four end nodes
    // "workstation-1.lab.example.org" to "-4" on its ports "/5" and "/6"
    // (for a look by hand: the labels test takes the disc).
    void BuildCrowdNetwork();

    // Bars as the performance view meets them: "lab-sw.corp.example" with
    // ten ports "TenGigabitEthernet1/1/1" to "/10" of 10 Mb/s, each
    // receiving 0.07 % of it (0.007 Mb/s).
    void BuildRatesNetwork();

    // Adds a state alert keyed strKey (the log's "seconds.sequence") on
    // kSmallActive's port "GigabitEthernet1/0/7", of the alert type pszType
    // ("Device State", "Port State", ...), now pszCurrent.
    void AddStateAlert(const std::string& strKey, const char* pszType, const char* pszCurrent);

    // Writes every file into strFolder (which must exist); throws
    // CArchiveException when a file cannot be written.
    void WriteTo(const std::string& strFolder);

    CDatabaseFile m_database;
    CObMap<CAlertItem> m_alerts;
    CObList<CMapStringToOb> m_portHistory; // newest snapshot first
    ScanStatusGroups m_status;             // four texts per scanner
    CObMap<CScanSwitchItem> m_switchScans;
    CObMap<CScanDeviceItem> m_deviceScans;
    CZandrelDoc m_settings;

    // The viewer's way to a server folder with no service behind it: the
    // settings are read from it, and every save fails.
    static ViewerSettingsTarget OfflineTarget(const std::string& strFolder);
};
