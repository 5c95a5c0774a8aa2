#pragma once
// A server folder for viewer tests, written with the same archive writers
// the service uses: "Zandrel.db", ".log", ".hps", ".stf", ".sdl", ".dsm" and
// the settings file "Zandrel.ini".
#include "common/AlertItem.h"
#include "common/DatabaseFile.h"
#include "common/MapStringToOb.h"
#include "common/ObList.h"
#include "common/ObMap.h"
#include "common/ScanDeviceItem.h"
#include "common/ScanSwitchItem.h"
#include "common/ZandrelDoc.h"

#include <array>
#include <string>

struct FixtureServer {
    FixtureServer(); // settings with the first-run values, every collection empty

    // Devices, ports and nodes of the generated database (the large test
    // database), one alert per tenth device, and one port history snapshot.
    void Generate(unsigned nDevices, unsigned nPortsPerDevice, unsigned nNodes);

    // Writes every file into strFolder (which must exist); throws
    // CArchiveException when a file cannot be written.
    void WriteTo(const std::string& strFolder);

    CDatabaseFile m_database;
    CObMap<CAlertItem> m_alerts;
    CObList<CMapStringToOb> m_portHistory;              // newest snapshot first
    std::array<std::array<std::string, 4>, 8> m_status; // four texts per scanner
    CObMap<CScanSwitchItem> m_switchScans;
    CObMap<CScanDeviceItem> m_deviceScans;
    CZandrelDoc m_settings;
};
