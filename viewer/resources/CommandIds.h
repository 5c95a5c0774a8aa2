#pragma once
// Command ids of the viewer. Menus, toolbars, tabs, favourites, the tray and
// pages all send one of these to the command router.

enum CommandId : unsigned {
    ID_MONITOR = 32771,
    ID_REPORTS = 32772,
    ID_ALERTS = 32773,
    ID_SETTINGS = 32774,
    ID_SUMMARY = 32775,
    ID_DEVICES_MONITOR = 32776,
    ID_NODES_MONITOR = 32777,
    ID_RUN_SCAN_NOW = 32778,
    ID_CONNECT_SERVER = 32787,
    ID_SET_DEFAULT_SERVER = 32788,
    ID_DELETE_SERVER = 32789,
    ID_RENAME_SERVER = 32790,
    ID_TRAY_OPEN = 32791,
    ID_TRAY_SHUTDOWN = 32792,
    ID_BACK_MONITOR_SUMMARY = 32794, // texts of the back button (menu 174)
    ID_BACK_REPORTS_SUMMARY = 32795,
    ID_BACK_ALERTS_SUMMARY = 32796,
    ID_TITLE_MONITOR = 32797,        // header titles (menu 175)
    ID_TITLE_REPORTS = 32798,
    ID_TITLE_ALERTS = 32799,
    ID_TITLE_SUMMARY = 32800,
    ID_TITLE_SETTINGS = 32801,
    ID_VIEWER_HELP = 32819,
    ID_BUILTIN_REPORTS = 32828,
    ID_USER_DEFINE_REPORTS = 32829,
    ID_ADD_REPORT = 32830,
    ID_STATE_ALERTS = 32831,
    ID_THRESHOLD_ALERTS = 32832,
    ID_VIEWS = 32833,
    ID_TITLE_VIEWS = 32834,
    ID_BACK_VIEWS_SUMMARY = 32842,
    ID_START_SERVER = 32846,
    ID_STOP_SERVER = 32847,
    ID_NETWORK_VIEW = 32848,
    ID_PERFORMANCE_VIEW = 32849,
    ID_SERVICE_ICON = 32856,         // labels of the rebar's state icons (menu 136)
    ID_DEVICES_ICON = 32857,
    ID_UPDATE_NOW = 32858,
    ID_SCAN_DEVICE = 32859,
    ID_MENU_FILE = 57346,            // the menu band's buttons (menu 173)
    ID_MENU_OPTIONS = 57347,
    ID_MENU_TOOLS = 57348,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_PRINT_SETUP = 57606,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_MENU_HELP = 57670,
};

// Menus of the string table.
enum MenuId : unsigned {
    IDR_MAINFRAME = 128,   // the frame's menu
    IDR_MAIN_TOOLBAR = 136,
    IDR_FAVORITES = 140,
    IDR_TRAY_MENU = 169,
    IDR_MAIN_MENU = 173,
    IDR_BACK_MENU = 174,
    IDR_MAIN_TITLEBAR = 175,
};
