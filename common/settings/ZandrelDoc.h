#pragma once
// The settings document: every setting of the service and the request lists
// through which the viewer asks the service to act. It is stored as one
// archive, the settings file "Zandrel.ini", and read by both programs.
//
// The document is a plain value: the service keeps it as an immutable
// snapshot that a reload replaces whole, so it is copyable and holds no lock.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class CArchive;

// The version text that this build writes into the settings file.
inline constexpr const char* kZandrelVersion = "3.6";

class CZandrelDoc {
public:
    // Reads or writes the document. Writing stores the current layout, led by
    // m_strVersion. Reading never changes m_strVersion: the version text of
    // the file selects the layout (a leading number of at least 2.9 the
    // current one, exactly 2.8 the older one); a file of any other version
    // fails the read with CArchiveException. A failed read leaves the members
    // read so far changed; Load does not.
    void Serialize(CArchive& ar);

    // The settings file's bytes for this document.
    std::string Store() const;
    // Reads the settings file's bytes into this document, all or nothing:
    // on CArchiveException (a malformed document, bytes after it, or a value
    // out of its range or kind: ValuesOutOfRange) the document is
    // unchanged; the message names the member where the read failed. Members
    // that the file's layout lacks keep their values.
    void Load(const std::string& bytes);

    // The members whose values are none that a program writes (a flag not 0
    // or 1, a number out of its range, a port or time-out text that is no
    // such number, a list of places longer than its places), each by name
    // and value, "; " between them; empty when there is none.
    std::string ValuesOutOfRange() const;

    // The service's first-run values. Every member not named there becomes
    // empty or 0; m_strVersion is kept.
    void SetFirstRunValues();

    bool operator==(const CZandrelDoc&) const = default;

    // What the work over every member needs to know of one besides its
    // value, said where the member is listed (ZandrelDoc.cpp): the part of
    // it that is a secret, which no dump shows, and whether a list's entries
    // stand by their position, so that a settings page's change takes the
    // list whole.
    enum class SecretPart {
        kNone,
        kWhole,              // a password or community
        kOdbcPasswords,      // the password attributes of a connection text
        kEntryCommunity,     // each community entry's community
        kRunCommandPassword, // each run-command entry's password
    };
    struct SettingTraits {
        SecretPart secret = SecretPart::kNone;
        bool bByPosition = false;
    };

    // A member's value: a number (flags among them), a text or a list.
    using SettingValue = std::variant<int32_t, std::string_view, std::span<const std::string>>;
    using SettingVisitor =
        std::function<void(std::string_view strName, const SettingValue& value, const SettingTraits& traits)>;
    // Calls fn with the name, value and traits of each member the file holds,
    // in the order of the current layout (the version first; the obsolete
    // members are not written, and not given).
    void ForEachSetting(const SettingVisitor& fn) const;
    // A member itself, for work over every setting of a document (comparing
    // documents member by member).
    using SettingRef = std::variant<int32_t*, std::string*, std::vector<std::string>*>;
    using SettingRefVisitor =
        std::function<void(std::string_view strName, const SettingRef& ref, const SettingTraits& traits)>;
    // Calls fn with the name of each member the current layout stores after
    // the version, in archive order, the member and its traits.
    void ForEachSettingRef(const SettingRefVisitor& fn);

    // Members in archive order. Flags hold 0 or 1; passwords are plain text
    // (the file layout requires it): never log them.

    // Version (archive position 1)
    std::string m_strVersion; // version text of the program that wrote the file; selects the layout when reading

    // Alert keeping and archive (archive positions 2 to 3)
    int32_t m_nAlertsKeepDays = 0;        // alerts are aged out after this many days; 0 keeps them
    std::string m_strAlertsArchiveFolder; // folder of the daily alert archive; empty turns archiving off

    // Users-scan account (archive positions 4 to 6)
    std::string
        m_strUsersScanUser; // account user for the logged-on users scan; the account is used only when user, domain and password are all set, else the service's own account
    std::string m_strUsersScanDomain;   // account domain for the users scan
    std::string m_strUsersScanPassword; // account password for the users scan, plain text

    // Node type options (archive positions 7 to 10)
    int32_t m_bTypesRouters = 0;      // node types: recognise routers
    int32_t m_bTypesServers = 0;      // node types: recognise servers
    int32_t m_bTypesPrinters = 0;     // node types: recognise printers
    int32_t m_bTypesWorkstations = 0; // node types: recognise workstations

    // Scanner switches (archive positions 11 to 17)
    int32_t m_bScanPorts = 0; // port scanner on
    int32_t m_bScanMac = 0;   // forwarding-table (MAC) scanner on
    int32_t m_bScanIp = 0;    // router address (IP) scanner on
    int32_t m_bScanNames = 0; // name scanner on
    int32_t m_bScanVlans = 0; // VLAN scanner on
    int32_t m_bScanTypes = 0; // device type scanner on
    int32_t m_bScanUsers = 0; // logged-on users scanner on

    // HTML export (archive positions 18 to 24)
    int32_t m_bHtmlExport = 0;        // HTML export on
    int32_t m_nHtmlExportMinutes = 0; // HTML export period in minutes
    std::string m_strHtmlFolder;      // HTML export folder
    std::string m_strHtmlNodesPage;   // name of the nodes page
    std::string m_strHtmlPortsPage;   // name of the ports page
    std::string m_strHtmlAlertsPage;  // name of the alerts page
    std::string m_strHtmlDevicesPage; // name of the devices page

    // Database export (archive positions 25 to 35)
    int32_t m_bSqlExport = 0;         // database (ODBC) export on
    int32_t m_nSqlExportMinutes = 0;  // database export period in minutes
    std::string m_strSqlConnection;   // database connection text
    std::string m_strSqlNodesTable;   // name of the nodes table
    std::string m_strSqlPortsTable;   // name of the ports table
    std::string m_strSqlAlertsTable;  // name of the alerts table
    std::string m_strSqlDevicesTable; // name of the devices table
    int32_t m_bSqlNodesKeep = 0;      // keep table rows of nodes that no longer exist
    int32_t m_bSqlPortsKeep = 0;      // the same for ports
    int32_t m_bSqlAlertsKeep = 0;     // the same for alerts
    int32_t m_bSqlDevicesKeep = 0;    // the same for devices

    // Node discovery (archive positions 36 to 46)
    int32_t m_bNodesFromGateway = 0;       // find nodes through the local default gateway
    int32_t m_bNodesFromLocalNetworks = 0; // find nodes in the directly attached networks
    int32_t m_bNodesFromArpTable = 0;      // find nodes in the local ARP table
    int32_t m_bNodesFromLocalSubnets = 0;  // find nodes by sweeping the local subnets
    int32_t m_bNodesFromRouters = 0;       // find nodes through the routers list
    int32_t m_bNodesFromDhcp = 0;          // find nodes through the DHCP servers list
    int32_t m_bNodesFromFiles = 0;         // find nodes through the node files list
    int32_t m_bNodesUnmanageList = 0;      // the node unmanage lists are in force
    int32_t m_bNodesExcludeList = 0;       // the node exclude lists are in force
    int32_t m_nNodesScanMinutes = 0;       // node scan period in minutes; 0 scans once after each start of the service
    int32_t m_nNodesKeepDays = 0;          // nodes unseen for this many days are aged out; 0 turns ageing off

    // DHCP account (archive positions 47 to 49)
    std::string
        m_strDhcpDomain; // account domain for reading DHCP servers; the account is used only when domain, user and password are all set, else the service's own account
    std::string m_strDhcpUser;     // account user for DHCP servers
    std::string m_strDhcpPassword; // account password for DHCP servers, plain text

    // Device discovery (archive positions 50 to 58)
    int32_t m_bDevicesFromGateway = 0;       // find devices through the local default gateway
    int32_t m_bDevicesFromLocalNetworks = 0; // find devices in the directly attached networks
    int32_t m_bDevicesFromRouters = 0;       // find devices through routers
    int32_t m_bDevicesFromNetworks = 0;      // find devices in the discovery networks list
    int32_t m_bScanPerformance = 0;          // use the thread counts below (else one worker per scanner)
    int32_t m_bPermanentConnections = 0;     // the permanent connections list is in force
    int32_t m_bDevicesExcludeList = 0;       // the device exclude lists are in force
    int32_t m_nDevicesScanMinutes =
        0; // device rediscovery period in minutes; 0 discovers once after each start of the service
    int32_t m_nDevicesKeepDays = 0; // devices unseen for this many days are aged out; 0 turns ageing off

    // Scan rates and thread counts (archive positions 59 to 64)
    int32_t m_nIpScanRate = 0;      // rate limit of the router address scanner, requests per second; 0 unlimited
    int32_t m_nMacScanRate = 0;     // rate limit of the forwarding-table scanner
    int32_t m_nPortScanRate = 0;    // rate limit of the port scanner
    int32_t m_nIpScanThreads = 0;   // worker threads of the router address scanner
    int32_t m_nMacScanThreads = 0;  // worker threads of the forwarding-table scanner
    int32_t m_nPortScanThreads = 0; // worker threads of the port scanner

    // SNMP and SNMPv3 (archive positions 65 to 78)
    int32_t m_bSnmpPublic = 0;           // try the community "public"
    int32_t m_bSnmpCommunities = 0;      // try the communities list
    int32_t m_nSnmpRetries = 0;          // SNMP retries
    int32_t m_nSnmpTimeout = 0;          // SNMP time-out in milliseconds
    int32_t m_bSnmpV3 = 0;               // try SNMPv3 (a device found so gets the community text "SNMP/V3")
    int32_t m_nSnmpV3Model = 0;          // SNMPv3 security model
    int32_t m_nSnmpV3Level = 0;          // SNMPv3 security level: 1 noAuthNoPriv, 2 authNoPriv, 3 authPriv
    int32_t m_nSnmpV3AuthProtocol = 0;   // authentication protocol: 1 none, 2 MD5, 3 SHA
    int32_t m_nSnmpV3PrivProtocol = 0;   // privacy protocol: 1 none, 2 DES, 3 3DES, 4 AES128
    std::string m_strSnmpV3Context;      // context name
    std::string m_strSnmpV3User;         // security name (user)
    std::string m_strSnmpV3PrivPassword; // privacy password, plain text
    std::string m_strSnmpV3AuthPassword; // authentication password, plain text
    std::string m_strSnmpV3EngineId;     // context engine id, hexadecimal text

    // Alert switches (archive positions 79 to 84)
    int32_t m_bAlertsScan = 0;          // raise real-time alerts at all
    int32_t m_bAlertDeviceDiscover = 0; // alert when a new device is found
    int32_t m_bAlertDeviceUp = 0;       // alert when a device comes up
    int32_t m_bAlertDeviceDown = 0;     // alert when a device goes down
    int32_t m_bAlertPortUp = 0;         // alert when a port comes up
    int32_t m_bAlertPortDown = 0;       // alert when a port goes down

    // Reserved (archive positions 85 to 89)
    int32_t m_dwReserved1 = 0; // reserved; written, never used
    int32_t m_dwReserved2 = 0; // reserved; written, never used
    int32_t m_dwReserved3 = 0; // reserved; written, never used
    int32_t m_dwReserved4 = 0; // reserved; written, never used
    int32_t m_dwReserved5 = 0; // reserved; written, never used

    // Thresholds (archive positions 90 to 98)
    int32_t m_nReceiveThreshold = 0;       // receive utilisation threshold in percent; negative turns it off
    int32_t m_nTransmitThreshold = 0;      // transmit utilisation threshold in percent; negative turns it off
    int32_t m_nErrorsThreshold = 0;        // errors per second threshold; negative turns it off
    int32_t m_nBroadcastsThreshold = 0;    // broadcasts per second threshold; negative turns it off
    int32_t m_bThresholdBackToNormal = 0;  // alert when a value falls back under its threshold
    int32_t m_bThresholdEthernetPorts = 0; // thresholds apply to Ethernet ports
    int32_t m_bThresholdWirelessPorts = 0; // thresholds apply to wireless ports
    int32_t m_bThresholdVirtualPorts = 0;  // thresholds apply to virtual ports
    int32_t m_bThresholdOtherPorts = 0;    // thresholds apply to other ports

    // E-mail alerts and report mails (archive positions 99 to 115)
    int32_t m_bEmailAlerts = 0;       // e-mail alert channel on
    std::string m_strSmtpPort;        // SMTP port, decimal text
    std::string m_strSmtpServer;      // SMTP server
    std::string m_strSmtpSender;      // sender address
    std::string m_strSmtpTimeout;     // server time-out in minutes, decimal text
    std::string m_strSmtpUser;        // login user
    std::string m_strSmtpPassword;    // login password, plain text
    std::string m_strSmtpSecurity;    // connection security: "None", "SSL" or "TLS"
    std::string m_strEmailBody;       // body template of alert mails
    std::string m_strEmailSubject;    // subject template of alert mails
    int32_t m_bDailyReport = 0;       // send the daily report mail
    int32_t m_bWeeklyReport = 0;      // send the weekly report mail
    int32_t m_bReportDate = 0;        // report mails show the date column
    int32_t m_bReportMac = 0;         // report mails show the MAC column
    int32_t m_bReportIp = 0;          // report mails show the address column
    int32_t m_bReportName = 0;        // report mails show the name column
    int32_t m_bReportDescription = 0; // report mails show the description column

    // SNMP trap alerts (archive positions 116 to 122)
    int32_t m_bTrapAlerts = 0;          // SNMP trap channel on
    int32_t m_bTrapV1 = 0;              // send enterprise traps as SNMPv1 with the trap community
    int32_t m_bTrapV3 = 0;              // send enterprise traps as SNMPv3
    int32_t m_bTrapPublic = 0;          // send public experimental traps
    int32_t m_bTrapEnterprise = 0;      // send traps under the private enterprise identifier
    std::string m_strTrapCommunity;     // community of SNMPv1 traps
    std::string m_strTrapEnterpriseOid; // private enterprise object identifier

    // Syslog alerts (archive positions 123 to 127)
    int32_t m_bSyslogAlerts = 0;   // syslog channel on
    int32_t m_bSyslogStandard = 0; // standard syslog priorities
    int32_t m_bSyslogSpecific = 0; // use the facility and severity below
    int32_t m_nSyslogFacility = 0; // facility 0 to 7 (Local0 to Local7)
    int32_t m_nSyslogSeverity = 0; // severity 0 to 7 (Emergency to Debug)

    // Alert bars (archive positions 128 to 132)
    int32_t m_bAlertBars = 0;         // show alert bars in the viewer's devices monitor
    int32_t m_bBarsEthernetPorts = 0; // alert bars count Ethernet ports
    int32_t m_bBarsWirelessPorts = 0; // alert bars count wireless ports
    int32_t m_bBarsVirtualPorts = 0;  // alert bars count virtual ports
    int32_t m_bBarsOtherPorts = 0;    // alert bars count other ports

    // Run-command alerts (archive position 133)
    int32_t m_bRunAlerts = 0; // run-command alert channel on

    // Lists (archive positions 134 to 182)
    std::vector<std::string> m_arrNodeTypeNames; // the words for node types, by type number
    std::vector<std::string>
        m_arrAccessUsers; // users allowed to use the viewer, UserAccessEntry texts; empty means no access control
    std::vector<std::string> m_arrUsersExclude;   // user name patterns left out of the users scan
    std::vector<std::string> m_arrVlanNames;      // VLAN names, VlanNameEntry texts
    std::vector<std::string> m_arrSnmpV3Networks; // address ranges that use SNMPv3, NetworkEntry texts; empty means all
    std::vector<std::string> m_arrSnmpCommunities;      // communities to try, CommunityEntry texts
    std::vector<std::string> m_arrScanDeviceRequests;   // request list: addresses to identify
    std::vector<std::string> m_arrRemovedDevices;       // request list: device keys to remove
    std::vector<std::string> m_arrScanNowRequests;      // request list: device MACs to scan now
    std::vector<std::string> m_arrDeviceNotes;          // device notes, KeyValueEntry texts
    std::vector<std::string> m_arrUnmanagedDevices;     // keys of devices that are not managed
    std::vector<std::string> m_arrDiscoveryNetworks;    // remote networks for device discovery, NetworkEntry texts
    std::vector<std::string> m_arrPermanentConnections; // fixed uplinks, PermanentConnectionEntry texts
    std::vector<std::string> m_arrExcludedVendors;      // sysObjectID prefixes of devices not to monitor
    std::vector<std::string> m_arrExcludedNetworks; // address ranges excluded from device discovery, NetworkEntry texts
    std::vector<std::string>
        m_arrPreferredAddresses;                // preferred address of a device, KeyValueEntry texts (MAC and address)
    std::vector<std::string> m_arrRemovedPorts; // request list: port keys to remove
    std::vector<std::string> m_arrUnmanagedPorts;       // keys of ports that are not managed
    std::vector<std::string> m_arrDevicesWithoutPorts;  // keys of devices managed without their ports
    std::vector<std::string> m_arrDhcpServers;          // DHCP servers to read, names or addresses
    std::vector<std::string> m_arrNodeFiles;            // files that list nodes
    std::vector<std::string> m_arrRemovedNodes;         // request list: node keys to remove
    std::vector<std::string> m_arrNodeNotes;            // node notes, KeyValueEntry texts
    std::vector<std::string> m_arrRouters;              // routers for node discovery, RouterEntry texts
    std::vector<std::string> m_arrNodeNetworks;         // address ranges swept for nodes, NetworkEntry texts
    std::vector<std::string> m_arrNodeExcludeNetworks;  // address ranges of excluded nodes, NetworkEntry texts
    std::vector<std::string> m_arrNodeExcludeMacs;      // MAC patterns of excluded nodes
    std::vector<std::string> m_arrNodeUnmanageNetworks; // address ranges of unmanaged nodes, NetworkEntry texts
    std::vector<std::string> m_arrNodeUnmanageMacs;     // MAC patterns of unmanaged nodes
    std::vector<std::string> m_arrHtmlDevicesColumns;   // columns of the devices page
    std::vector<std::string> m_arrHtmlPortsColumns;     // columns of the ports page
    std::vector<std::string> m_arrHtmlNodesColumns;     // columns of the nodes page
    std::vector<std::string> m_arrHtmlAlertsColumns;    // columns of the alerts page
    std::vector<std::string> m_arrSqlDevicesColumns;    // columns of the devices table
    std::vector<std::string> m_arrSqlPortsColumns;      // columns of the ports table
    std::vector<std::string> m_arrSqlNodesColumns;      // columns of the nodes table
    std::vector<std::string> m_arrSqlAlertsColumns;     // columns of the alerts table
    std::vector<std::string> m_arrRemovedAlerts;        // request list: alert keys to remove
    std::vector<std::string> m_arrAlertTitles;          // alert titles by template slot 0 to 14
    std::vector<std::string> m_arrSeverityNames;        // severity words 0 to 5
    std::vector<std::string> m_arrAlertDescriptions;    // alert description templates by template slot 0 to 14
    std::vector<std::string> m_arrPortUpPorts;   // port keys for which port-up alerts are raised; empty means all
    std::vector<std::string> m_arrPortDownPorts; // port keys for which port-down alerts are raised; empty means all
    std::vector<std::string>
        m_arrUsageLevels; // five utilisation percentages, entries 0 to 4 for the levels Low to Severe, used by the viewer's devices monitor for its usage marks
    std::vector<std::string>
        m_arrErrorsLevels; // five error rates per second, entries 0 to 4 for the levels Low to Severe, used the same way for error marks
    std::vector<std::string> m_arrTrapManagers;    // trap managers, AlertDestinationEntry texts
    std::vector<std::string> m_arrEmailRecipients; // e-mail recipients, AlertDestinationEntry texts
    std::vector<std::string> m_arrSyslogListeners; // syslog listeners, AlertDestinationEntry texts
    std::vector<std::string>
        m_arrRunCommands; // commands to run, AlertDestinationEntry texts with a RunCommandEntry destination

    // Obsolete members: never written, read only from files of version "2.8",
    // never used.
    int32_t m_dwObsolete1 = 0;
    int32_t m_dwObsolete2 = 0;
    int32_t m_dwObsolete3 = 0;
};
