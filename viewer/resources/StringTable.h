#pragma once
// The viewer's texts by id, exactly as the program shows them, and its menus
// as lists of items. Pages take every text they show from here.
#include <span>
#include <string>

enum StringId : unsigned {
    IDS_SOCKETS_INIT_FAILED = 104,
    IDS_STATE_RUNNING_NORMALLY = 10000,
    IDS_STATE_RUNNING_PARTIALLY = 10001,
    IDS_STATE_STOPPED = 10002,
    IDS_NOT_CONNECTED = 10003,
    IDS_NETWORK_AVAILABILITY = 10004,
    IDS_NETWORK_USAGE = 10005,
    // The scan status page.
    IDS_SCAN_STATUS_REPORT = 10019,
    IDS_DEVICES_SCAN = 10020,
    IDS_PORTS_SCAN = 10021,
    IDS_MAC_SCAN = 10022,
    IDS_IP_SCAN = 10023,
    IDS_NAMES_SCAN = 10024,
    IDS_TYPES_SCAN = 10025,
    IDS_VLANS_SCAN = 10026,
    IDS_USERS_SCAN = 10027,
    IDS_CURRENT_STATUS = 10028,
    IDS_LAST_START = 10029,
    IDS_LAST_END = 10030,
    IDS_RUNNING_FROM = 10031,
    IDS_WAITING_FROM = 10032,
    IDS_STOPPED_FROM = 10033,
    IDS_NOT_AVAILABLE_YET = 10034,
    // The scan status panel's row states.
    IDS_SCANNER_ACTIVE = 10035,
    IDS_SCANNER_INACTIVE = 10036,
    // The monitor page's lists.
    IDS_DEVICES_COLUMN_MAC = 10037,
    IDS_DEVICES_COLUMN_IP = 10038,
    IDS_DEVICES_COLUMN_NAME = 10039,
    IDS_DEVICES_COLUMN_USAGE = 10040,
    IDS_DEVICES_COLUMN_ERRORS = 10041,
    IDS_LEVEL_NONE = 10042, // the level words of the devices report, 0 to 5
    IDS_LEVEL_LOW = 10043,
    IDS_LEVEL_MODERATE = 10044,
    IDS_LEVEL_ELEVATED = 10045,
    IDS_LEVEL_HIGH = 10046,
    IDS_LEVEL_SEVERE = 10047,
    IDS_NO_DEVICES = 10048,
    IDS_DEVICES_MONITOR_HELP = 10049,
    IDS_NODES_COLUMN_MAC = 10050,
    IDS_NODES_COLUMN_IP = 10051,
    IDS_NODES_COLUMN_NAME = 10052,
    IDS_NODES_COLUMN_LOCATION = 10053,
    IDS_NO_NODES = 10054,
    IDS_NODES_MONITOR_HELP = 10055,
    // The node type names a settings document starts with.
    IDS_TYPE_L3_DEVICE = 10056,
    IDS_TYPE_L2_DEVICE = 10057,
    IDS_TYPE_ROUTER = 10058,
    IDS_TYPE_SERVER = 10059,
    IDS_TYPE_WORKSTATION = 10060,
    IDS_TYPE_PRINTER = 10061,
    IDS_TYPE_UNKNOWN = 10062,
    // The reports page and the built-in reports: each report's string is
    // its name, "\n", its description.
    IDS_REPORTS_COLUMN = 10063,
    IDS_NO_REPORTS = 10064,
    IDS_REPORTS_HELP = 10065,
    REPORT_DIRECT_NODES = 10066,
    IDS_DIRECT_COLUMN_NETWORK = 10067,
    IDS_DIRECT_COLUMN_MASK = 10068,
    REPORT_INDIRECT_NODES = 10069,
    IDS_INDIRECT_COLUMN_NETWORK = 10070,
    IDS_INDIRECT_COLUMN_MASK = 10071,
    REPORT_NETWORK_HEALTH = 10072,
    // The inactive-devices dialog's list, also the Network Health dialog's.
    IDS_INACTIVE_COLUMN_MAC = 10073,
    IDS_INACTIVE_COLUMN_IP = 10074,
    IDS_INACTIVE_COLUMN_NAME = 10075,
    REPORT_UNUSED_PORTS = 10076,
    IDS_UNUSED_COLUMN_MAC = 10077,
    IDS_UNUSED_COLUMN_IP = 10078,
    IDS_UNUSED_COLUMN_NAME = 10079,
    // The report editor's column list.
    IDS_COLUMNS_VISIBLE = 10080,
    IDS_COLUMNS_WIDTH = 10081,
    IDS_COLUMNS_SOURCE = 10082,
    IDS_COLUMNS_FIELD = 10083,
    IDS_COLUMNS_CONDITION = 10084,
    // The user-defined reports' vocabulary: three sources, the fields
    // 10088 to 10143 and seven conditions (see ReportVocabulary).
    IDS_REPORT_SOURCE_FIRST = 10085,
    IDS_REPORT_FIELD_FIRST = 10088,
    IDS_REPORT_FIELD_LAST = 10143,
    IDS_REPORT_CONDITION_FIRST = 10144,
    IDS_REPORT_CONDITION_LAST = 10150,
    // The device details dialog: the columns of its two tabs, the rescan
    // texts, the connection words and the print headings.
    IDS_PORTS_COLUMN_STATUS = 10327,
    IDS_PORTS_COLUMN_DESCRIPTION = 10328,
    IDS_PORTS_COLUMN_VLANS = 10329,
    IDS_PORTS_COLUMN_SPEED = 10330,
    IDS_PORTS_COLUMN_ADMIN = 10331,
    IDS_PORTS_COLUMN_RECEIVE = 10332,
    IDS_PORTS_COLUMN_TRANSMIT = 10333,
    IDS_PORTS_COLUMN_BROADCASTS = 10334,
    IDS_PORTS_COLUMN_ERRORS = 10335,
    IDS_LINKS_COLUMN_STATUS = 10336,
    IDS_LINKS_COLUMN_DESCRIPTION = 10337,
    IDS_LINKS_COLUMN_VLANS = 10338,
    IDS_LINKS_COLUMN_CONNECTION = 10339,
    IDS_LINKS_COLUMN_MAC = 10340,
    IDS_LINKS_COLUMN_IP = 10341,
    IDS_LINKS_COLUMN_NAME_PORT = 10342,
    IDS_LINKS_COLUMN_LAST_SEEN = 10343,
    IDS_RESCAN_DEVICE = 10344,
    IDS_RESCAN_STOPPED = 10345,
    IDS_RESCAN_NO_RESPONSE = 10346,
    IDS_RESCAN_FINISHED = 10347,
    IDS_RESCAN_MACS = 10348,
    IDS_RESCAN_PORTS = 10349,
    IDS_CONNECTION_DIRECT = 10350,
    IDS_CONNECTION_INDIRECT = 10351,
    IDS_CONNECTION_UPLINK = 10352,
    IDS_CONNECTION_DOWNLINK = 10353,
    IDS_PORTS_REPORT_FOR = 10354,
    IDS_CONNECTIVITY_REPORT_FOR = 10355,
    // The network view: the whole network's title.
    IDS_NETWORK_VIEW = 10365,
    // The network view page: its loading text, title labels and map hint.
    IDS_VIEW_LOADING = 10364,
    IDS_VIEW_VLAN = 10366,
    IDS_VIEW_ROUTER = 10367,
    IDS_VIEW_DEVICE = 10368,
    IDS_VIEW_PORT = 10369,
    IDS_VIEW_MAP_HINT = 10376,
    // The performance view: each metric's caption, hint and empty text
    // (utilization, usage, broadcasts, errors).
    IDS_TOP_UTILIZATION = 10371,
    IDS_TOP_USAGE = 10372,
    IDS_TOP_BROADCASTS = 10373,
    IDS_TOP_ERRORS = 10374,
    IDS_TOP_UTILIZATION_HINT = 10377,
    IDS_TOP_USAGE_HINT = 10378,
    IDS_TOP_BROADCASTS_HINT = 10379,
    IDS_TOP_ERRORS_HINT = 10380,
    IDS_TOP_UTILIZATION_EMPTY = 10381,
    IDS_TOP_USAGE_EMPTY = 10382,
    IDS_TOP_BROADCASTS_EMPTY = 10383,
    IDS_TOP_ERRORS_EMPTY = 10384,
    // The alerts list: its columns, empty text and details introduction.
    IDS_ALERTS_COLUMN_DATE = 10151,
    IDS_ALERTS_COLUMN_MAC = 10152,
    IDS_ALERTS_COLUMN_IP = 10153,
    IDS_ALERTS_COLUMN_ALERT = 10154,
    IDS_ALERTS_EMPTY = 10155,
    IDS_ALERTS_DETAILS_INTRO = 10156,
    // The alert texts the settings document keeps: severity words, then the
    // titles and descriptions of the fifteen alert types (each list goes on
    // from its first id).
    IDS_SEVERITY_FIRST = 10157,
    IDS_ALERT_TITLE_FIRST = 10163,
    IDS_ALERT_DESCRIPTION_FIRST = 10178,
    // The help pages of the ten alert kinds (whole HTML pages).
    IDS_HELP_DEVICE_DISCOVER = 10193,
    IDS_HELP_DEVICE_STATE = 10194,
    IDS_HELP_PORT_STATE = 10195,
    IDS_HELP_NODE_DISCOVER = 10196,
    IDS_HELP_NODE_CHANGED = 10197,
    IDS_HELP_RECEIVE_THRESHOLD = 10198,
    IDS_HELP_TRANSMIT_THRESHOLD = 10199,
    IDS_HELP_ERRORS_THRESHOLD = 10200,
    IDS_HELP_BROADCASTS_THRESHOLD = 10201,
    IDS_HELP_NORMAL_THRESHOLD = 10202,
    IDS_SELECT_HTML_FOLDER = 10391,
    // The Local area's servers list and the add-on commands page.
    IDS_SERVER_NAME = 10385,
    IDS_SERVER_LOCATION = 10386,
    IDS_SELECT_SERVER_FOLDER = 10387,
    IDS_COMMAND_NAME = 10389,
    IDS_COMMAND_LOCATION = 10390,
    IDS_SELECT_ARCHIVE_FOLDER = 10392,
    IDS_USERS_COLUMN_NAME = 10393,
    IDS_USERS_COLUMN_DESCRIPTION = 10394,
    IDS_GUEST_ACCOUNT = 10395,
    IDS_EVERYONE = 10396,
    // Permission groups (captions of the users page) and tokens.
    PERM_GROUP_SERVICE = 10399,
    PERM_START_SERVICE = 10400,
    PERM_STOP_SERVICE = 10401,
    PERM_GROUP_MONITOR = 10402,
    PERM_NEW_SCAN_MONITOR = 10403,
    PERM_SCANNERS_MONITOR = 10404,
    PERM_DEVICES_MONITOR = 10405,
    PERM_NODES_MONITOR = 10406,
    PERM_STATUS_MONITOR = 10407,
    PERM_GROUP_VIEWS = 10408,
    PERM_NETWORK_VIEW = 10409,
    PERM_PERFORMANCE_VIEW = 10410,
    PERM_GROUP_REPORTS = 10411,
    PERM_ADD_REPORTS = 10412,
    PERM_BUILTIN_REPORTS = 10413,
    PERM_USER_DEFINE_REPORTS = 10414,
    PERM_GROUP_ALERTS = 10415,
    PERM_STATE_ALERTS = 10416,
    PERM_THRESHOLD_ALERTS = 10417,
    PERM_GROUP_SETTINGS = 10418,
    PERM_ACCESS_SETTINGS = 10419,
    PERM_SNMP_SETTINGS = 10420,
    PERM_DEVICES_SETTINGS = 10421,
    PERM_NODES_SETTINGS = 10422,
    PERM_ALERTS_SETTINGS = 10423,
    // Captions of the settings' property sheets.
    IDS_VIEW_OPTIONS = 10424,
    IDS_HTML_OPTIONS = 10425,
    IDS_SQL_OPTIONS = 10426,
    IDS_ADD_USER = 10427,
    IDS_SNMP_COMMUNITIES = 10428,
    IDS_SNMPV3_OPTIONS = 10429,
    IDS_ALERTS_OPTIONS = 10430,
    IDS_SEVERITY_OPTIONS = 10431,
    IDS_EMAIL_OPTIONS = 10432,
    IDS_TRAPS_OPTIONS = 10433,
    IDS_SYSLOG_OPTIONS = 10434,
    IDS_RUN_OPTIONS = 10435,
    IDS_CONNECTION_OPTIONS = 10436,
    IDS_UNMANAGE_OPTIONS = 10437,
    IDS_EXCLUDE_OPTIONS = 10438,
    IDS_PERFORMANCE_OPTIONS = 10439,
    IDS_TYPES_OPTIONS = 10440,
    IDS_VLANS_OPTIONS = 10441,
    IDS_USERNAMES_OPTIONS = 10442,
    IDS_NETWORKS_OPTIONS = 10443,
    IDS_ROUTERS_OPTIONS = 10444,
    IDS_DHCP_OPTIONS = 10445,
    IDS_FILES_OPTIONS = 10446,
    // The Devices, Nodes and scan options pages: list columns, the VLAN
    // import title and the two router kinds.
    IDS_NETWORK_COLUMN = 10447,
    IDS_MASK_COLUMN = 10448,
    IDS_VLAN_ID_COLUMN = 10449,
    IDS_VLAN_NAME_COLUMN = 10450,
    IDS_VLAN_IMPORT_TITLE = 10451,
    IDS_ROUTER_COLUMN = 10452,
    IDS_ROUTER_TYPE_COLUMN = 10453,
    IDS_ROUTER_SEED_ROOT = 10454,
    IDS_ROUTER_STAND_ALONE = 10455,
    // The syslog page's lists: facilities Local0 to Local7, then severities
    // Emergency to Debug (each list goes on from its first id).
    IDS_SYSLOG_FACILITY_FIRST = 10478,
    IDS_SYSLOG_SEVERITY_FIRST = 10486,
    // The Snmp area's lists: communities and their filters (the networks
    // take the columns above).
    IDS_COMMUNITY_COLUMN = 10456,
    IDS_RIGHTS_COLUMN = 10457,
    IDS_COMMUNITY_FILTERS = 10458,
    IDS_COMMUNITY_FILTERS_ENABLED = 10459,
    IDS_FILTER_ADDRESS_COLUMN = 10460,
    IDS_FILTER_MASK_COLUMN = 10461,
    // The alert destination pages: the columns of the four lists (each
    // destination, then its filters), "Enabled", the filter dialog's
    // columns; the filter types go on from IDS_FILTER_TYPE_FIRST.
    IDS_RECIPIENTS_COLUMN = 10462,
    IDS_RECIPIENTS_FILTERS = 10463,
    IDS_MANAGERS_COLUMN = 10464,
    IDS_MANAGERS_FILTERS = 10465,
    IDS_LISTENERS_COLUMN = 10466,
    IDS_LISTENERS_FILTERS = 10467,
    IDS_COMMANDS_COLUMN = 10468,
    IDS_COMMANDS_FILTERS = 10469,
    IDS_FILTERS_ENABLED = 10470,
    IDS_FILTER_TYPE_FIRST = 10471,
    IDS_FILTER_TYPE_COLUMN = 10476,
    IDS_FILTER_VALUE_COLUMN = 10477,
    // Messages.
    IDS_CONNECT_FAILED = 20000,
    IDS_START_FAILED = 20001,
    IDS_STOP_FAILED = 20002,
    IDS_STOP_CONFIRM = 20003,
    IDS_SCAN_DEVICE_FAILED = 20008,
    IDS_SCAN_NOW_CONFIRM = 20009,
    IDS_SCAN_NOW_FAILED = 20010,
    IDS_NO_DEVICES_FOUND = 20011,
    IDS_NO_MORE_DEVICES_FOUND = 20012,
    IDS_REMOVE_DEVICES_CONFIRM = 20013,
    IDS_NO_NODES_FOUND = 20014,
    IDS_NO_MORE_NODES_FOUND = 20015,
    IDS_REMOVE_NODES_CONFIRM = 20016,
    IDS_REMOVE_REPORTS_CONFIRM = 20017,
    IDS_NEVER_UP = 20018,
    IDS_ARCHIVE_ALERTS_CONFIRM = 20019,
    IDS_CLEAR_STATE_ALERTS_CONFIRM = 20020,
    IDS_CLEAR_THRESHOLD_ALERTS_CONFIRM = 20021,
    IDS_ALERTS_ARCHIVE_INVALID = 20023,
    IDS_REMOVE_ALERTS_CONFIRM = 20024,
    IDS_NO_ITEMS_FOUND = 20025,
    IDS_NO_ITEMS_LOCATED = 20026,
    IDS_ITEM_EXISTS = 20027,
    IDS_DATABASE_OPEN_FAILED = 20028,
    IDS_DATABASE_VERIFY_FAILED = 20029,
    IDS_COMMUNITY_EXISTS = 20030,
    IDS_NETWORK_EXISTS = 20031,
    IDS_NETWORK_MASK_TOO_BIG = 20032,
    IDS_NO_SERVER = 20033,
    IDS_CONNECTION_INVALID = 20034,
    IDS_USER_EMPTY = 20035,
    IDS_USER_EXISTS = 20036,
    IDS_USER_INVALID = 20037,
    IDS_ACCESS_SETTINGS_NEEDED = 20038,
    IDS_COMPUTER_INVALID = 20039,
    IDS_ACCOUNT_INVALID = 20040,
    IDS_COMMAND_INVALID = 20042,
    IDS_SETTINGS_SAVED = 20043,
    IDS_SETTINGS_SAVE_FAILED = 20044,
    IDS_NO_RECIPIENTS = 20045,
    IDS_NO_MANAGERS = 20046,
    IDS_NO_LISTENERS = 20047,
    IDS_TEST_SENT = 20048,
    IDS_TEST_FAILED = 20049,
    IDS_APPLY_FIRST = 20050,
    // The scan-device dialog: the outcomes by the step reached (0 to 5),
    // then its other texts.
    IDS_SCAN_NO_SNMP = 20051,
    IDS_SCAN_NO_BRIDGE_MIB = 20052,
    IDS_SCAN_EXCLUDED = 20053,
    IDS_SCAN_NOT_DISCOVERED = 20054,
    IDS_SCAN_NOT_IN_DATABASE = 20055,
    IDS_SCAN_ACTIVE = 20056,
    IDS_SCAN_WAIT = 20057,
    IDS_SCAN_STOPPED = 20058,
    IDS_SCAN_BAD_ADDRESS = 20059,
    IDS_REMOTE_SERVICE = 20100,                  // the service of a server on another computer
    IDS_REPLACE_REPORT_CONFIRM = 20101,          // saving a report under another report's name
    IDS_FILE_OPEN_FAILED = 20130,                // a file chosen for import cannot be read
    IDS_SETTINGS_CHANGED_MEANWHILE = 20131,      // a setting the user changed was changed by another viewer meanwhile
    IDS_SETTINGS_CHANGED_MEANWHILE_SAVE = 20132, // the same, told by the settings window, whose button is "Save"
    // Why a settings change was not saved; %1 stands for a path, %2 for the
    // system's error text.
    IDS_SETTINGS_SAVE_CHANGE_RUNNING = 20133,   // another change of this viewer has not ended
    IDS_SETTINGS_SAVE_SERVICE_STOPPED = 20134,  // the service does not run
    IDS_SETTINGS_SAVE_SERVICE_STARTING = 20135, // the service has not finished its start
    IDS_SETTINGS_SAVE_SERVICE_DENIED = 20136,   // the service takes no requests from this user
    IDS_SETTINGS_SAVE_SERVICE_REFUSED = 20137,  // the service did not take the change
    IDS_SETTINGS_SAVE_SERVICE_SILENT = 20138,   // the service did not answer in time
    IDS_SETTINGS_SAVE_UNREACHABLE = 20139,      // the control socket %1 cannot be used: %2
    IDS_SETTINGS_SAVE_NO_HANDOFF = 20140,       // the hand-off folder %1 does not exist
    IDS_SETTINGS_SAVE_READ_FAILED = 20141,      // the settings file %1 cannot be read: %2
    IDS_SETTINGS_SAVE_WRITE_FAILED = 20142,     // %1 cannot be written: %2
    IDS_SETTINGS_SAVE_DAMAGED = 20143,          // the settings file %1 holds no settings
    IDS_SETTINGS_SAVE_LOCK_HELD = 20144,        // another viewer's change holds the settings
    IDS_SETTINGS_SAVE_REMOTE = 20145,           // a server on another computer
    IDS_SETTINGS_SAVE_NO_ACCESS = 20146,        // permission denied on %1: %2
    IDS_SETTINGS_SHOWN_UNREAD = 20147,          // the area showed settings that were not read
    // The destination pages' own refusals.
    IDS_NO_COMMANDS = 20110,
    IDS_ENTRY_SEPARATORS = 20111, // a ";" or "|" that would split a stored entry
    IDS_BAD_RECIPIENT = 20112,
    // Refusals of a text typed for any list entry.
    IDS_ENTRY_CONTROL = 20113,  // a line break or another control character
    IDS_ENTRY_TOO_LONG = 20114, // longer than the entry may be
};

// The text of a string id; empty for an id the table does not hold.
std::string LoadString(unsigned nId);

// One item of a menu, in menu order. A popup is an item with command 0 and
// the popup's name; its items follow one level deeper. A separator has
// command 0 and no text.
struct MenuItem {
    unsigned nCommand;
    const char* pszText;
    int nDepth;
};

// The items of a menu; empty for a menu the table does not hold.
std::span<const MenuItem> LoadMenu(unsigned nMenu);

// The text of a command's item in a menu; empty when the menu has no such
// item.
std::string MenuText(unsigned nMenu, unsigned nCommand);
