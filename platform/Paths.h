#pragma once
// Where the service and the viewer keep their files on Linux. Each folder can
// be moved by an environment variable (tests, several instances).
#include <string>

namespace zpath {

// The service's own folder: "Zandrel.ini", the data files, "snmpv3_boot_counter".
// ZANDREL_STATE_DIR, default /var/lib/zandrel.
std::string StateDir();
// The common folder where the viewer hands settings over.
// ZANDREL_HANDOFF_DIR, default /var/lib/zandrel/handoff.
std::string HandoffDir();
// Runtime folder holding the control socket. ZANDREL_RUNTIME_DIR, default /run/zandrel.
std::string RuntimeDir();
// The control socket: RuntimeDir() + "/control".
std::string ControlSocketPath();
// Folder for the systemd unit. ZANDREL_UNIT_DIR, default /etc/systemd/system.
std::string UnitDir();
// The group whose members may control the service and hand settings over.
inline constexpr const char* kAdminGroup = "zandrel-admin";
// The service's system user; its group is kAdminGroup.
inline constexpr const char* kServiceUser = "zandrel";

// The file the systemd unit takes the daemon's environment from.
inline constexpr const char* kDaemonDefaultsFile = "/etc/default/zandrelsrv";
// Sets ZANDREL_STATE_DIR, ZANDREL_HANDOFF_DIR and ZANDREL_RUNTIME_DIR from
// the daemon's defaults file (lines NAME=value, "#" and ";" comments, a
// value optionally in quotes; the last line for a name counts, as in the
// unit's environment) where the environment has none, so that the viewer
// finds the folders the daemon uses. A missing file changes nothing.
void AdoptDaemonFolders(const std::string& strDefaultsFile = kDaemonDefaultsFile);

// Joins a folder and a file name with one "/".
std::string Join(const std::string& dir, const std::string& name);

} // namespace zpath
