#pragma once
// What "-Service" sets up on the machine besides the unit: the service's
// account, its folders, and the end of an instance that is running.
#include <string>

namespace zsetup {

// Creates the group zpath::kAdminGroup and the system user zpath::kServiceUser
// (primary group that group, home the state folder, no login shell) when
// they are missing. Returns 0 or an errno value (EIO when a tool failed).
int MakeServiceAccount();

// Creates the state folder (0750, the service user and the admin group) and
// the hand-off folder (2770, root and the admin group) when missing, and
// sets owner and mode on both when they exist; files of the state folder
// that an earlier run as root left get the service user and group too.
// Owners are set only where the account exists and the process may set
// them. Returns 0 or an errno value.
int MakeServiceFolders();

// The polkit rule that lets members of zpath::kAdminGroup start, stop and
// restart the unit (and nothing else) without an administrator's password.
inline constexpr const char* kPolkitRuleName = "50-zandrelsrv.rules";
std::string PolkitRuleText();
// The folder of the rule: /etc/polkit-1/rules.d, or the unit folder when
// ZANDREL_UNIT_DIR moves the unit (a test or a staging tree).
std::string PolkitRuleDir();
// Writes the rule (0644); 0 or an errno value. Without polkit on the machine
// (no /etc/polkit-1) nothing is written and the result is 0.
int InstallPolkitRule();
// Removes the rule; a missing rule is success.
int RemovePolkitRule();

// Stops a running instance: through systemd where it runs the service, and
// by control code 1 to a service listening on the control socket; waits up
// to the bound for it to go. Returns 0, or ETIMEDOUT when it is still there.
int StopRunningInstance(int nBoundSeconds = 30);

} // namespace zsetup
