/*
 * Stores, loads, checks and walks the settings document. One listing of the members, walked by
 * EveryMemberAfterVersion, drives Serialize, ForEachSetting and ForEachSettingRef, so order, names
 * and secret marks are stated together. The archive is handed values without names, which makes a
 * member's place in the listing the file format itself. Load reads into a copy, requires that no
 * bytes are left, has ValuesOutOfRange check the result and only then replaces the document; Store
 * runs the same Serialize the other way. A new member therefore needs a place in the listing and,
 * if it is limited, a row in the range tables.
 */
#include "common/settings/ZandrelDoc.h"

#include "common/archive/Archive.h"

#include <charconv>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace {

// The leading decimal number of a version text, read as the C library's
// decimal conversion reads it (leading blanks, a sign, digits, a point, an
// exponent), but without the locale: a decimal comma never applies. 0 when
// the text has no leading number.
double VersionNumber(std::string_view v)
{
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are passed over by
    // hand.
    size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || (v[i] >= '\t' && v[i] <= '\r')))
        ++i;
    if (i < v.size() && v[i] == '+') {
        ++i;
        // from_chars would take the minus after a plus as its own sign and read "+-3" as -3; such
        // a text has no leading number.
        if (i < v.size() && v[i] == '-')
            return 0;
    }
    double x = 0;
    auto [ptr, ec] = std::from_chars(v.data() + i, v.data() + v.size(), x, std::chars_format::general);
    (void)ptr;
    // Text after the number is ignored, so "2.9 beta" gives 2.9. A failed conversion gives 0,
    // which Serialize refuses as an unknown version.
    return ec == std::errc() ? x : 0;
}

using Traits = CZandrelDoc::SettingTraits;
using Secret = CZandrelDoc::SecretPart;

// The traits of the members below. Every text and list states its own
// (kPlain when no part of it is secret and its entries do not stand by
// their position); a number states none.
constexpr Traits kPlain {Secret::kNone, false};
constexpr Traits kSecret {Secret::kWhole, false};
// In this and the next two the secret is a part of the text or entry, not the whole: for a
// community entry the text before the first ";", for a run command the password among its parts.
constexpr Traits kOdbcSecrets {Secret::kOdbcPasswords, false};
constexpr Traits kCommunitySecrets {Secret::kEntryCommunity, false};
constexpr Traits kRunCommandSecrets {Secret::kRunCommandPassword, false};
constexpr Traits kByPosition {Secret::kNone, true};

// The members of the current layout after the version, in archive order,
// in four groups, each member given to f with its name, and a text or a
// list with its traits: f(name, number) or f(name, text or list, traits).
// EveryMemberAfterVersion walks the groups.
template <class Doc, class F>
void Positions2To98(Doc& d, F&& f)
{
    // The version text is position 1, so these 97 members are 2 to 98. Adding, dropping or moving
    // a line shifts each later value in the file, and files already stored would then be read into
    // the wrong members.
    f("m_nAlertsKeepDays", d.m_nAlertsKeepDays);
    f("m_strAlertsArchiveFolder", d.m_strAlertsArchiveFolder, kPlain);
    f("m_strUsersScanUser", d.m_strUsersScanUser, kPlain);
    f("m_strUsersScanDomain", d.m_strUsersScanDomain, kPlain);
    f("m_strUsersScanPassword", d.m_strUsersScanPassword, kSecret);
    f("m_bTypesRouters", d.m_bTypesRouters);
    f("m_bTypesServers", d.m_bTypesServers);
    f("m_bTypesPrinters", d.m_bTypesPrinters);
    f("m_bTypesWorkstations", d.m_bTypesWorkstations);
    f("m_bScanPorts", d.m_bScanPorts);
    f("m_bScanMac", d.m_bScanMac);
    f("m_bScanIp", d.m_bScanIp);
    f("m_bScanNames", d.m_bScanNames);
    f("m_bScanVlans", d.m_bScanVlans);
    f("m_bScanTypes", d.m_bScanTypes);
    f("m_bScanUsers", d.m_bScanUsers);
    f("m_bHtmlExport", d.m_bHtmlExport);
    f("m_nHtmlExportMinutes", d.m_nHtmlExportMinutes);
    f("m_strHtmlFolder", d.m_strHtmlFolder, kPlain);
    f("m_strHtmlNodesPage", d.m_strHtmlNodesPage, kPlain);
    f("m_strHtmlPortsPage", d.m_strHtmlPortsPage, kPlain);
    f("m_strHtmlAlertsPage", d.m_strHtmlAlertsPage, kPlain);
    f("m_strHtmlDevicesPage", d.m_strHtmlDevicesPage, kPlain);
    f("m_bSqlExport", d.m_bSqlExport);
    f("m_nSqlExportMinutes", d.m_nSqlExportMinutes);
    // Only the passwords inside the connection text are marked secret, so a visitor can still show
    // the rest of it.
    f("m_strSqlConnection", d.m_strSqlConnection, kOdbcSecrets);
    f("m_strSqlNodesTable", d.m_strSqlNodesTable, kPlain);
    f("m_strSqlPortsTable", d.m_strSqlPortsTable, kPlain);
    f("m_strSqlAlertsTable", d.m_strSqlAlertsTable, kPlain);
    f("m_strSqlDevicesTable", d.m_strSqlDevicesTable, kPlain);
    f("m_bSqlNodesKeep", d.m_bSqlNodesKeep);
    f("m_bSqlPortsKeep", d.m_bSqlPortsKeep);
    f("m_bSqlAlertsKeep", d.m_bSqlAlertsKeep);
    f("m_bSqlDevicesKeep", d.m_bSqlDevicesKeep);
    f("m_bNodesFromGateway", d.m_bNodesFromGateway);
    f("m_bNodesFromLocalNetworks", d.m_bNodesFromLocalNetworks);
    f("m_bNodesFromArpTable", d.m_bNodesFromArpTable);
    f("m_bNodesFromLocalSubnets", d.m_bNodesFromLocalSubnets);
    f("m_bNodesFromRouters", d.m_bNodesFromRouters);
    f("m_bNodesFromDhcp", d.m_bNodesFromDhcp);
    f("m_bNodesFromFiles", d.m_bNodesFromFiles);
    f("m_bNodesUnmanageList", d.m_bNodesUnmanageList);
    f("m_bNodesExcludeList", d.m_bNodesExcludeList);
    f("m_nNodesScanMinutes", d.m_nNodesScanMinutes);
    f("m_nNodesKeepDays", d.m_nNodesKeepDays);
    f("m_strDhcpDomain", d.m_strDhcpDomain, kPlain);
    f("m_strDhcpUser", d.m_strDhcpUser, kPlain);
    f("m_strDhcpPassword", d.m_strDhcpPassword, kSecret);
    f("m_bDevicesFromGateway", d.m_bDevicesFromGateway);
    f("m_bDevicesFromLocalNetworks", d.m_bDevicesFromLocalNetworks);
    f("m_bDevicesFromRouters", d.m_bDevicesFromRouters);
    f("m_bDevicesFromNetworks", d.m_bDevicesFromNetworks);
    f("m_bScanPerformance", d.m_bScanPerformance);
    f("m_bPermanentConnections", d.m_bPermanentConnections);
    f("m_bDevicesExcludeList", d.m_bDevicesExcludeList);
    f("m_nDevicesScanMinutes", d.m_nDevicesScanMinutes);
    f("m_nDevicesKeepDays", d.m_nDevicesKeepDays);
    f("m_nIpScanRate", d.m_nIpScanRate);
    f("m_nMacScanRate", d.m_nMacScanRate);
    f("m_nPortScanRate", d.m_nPortScanRate);
    f("m_nIpScanThreads", d.m_nIpScanThreads);
    f("m_nMacScanThreads", d.m_nMacScanThreads);
    f("m_nPortScanThreads", d.m_nPortScanThreads);
    f("m_bSnmpPublic", d.m_bSnmpPublic);
    f("m_bSnmpCommunities", d.m_bSnmpCommunities);
    f("m_nSnmpRetries", d.m_nSnmpRetries);
    f("m_nSnmpTimeout", d.m_nSnmpTimeout);
    f("m_bSnmpV3", d.m_bSnmpV3);
    f("m_nSnmpV3Model", d.m_nSnmpV3Model);
    f("m_nSnmpV3Level", d.m_nSnmpV3Level);
    f("m_nSnmpV3AuthProtocol", d.m_nSnmpV3AuthProtocol);
    f("m_nSnmpV3PrivProtocol", d.m_nSnmpV3PrivProtocol);
    f("m_strSnmpV3Context", d.m_strSnmpV3Context, kPlain);
    f("m_strSnmpV3User", d.m_strSnmpV3User, kPlain);
    // The privacy password comes before the authentication password. Both are texts, so swapping
    // the two lines would exchange them on reading without any error.
    f("m_strSnmpV3PrivPassword", d.m_strSnmpV3PrivPassword, kSecret);
    f("m_strSnmpV3AuthPassword", d.m_strSnmpV3AuthPassword, kSecret);
    f("m_strSnmpV3EngineId", d.m_strSnmpV3EngineId, kPlain);
    f("m_bAlertsScan", d.m_bAlertsScan);
    f("m_bAlertDeviceDiscover", d.m_bAlertDeviceDiscover);
    f("m_bAlertDeviceUp", d.m_bAlertDeviceUp);
    f("m_bAlertDeviceDown", d.m_bAlertDeviceDown);
    f("m_bAlertPortUp", d.m_bAlertPortUp);
    f("m_bAlertPortDown", d.m_bAlertPortDown);
    // The reserved numbers hold their places in the file and have no row in kValueRanges, so
    // whatever they contain is read and written back.
    f("m_dwReserved1", d.m_dwReserved1);
    f("m_dwReserved2", d.m_dwReserved2);
    f("m_dwReserved3", d.m_dwReserved3);
    f("m_dwReserved4", d.m_dwReserved4);
    f("m_dwReserved5", d.m_dwReserved5);
    f("m_nReceiveThreshold", d.m_nReceiveThreshold);
    f("m_nTransmitThreshold", d.m_nTransmitThreshold);
    f("m_nErrorsThreshold", d.m_nErrorsThreshold);
    f("m_nBroadcastsThreshold", d.m_nBroadcastsThreshold);
    f("m_bThresholdBackToNormal", d.m_bThresholdBackToNormal);
    f("m_bThresholdEthernetPorts", d.m_bThresholdEthernetPorts);
    f("m_bThresholdWirelessPorts", d.m_bThresholdWirelessPorts);
    f("m_bThresholdVirtualPorts", d.m_bThresholdVirtualPorts);
    f("m_bThresholdOtherPorts", d.m_bThresholdOtherPorts);
}

template <class Doc, class F>
void Positions99To115(Doc& d, F&& f)
{
    // Positions 99 to 115, the one group that differs between the layouts; a change here does not
    // reach OlderPositions99To115.
    f("m_bEmailAlerts", d.m_bEmailAlerts);
    // Port and time-out are numbers kept as texts, so WhyTextOutOfKind checks them and not
    // kValueRanges.
    f("m_strSmtpPort", d.m_strSmtpPort, kPlain);
    f("m_strSmtpServer", d.m_strSmtpServer, kPlain);
    f("m_strSmtpSender", d.m_strSmtpSender, kPlain);
    f("m_strSmtpTimeout", d.m_strSmtpTimeout, kPlain);
    f("m_strSmtpUser", d.m_strSmtpUser, kPlain);
    f("m_strSmtpPassword", d.m_strSmtpPassword, kSecret);
    f("m_strSmtpSecurity", d.m_strSmtpSecurity, kPlain);
    f("m_strEmailBody", d.m_strEmailBody, kPlain);
    f("m_strEmailSubject", d.m_strEmailSubject, kPlain);
    f("m_bDailyReport", d.m_bDailyReport);
    f("m_bWeeklyReport", d.m_bWeeklyReport);
    f("m_bReportDate", d.m_bReportDate);
    f("m_bReportMac", d.m_bReportMac);
    f("m_bReportIp", d.m_bReportIp);
    f("m_bReportName", d.m_bReportName);
    f("m_bReportDescription", d.m_bReportDescription);
}

template <class Doc, class F>
void Positions116To133(Doc& d, F&& f)
{
    f("m_bTrapAlerts", d.m_bTrapAlerts);
    f("m_bTrapV1", d.m_bTrapV1);
    f("m_bTrapV3", d.m_bTrapV3);
    f("m_bTrapPublic", d.m_bTrapPublic);
    f("m_bTrapEnterprise", d.m_bTrapEnterprise);
    // This is a bare community with no rights or filter behind it, so the whole text is secret,
    // unlike the entries of m_arrSnmpCommunities.
    f("m_strTrapCommunity", d.m_strTrapCommunity, kSecret);
    f("m_strTrapEnterpriseOid", d.m_strTrapEnterpriseOid, kPlain);
    f("m_bSyslogAlerts", d.m_bSyslogAlerts);
    f("m_bSyslogStandard", d.m_bSyslogStandard);
    f("m_bSyslogSpecific", d.m_bSyslogSpecific);
    f("m_nSyslogFacility", d.m_nSyslogFacility);
    f("m_nSyslogSeverity", d.m_nSyslogSeverity);
    f("m_bAlertBars", d.m_bAlertBars);
    f("m_bBarsEthernetPorts", d.m_bBarsEthernetPorts);
    f("m_bBarsWirelessPorts", d.m_bBarsWirelessPorts);
    f("m_bBarsVirtualPorts", d.m_bBarsVirtualPorts);
    f("m_bBarsOtherPorts", d.m_bBarsOtherPorts);
    f("m_bRunAlerts", d.m_bRunAlerts);
}

template <class Doc, class F>
void Lists(Doc& d, F&& f)
{
    // In a list marked kByPosition the index says what an entry is for, so taking out an empty
    // entry would move the later ones to other places.
    f("m_arrNodeTypeNames", d.m_arrNodeTypeNames, kByPosition);
    f("m_arrAccessUsers", d.m_arrAccessUsers, kPlain);
    f("m_arrUsersExclude", d.m_arrUsersExclude, kPlain);
    f("m_arrVlanNames", d.m_arrVlanNames, kPlain);
    f("m_arrSnmpV3Networks", d.m_arrSnmpV3Networks, kPlain);
    // Each entry has the CommunityEntry form; the rights and the filter in it are not secret.
    f("m_arrSnmpCommunities", d.m_arrSnmpCommunities, kCommunitySecrets);
    f("m_arrScanDeviceRequests", d.m_arrScanDeviceRequests, kPlain);
    f("m_arrRemovedDevices", d.m_arrRemovedDevices, kPlain);
    f("m_arrScanNowRequests", d.m_arrScanNowRequests, kPlain);
    f("m_arrDeviceNotes", d.m_arrDeviceNotes, kPlain);
    f("m_arrUnmanagedDevices", d.m_arrUnmanagedDevices, kPlain);
    f("m_arrDiscoveryNetworks", d.m_arrDiscoveryNetworks, kPlain);
    f("m_arrPermanentConnections", d.m_arrPermanentConnections, kPlain);
    f("m_arrExcludedVendors", d.m_arrExcludedVendors, kPlain);
    f("m_arrExcludedNetworks", d.m_arrExcludedNetworks, kPlain);
    f("m_arrPreferredAddresses", d.m_arrPreferredAddresses, kPlain);
    f("m_arrRemovedPorts", d.m_arrRemovedPorts, kPlain);
    f("m_arrUnmanagedPorts", d.m_arrUnmanagedPorts, kPlain);
    f("m_arrDevicesWithoutPorts", d.m_arrDevicesWithoutPorts, kPlain);
    f("m_arrDhcpServers", d.m_arrDhcpServers, kPlain);
    f("m_arrNodeFiles", d.m_arrNodeFiles, kPlain);
    f("m_arrRemovedNodes", d.m_arrRemovedNodes, kPlain);
    f("m_arrNodeNotes", d.m_arrNodeNotes, kPlain);
    f("m_arrRouters", d.m_arrRouters, kPlain);
    f("m_arrNodeNetworks", d.m_arrNodeNetworks, kPlain);
    f("m_arrNodeExcludeNetworks", d.m_arrNodeExcludeNetworks, kPlain);
    f("m_arrNodeExcludeMacs", d.m_arrNodeExcludeMacs, kPlain);
    f("m_arrNodeUnmanageNetworks", d.m_arrNodeUnmanageNetworks, kPlain);
    f("m_arrNodeUnmanageMacs", d.m_arrNodeUnmanageMacs, kPlain);
    f("m_arrHtmlDevicesColumns", d.m_arrHtmlDevicesColumns, kByPosition);
    f("m_arrHtmlPortsColumns", d.m_arrHtmlPortsColumns, kByPosition);
    f("m_arrHtmlNodesColumns", d.m_arrHtmlNodesColumns, kByPosition);
    f("m_arrHtmlAlertsColumns", d.m_arrHtmlAlertsColumns, kByPosition);
    f("m_arrSqlDevicesColumns", d.m_arrSqlDevicesColumns, kByPosition);
    f("m_arrSqlPortsColumns", d.m_arrSqlPortsColumns, kByPosition);
    f("m_arrSqlNodesColumns", d.m_arrSqlNodesColumns, kByPosition);
    f("m_arrSqlAlertsColumns", d.m_arrSqlAlertsColumns, kByPosition);
    f("m_arrRemovedAlerts", d.m_arrRemovedAlerts, kPlain);
    f("m_arrAlertTitles", d.m_arrAlertTitles, kByPosition);
    f("m_arrSeverityNames", d.m_arrSeverityNames, kByPosition);
    f("m_arrAlertDescriptions", d.m_arrAlertDescriptions, kByPosition);
    f("m_arrPortUpPorts", d.m_arrPortUpPorts, kPlain);
    f("m_arrPortDownPorts", d.m_arrPortDownPorts, kPlain);
    f("m_arrUsageLevels", d.m_arrUsageLevels, kByPosition);
    f("m_arrErrorsLevels", d.m_arrErrorsLevels, kByPosition);
    f("m_arrTrapManagers", d.m_arrTrapManagers, kPlain);
    f("m_arrEmailRecipients", d.m_arrEmailRecipients, kPlain);
    f("m_arrSyslogListeners", d.m_arrSyslogListeners, kPlain);
    // Each entry has its parts in RunCommandEntry order, with a filter possibly after the last
    // bar; only the password among them is secret.
    f("m_arrRunCommands", d.m_arrRunCommands, kRunCommandSecrets);
}

// The layout of version "2.8" in place of positions 99 to 115: the report
// flags before the e-mail switch, two obsolete numbers, and no connection
// security (m_strSmtpSecurity keeps its value).
template <class Doc, class F>
void OlderPositions99To115(Doc& d, F&& f)
{
    // Nineteen values stand here in place of the current seventeen. The obsolete numbers have to
    // be read even so, since skipping one would put each later value into the wrong member.
    f("m_dwObsolete3", d.m_dwObsolete3);
    f("m_bDailyReport", d.m_bDailyReport);
    f("m_bWeeklyReport", d.m_bWeeklyReport);
    f("m_bReportDate", d.m_bReportDate);
    f("m_bReportMac", d.m_bReportMac);
    f("m_bReportIp", d.m_bReportIp);
    f("m_bReportName", d.m_bReportName);
    f("m_bReportDescription", d.m_bReportDescription);
    f("m_bEmailAlerts", d.m_bEmailAlerts);
    f("m_dwObsolete1", d.m_dwObsolete1);
    f("m_dwObsolete2", d.m_dwObsolete2);
    f("m_strSmtpPort", d.m_strSmtpPort, kPlain);
    f("m_strSmtpServer", d.m_strSmtpServer, kPlain);
    f("m_strSmtpSender", d.m_strSmtpSender, kPlain);
    f("m_strSmtpTimeout", d.m_strSmtpTimeout, kPlain);
    f("m_strSmtpUser", d.m_strSmtpUser, kPlain);
    // The traits are stated again for this layout and must agree with those in Positions99To115.
    f("m_strSmtpPassword", d.m_strSmtpPassword, kSecret);
    f("m_strEmailBody", d.m_strEmailBody, kPlain);
    f("m_strEmailSubject", d.m_strEmailSubject, kPlain);
}

// The layout after the version text: the current one, or that of "2.8".
enum class Layout {
    // Used for storing, for the visitors and for reading versions from 2.9 up; the older layout is
    // used only for reading.
    kCurrent,
    kOlder
};

// The one walk over the members after the version, in the layout's archive
// order: f(name, member, traits) for each. A text or a list listed without
// its traits, or a number with some, does not build, so that a new
// password is never shown for want of a word.
template <class Doc, class F>
void EveryMemberAfterVersion(Doc& d, F&& f, Layout layout = Layout::kCurrent)
{
    // Wraps f so that the groups may leave out the traits of a number while f still gets three
    // arguments each time. It holds f by reference, so one and the same visitor serves all four
    // groups.
    auto listed = [&f](const char* pszName, auto& member, const auto&... traits) {
        using T = std::remove_cvref_t<decltype(member)>;
        // The const and the reference are removed first, because Doc is const when ForEachSetting
        // walks.
        constexpr bool bTextOrList = std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<std::string>>;
        // Checked at compile time for each listed member: one trait for a text or a list, none for
        // a number.
        static_assert(sizeof...(traits) == (bTextOrList ? 1 : 0),
                      "a text or a list states its traits where it is listed (kPlain, kSecret, ...), a number none");
        if constexpr (bTextOrList)
            f(pszName, member, traits...);
        else
            f(pszName, member, kPlain);
    };
    Positions2To98(d, listed);
    // Only the second group depends on the layout; the other three are shared, so a change to them
    // also changes how a "2.8" file is read.
    if (layout == Layout::kOlder)
        OlderPositions99To115(d, listed);
    else
        Positions99To115(d, listed);
    Positions116To133(d, listed);
    Lists(d, listed);
}

// Reads or writes each member it is given, keeping the name of the member
// being read for the message of a read that fails.
auto NamedArchiveIo(CArchive& ar, const char*& pszAt)
{
    // The returned function keeps references to the archive and to the caller's pszAt, so both
    // must outlive it.
    return [&ar, &pszAt](const char* pszName, auto& member, const Traits&) {
        // Set before the read, so that when Io throws, pszAt names the member that failed and not
        // the one before it.
        pszAt = pszName;
        ar.Io(member);
    };
}

// What each number member may hold besides its kind (every m_b flag holds 0
// or 1; the reserved numbers any value): the range of its settings page's
// field, from 0 where 0 turns the setting off or leaves it unset, and as
// wide as the service takes where that is wider than the page (a time-out
// stored by hand, the lab's days and minutes). A value outside it is no
// value any program wrote: the file is damaged.
struct CValueRange {
    // Must be spelled as in the listing: a member whose name finds no row is not checked. Both
    // limits are inclusive, and for the list counts only nMax is compared.
    std::string_view strName;
    int32_t nMin;
    int32_t nMax;
};
constexpr CValueRange kValueRanges[] = {
    {"m_nAlertsKeepDays", 0, 999},
    {"m_nHtmlExportMinutes", 0, 9999},
    {"m_nSqlExportMinutes", 0, 9999},
    {"m_nNodesScanMinutes", 0, 9999},
    {"m_nNodesKeepDays", 0, 36500},
    {"m_nDevicesScanMinutes", 0, 9999},
    {"m_nDevicesKeepDays", 0, 36500},
    {"m_nIpScanRate", 0, 999},
    {"m_nMacScanRate", 0, 999},
    {"m_nPortScanRate", 0, 999},
    {"m_nIpScanThreads", 0, 64},
    {"m_nMacScanThreads", 0, 64},
    {"m_nPortScanThreads", 0, 64},
    {"m_nSnmpRetries", 0, 100},
    {"m_nSnmpTimeout", 0, 60000},
    {"m_nSnmpV3Model", 0, 3},
    {"m_nSnmpV3Level", 0, 3},
    {"m_nSnmpV3AuthProtocol", 0, 3},
    {"m_nSnmpV3PrivProtocol", 0, 4},
    {"m_nReceiveThreshold", -1, 100},
    {"m_nTransmitThreshold", -1, 100},
    {"m_nErrorsThreshold", -1, 9999},
    {"m_nBroadcastsThreshold", -1, 9999},
    {"m_nSyslogFacility", 0, 7},
    {"m_nSyslogSeverity", 0, 7},
};
// The lists whose entries stand for places: never more entries than places
// (alert titles and descriptions past the fifteen kinds are the user's own).
constexpr CValueRange kListCounts[] = {
    {"m_arrSeverityNames", 0, 6},
    {"m_arrUsageLevels", 0, 5},
    {"m_arrErrorsLevels", 0, 5},
};

// nullptr means that no limit is stated for the name, which callers treat as acceptable. The
// pointer leads into the table that was passed in, so it is valid as long as that table is.
const CValueRange* RangeOf(std::span<const CValueRange> arrRanges, std::string_view strName)
{
    for (const CValueRange& range : arrRanges)
        if (range.strName == strName)
            return &range;
    return nullptr;
}

// A decimal text of nMin to nMax, or empty.
bool IsDecimalIn(std::string_view str, int32_t nMin, int32_t nMax)
{
    if (str.empty())
        return true;
    int32_t n = 0;
    // Digits that overflow int32_t set ec, and p short of the end means trailing text, so both
    // "99999999999" and "25x" are refused.
    const auto [p, ec] = std::from_chars(str.data(), str.data() + str.size(), n);
    // The sign test is there for "-0", which would otherwise convert to 0 and pass the range.
    // str[0] exists because an empty text has already returned.
    return ec == std::errc() && p == str.data() + str.size() && str[0] != '-' && str[0] != '+' && n >= nMin
        && n <= nMax;
}

// Why a text member's value is none that it may hold, or nullptr: the
// numbers kept as texts are decimal (their pages show any other value at
// their ends, and a text such as the security's shows as its default). The
// texts are never quoted: some hold secrets.
const char* WhyTextOutOfKind(std::string_view strName, std::string_view str)
{
    // The answer is worded to follow the member's name, since ValuesOutOfRange puts the name in
    // front of it.
    if (strName == "m_strSmtpPort")
        return IsDecimalIn(str, 0, 65535) ? nullptr : "is not a port number (0 to 65535)";
    if (strName == "m_strSmtpTimeout")
        return IsDecimalIn(str, 0, 9999) ? nullptr : "is not a number of minutes (0 to 9999)";
    return nullptr;
}

} // namespace

void CZandrelDoc::Serialize(CArchive& ar)
{
    Layout layout = Layout::kCurrent;
    // When storing, the version goes out as it is in m_strVersion, followed by the current layout;
    // so that text must read as 2.9 or more for the bytes to load again.
    if (ar.IsStoring()) {
        ar.Io(m_strVersion);
    } else {
        // The version read only chooses the layout. m_strVersion is not changed, so a document
        // loaded from a "2.8" file is stored under its own version.
        const double x = VersionNumber(ar.ReadString());
        // Comparing doubles with == is exact here: from_chars gives the double nearest to the
        // text, as the compiler does for the literal, so "2.8" and "2.80" both match.
        if (x == 2.8)
            layout = Layout::kOlder;
        else if (!(x >= 2.9))
            throw CArchiveException(CArchiveException::badSchema, "unknown settings version");
    }
    // NamedArchiveIo moves this on to each member in turn, and the handler below reads it.
    const char* pszAt = "m_strVersion";
    try {
        EveryMemberAfterVersion(*this, NamedArchiveIo(ar, pszAt), layout);
    } catch (const CArchiveException& e) {
        // The added words speak of reading, so a failure while storing is passed on unchanged.
        if (ar.IsStoring())
            throw;
        // The cause is kept, so a caller can still tell the kinds of failure apart; only the
        // message grows. Members read before the failure keep their new values, which is why Load
        // works on a copy.
        throw CArchiveException(e.m_cause, std::string(e.what()) + " (reading " + pszAt + ")");
    }
}

std::string CZandrelDoc::ValuesOutOfRange() const
{
    constexpr int kMaxTold = 8;
    std::string strTold;
    int nFound = 0;
    auto fnTell = [&](std::string_view strName, const std::string& strWhat) {
        // Counting goes on past the limit so that the end can tell the rest: with 11 findings, 8
        // are written out and "; and 3 more" follows.
        if (++nFound > kMaxTold)
            return;
        strTold += (strTold.empty() ? "" : "; ") + std::string(strName) + " " + strWhat;
    };
    // The visitor sees the members of the current layout, including any that the file just read
    // did not contain.
    ForEachSetting([&](std::string_view strName, const SettingValue& value, const SettingTraits&) {
        if (const int32_t* pn = std::get_if<int32_t>(&value)) {
            const CValueRange flag {strName, 0, 1};
            // The m_b prefix alone gives the range 0 to 1, so a flag needs no row but must keep
            // that prefix. Other numbers are looked up by name, and one without a row passes with
            // any value.
            const CValueRange* pRange = strName.starts_with("m_b") ? &flag : RangeOf(kValueRanges, strName);
            if (pRange && (*pn < pRange->nMin || *pn > pRange->nMax))
                fnTell(strName,
                       "is " + std::to_string(*pn) + ", out of its range " + std::to_string(pRange->nMin) + " to "
                           + std::to_string(pRange->nMax));
        } else if (const std::string_view* pstr = std::get_if<std::string_view>(&value)) {
            if (const char* pszWhy = WhyTextOutOfKind(strName, *pstr))
                fnTell(strName, pszWhy);
        } else if (const auto* parr = std::get_if<std::span<const std::string>>(&value)) {
            const CValueRange* pCount = RangeOf(kListCounts, strName);
            // Fewer entries than places are accepted. Six entries in m_arrUsageLevels are told as
            // "has 6 entries, more than its 5".
            if (pCount && parr->size() > static_cast<size_t>(pCount->nMax))
                fnTell(strName,
                       "has " + std::to_string(parr->size()) + " entries, more than its "
                           + std::to_string(pCount->nMax));
        }
    });
    if (nFound > kMaxTold)
        strTold += "; and " + std::to_string(nFound - kMaxTold) + " more";
    return strTold;
}

void CZandrelDoc::ForEachSetting(const SettingVisitor& fn) const
{
    // Lists and texts are handed over as views of the members, without copying, so a visitor that
    // keeps one must not use it after the document changes or is gone.
    auto f = [&fn](const char* pszName, const auto& member, const Traits& traits) {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, std::vector<std::string>>)
            fn(pszName, SettingValue(std::span<const std::string>(member)), traits);
        else if constexpr (std::is_same_v<T, std::string>)
            fn(pszName, SettingValue(std::string_view(member)), traits);
        else
            fn(pszName, SettingValue(member), traits);
    };
    // The version is listed by hand because the walk below starts after it.
    f("m_strVersion", m_strVersion, kPlain);
    EveryMemberAfterVersion(*this, f);
}

void CZandrelDoc::ForEachSettingRef(const SettingRefVisitor& fn)
{
    // Unlike ForEachSetting this leaves out the version, so a visitor that writes through the
    // references cannot change it.
    EveryMemberAfterVersion(*this, [&fn](const char* pszName, auto& member, const Traits& traits) {
        // The visitor gets the address of the member itself: what it writes is in the document at
        // once, with no range check.
        fn(pszName, SettingRef(&member), traits);
    });
}

std::string CZandrelDoc::Store() const
{
    // The values are written as they stand. Load does the range check, so code that changes
    // members should ask ValuesOutOfRange first if the bytes are to load again.
    CArchive ar = CArchive::ForWriting();
    // Storing only reads the members.
    const_cast<CZandrelDoc*>(this)->Serialize(ar);
    return ar.TakeBytes();
}

void CZandrelDoc::Load(const std::string& bytes)
{
    CArchive ar = CArchive::ForReading(bytes.data(), bytes.size());
    // A copy of the present document, not an empty one, so that members absent from an older file
    // keep their present values. Each throw below leaves this document as it was.
    CZandrelDoc doc(*this);
    // Has to come before both checks: the bytes left and the values mean something only once the
    // whole layout has been read.
    doc.Serialize(ar);
    // The document is the whole file: bytes after it mean the file is not
    // what was written.
    if (ar.GetBytesLeft() != 0)
        throw CArchiveException(CArchiveException::badLength,
                                std::to_string(ar.GetBytesLeft()) + " bytes after the settings document");
    // A value no program writes is a damaged byte, though it reads.
    if (const std::string strOut = doc.ValuesOutOfRange(); !strOut.empty())
        throw CArchiveException(CArchiveException::generic, "out of range: " + strOut);
    *this = std::move(doc);
}

void CZandrelDoc::SetFirstRunValues()
{
    // Saved because the assignment below resets every member; those not named further down keep
    // the values the class itself gives them.
    std::string strVersion = std::move(m_strVersion);
    *this = CZandrelDoc();
    m_strVersion = std::move(strVersion);

    m_nAlertsKeepDays = 30;

    m_bTypesRouters = 0;
    m_bTypesServers = m_bTypesPrinters = m_bTypesWorkstations = 1;

    m_bScanPorts = m_bScanMac = m_bScanIp = m_bScanNames = 1;
    m_bScanVlans = m_bScanTypes = m_bScanUsers = 0;

    m_bHtmlExport = 0;
    // The interval is set although the export is off, so that it has a usable value once the
    // export is turned on; the same goes for the SQL export.
    m_nHtmlExportMinutes = 5;
    m_bSqlExport = 0;
    m_nSqlExportMinutes = 5;

    m_bNodesFromArpTable = m_bNodesFromLocalSubnets = m_bNodesFromGateway = m_bNodesFromLocalNetworks = 1;
    m_bNodesFromRouters = m_bNodesFromDhcp = m_bNodesFromFiles = m_bNodesUnmanageList = m_bNodesExcludeList = 0;
    m_nNodesScanMinutes = 10;
    m_nNodesKeepDays = 10;

    m_bDevicesFromGateway = m_bDevicesFromLocalNetworks = m_bDevicesFromRouters = 1;
    m_bDevicesFromNetworks = m_bScanPerformance = m_bPermanentConnections = m_bDevicesExcludeList = 0;
    m_nDevicesScanMinutes = 10;
    m_nDevicesKeepDays = 10;

    m_nIpScanRate = m_nMacScanRate = m_nPortScanRate = 0;
    m_nIpScanThreads = m_nMacScanThreads = m_nPortScanThreads = 1;

    m_bSnmpPublic = 1;
    m_bSnmpCommunities = 0;
    m_nSnmpRetries = 1;
    m_nSnmpTimeout = 1000;
    m_bSnmpV3 = 0;

    m_bAlertsScan = m_bAlertDeviceUp = m_bAlertDeviceDown = 1;
    m_bAlertDeviceDiscover = m_bAlertPortUp = m_bAlertPortDown = 0;

    // The four thresholds must lie within their rows in kValueRanges, or Load would refuse a
    // stored first-run document.
    m_nReceiveThreshold = 90;
    m_nTransmitThreshold = 90;
    m_nErrorsThreshold = 10;
    m_nBroadcastsThreshold = 500;
    m_bThresholdBackToNormal = m_bThresholdEthernetPorts = m_bThresholdWirelessPorts = 1;
    m_bThresholdVirtualPorts = m_bThresholdOtherPorts = 1;

    // Texts, but they must stay decimal and in range (0 to 65535 for the port, 0 to 9999 for the
    // time-out) to pass WhyTextOutOfKind.
    m_strSmtpPort = "25";
    m_strSmtpTimeout = "1";
    m_strEmailSubject = "$alert";
    // The $ words are stored as they stand, and the lines end in \r\n, the line ending of e-mail.
    m_strEmailBody = "Mac: $mac\r\nIp: $ip\r\nName: $name\r\nOccurred on: $date\r\nDescription: $description\r\n";
    // The report flags are set here but m_bEmailAlerts is not, so it stays at its class default.
    m_bDailyReport = m_bWeeklyReport = 1;
    m_bReportDate = m_bReportMac = m_bReportIp = m_bReportName = m_bReportDescription = 1;

    m_bTrapAlerts = 0;
    m_bTrapPublic = 1;
    m_bSyslogAlerts = 0;
    m_bSyslogStandard = 1;

    m_bAlertBars = m_bBarsEthernetPorts = m_bBarsWirelessPorts = m_bBarsVirtualPorts = m_bBarsOtherPorts = 1;
    m_bRunAlerts = 0;

    // Five entries are the most kListCounts allows for this list and the next; with a sixth, Load
    // would refuse the document. The order counts, as both lists are marked kByPosition.
    m_arrUsageLevels = {"0", "20", "40", "60", "80"};
    m_arrErrorsLevels = {"0", "20", "40", "60", "80"};
}
