/*
 * Holds the table of settings sheets and finds a row by what opens it. Both searches go from the
 * top and return the first row that matches the area together with a control id or a caption id.
 * The rows are constants that live as long as the program, so callers may keep the pointers and
 * the span but do not own them.
 */
#include "viewer/settings/kit/SettingsSheets.h"

#include "viewer/resources/StringTable.h"

namespace {

using A = SettingsArea;
constexpr auto kDoc = CSettingsSheet::Target::Document;
constexpr auto kOwn = CSettingsSheet::Target::Own;

// Within an area a control id must stay unique, or the later row is never found; across areas it
// may repeat, as 1262 does for Devices and Nodes. A row takes at most four page classes, and
// unused places become null, so a reader of the names must stop at a null. The names are plain
// strings: the compiler does not notice a misspelt one.
constexpr SheetSpec kSheets[] = {
    {IDS_VIEW_OPTIONS,
     A::Local,
     1166,
     kOwn,
     {"CSettingsLocalPopup", "CSettingsLocalViews", "CSettingsLocalCommands", "CSettingsLocalHistory"}},
    {IDS_HTML_OPTIONS, A::Access, 1032, kDoc, {"CSettingsAccessHtml", "CSettingsAccessPages"}},
    {IDS_SQL_OPTIONS, A::Access, 1033, kDoc, {"CSettingsAccessSql", "CSettingsAccessTables"}},
    {IDS_ADD_USER, A::Access, 1040, kOwn, {"CSettingsAccessUser", "CSettingsAccessPermissions"}},
    {0, A::Access, 1133, kOwn, {"CSettingsAccessPermissions"}}, // named by the selected user
    {IDS_SNMP_COMMUNITIES, A::Snmp, 1052, kDoc, {"CSettingsSnmpCommunities"}},
    {IDS_SNMPV3_OPTIONS, A::Snmp, 1243, kDoc, {"CSettingsSnmpVersion3", "CSettingsSnmpNetworks"}},
    {IDS_ALERTS_OPTIONS,
     A::Alerts,
     1050,
     kDoc,
     {"CSettingsAlertsCount", "CSettingsAlertsState", "CSettingsAlertsThreshold"}},
    {IDS_SEVERITY_OPTIONS,
     A::Alerts,
     1195,
     kDoc,
     {"CSettingsAlertsBars", "CSettingsAlertsUsage", "CSettingsAlertsErrors"}},
    {IDS_EMAIL_OPTIONS,
     A::Alerts,
     1045,
     kDoc,
     {"CSettingsAlertsAccount", "CSettingsAlertsRecipients", "CSettingsAlertsEmail", "CSettingsAlertsReports"}},
    {IDS_TRAPS_OPTIONS, A::Alerts, 1046, kDoc, {"CSettingsAlertsSnmp", "CSettingsAlertsManagers"}},
    {IDS_SYSLOG_OPTIONS, A::Alerts, 1267, kDoc, {"CSettingsAlertsSyslog", "CSettingsAlertsListeners"}},
    {IDS_RUN_OPTIONS, A::Alerts, 1297, kDoc, {"CSettingsAlertsRun"}},
    {IDS_NETWORKS_OPTIONS, A::Devices, 1262, kDoc, {"CSettingsDevicesNetworks"}},
    {IDS_PERFORMANCE_OPTIONS, A::Devices, 1224, kDoc, {"CSettingsDevicesPerformance"}},
    {IDS_CONNECTION_OPTIONS, A::Devices, 1272, kDoc, {"CSettingsDevicesConnections"}},
    {IDS_EXCLUDE_OPTIONS, A::Devices, 1180, kDoc, {"CSettingsDevicesExclude", "CSettingsDevicesVendors"}},
    {IDS_NETWORKS_OPTIONS, A::Nodes, 1262, kDoc, {"CSettingsNodesLocal", "CSettingsNodesNetworks"}},
    {IDS_ROUTERS_OPTIONS, A::Nodes, 1263, kDoc, {"CSettingsNodesRouters"}},
    {IDS_DHCP_OPTIONS, A::Nodes, 1286, kDoc, {"CSettingsNodesDhcpServers", "CSettingsNodesDhcpAccount"}},
    {IDS_FILES_OPTIONS, A::Nodes, 1181, kDoc, {"CSettingsNodesFiles"}},
    {IDS_UNMANAGE_OPTIONS, A::Nodes, 1282, kDoc, {"CSettingsNodesUnmanageNetworks", "CSettingsNodesUnmanageAddresses"}},
    {IDS_EXCLUDE_OPTIONS, A::Nodes, 1180, kDoc, {"CSettingsNodesExcludeNetworks", "CSettingsNodesExcludeAddresses"}},
    // The scan options box opens these three by their captions.
    {IDS_TYPES_OPTIONS, A::ScanOptions, 0, kDoc, {"CSettingsTypesOptions"}},
    {IDS_VLANS_OPTIONS, A::ScanOptions, 0, kDoc, {"CSettingsVlansNames"}},
    {IDS_USERNAMES_OPTIONS, A::ScanOptions, 0, kDoc, {"CSettingsUsernamesLogon", "CSettingsUsernamesExclude"}},
};

} // namespace

std::span<const SheetSpec> SettingsSheets()
{
    return kSheets;
}

// Both parts of the key are needed: 1180 gives the exclude sheet with vendors for Devices, but the
// one with addresses for Nodes. An opener of 0 is no usable key, since all ScanOptions rows carry
// it and the first would be returned.
const SheetSpec* FindSheet(SettingsArea area, int nOpener)
{
    for (const SheetSpec& sheet : kSheets) {
        if (sheet.area == area && sheet.nOpener == nOpener)
            return &sheet;
    }
    return nullptr;
}

// The area matters here too, as IDS_NETWORKS_OPTIONS captions one sheet in Devices and another in
// Nodes.
const SheetSpec* FindSheetByCaption(SettingsArea area, unsigned nCaption)
{
    for (const SheetSpec& sheet : kSheets) {
        if (sheet.area == area && sheet.nCaption == nCaption)
            return &sheet;
    }
    return nullptr;
}
