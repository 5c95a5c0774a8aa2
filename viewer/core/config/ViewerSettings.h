#pragma once
// The viewer's own settings, apart from the service's settings document: the
// known servers, the view options, the devices whose inactivity is not
// signalled, the add-on commands and the user-defined reports. They live in
// an INI file through QSettings ($XDG_CONFIG_HOME/Quorvex/Zandrel.conf).
//
// Entries named by the user (servers, devices, commands, reports) are kept as
// arrays, so their names may hold any character, "/" included; a report's
// columns keep their order.
#include "viewer/core/config/ReportItem.h"

#include <cstdint>
#include <string>
#include <vector>

class QSettings;
class QString;

struct ViewerServer {
    std::string m_strName;
    std::string m_strPath; // the server's folder: local, or a network mount
    bool m_bDefault = false;

    bool operator==(const ViewerServer&) const = default;
};

struct CViewerSettings {
    std::vector<ViewerServer> m_arrServers; // in stored order

    // "Views"; every value defaults as the first run writes it.
    int32_t m_bViewAdvanced = 1;
    int32_t m_bViewPopupAlerts = 1;
    int32_t m_nViewPopupTimeout = 10;
    std::string m_strViewPopupSound;
    int32_t m_bViewHistoryPorts = 1;
    int32_t m_bViewHistoryNodes = 1;
    int32_t m_nViewAutoUpdateNetworks = 0;
    int32_t m_nViewAutoUpdatePerformance = 0;
    int32_t m_bViewNames = 1;
    int32_t m_bViewItemsActive = 1;
    int32_t m_bViewItemsInactive = 1;
    int32_t m_bViewItemsStandard = 1;
    int32_t m_bViewItemsWireless = 1;
    int32_t m_bViewItemsVirtual = 1;
    int32_t m_bViewItemsUnknown = 1;
    int32_t m_bViewItemsTrunking = 1;
    int32_t m_bViewItemsUntrunking = 1;
    std::string m_strViewNetworkLayers = "1;2;";
    std::string m_strViewNetworkLayers0;
    std::string m_strViewNetworkLayers1 = "3;4;";
    std::string m_strViewNetworkLayers2 = "3;4;";
    std::string m_strViewNetworkLayers3 = "4;"; // a port shows its end nodes

    std::vector<std::string> m_arrIgnoredDevices; // device keys
    std::vector<std::string> m_arrDeviceCommands; // "name;command line"
    std::vector<std::string> m_arrNodeCommands;   // likewise
    std::vector<CReportItem> m_arrReports;        // in stored order

    bool operator==(const CViewerSettings&) const = default;
};

// The settings file of the current user.
QString ViewerSettingsPath();

// Reads every group, creating what a first run needs where it is missing:
// "Servers" with the server "Local" (default, folder strLocalFolder), and
// "Views" with the defaults. A "Views" group that exists gives its numbers
// where present and its texts as stored: a missing text reads empty.
// Command entries whose name is empty or holds ";" are skipped.
void ReadViewerSettings(QSettings& store, CViewerSettings& settings, const std::string& strLocalFolder);

// Rewrites "Servers", "Views", "Devices" and "Commands" and syncs the file.
// A command entry without ";" is refused: nothing is written and the result
// is false. False too when the file cannot be written.
bool WriteLocalSettings(QSettings& store, const CViewerSettings& settings);

// Rewrites "Reports", columns in order, and syncs the file; false when the
// file cannot be written.
bool WriteReports(QSettings& store, const std::vector<CReportItem>& arrReports);
