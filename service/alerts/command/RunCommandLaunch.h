#pragma once
// Starts the program of a run-command entry, as the entry's account or as
// the service's own, and never waits for it.
#include <string>
#include <vector>

#include "common/settings/SettingsEntries.h"

// The daemon configuration's switch that lets commands run as root (uid 0)
// when an entry names such an account; off by default.
inline constexpr const char* kRunAsRootSwitch = "ZANDREL_RUN_AS_ROOT";

// Starts arrArgs (RunCommandArguments) without a shell. An entry that names
// an account (a user or a password; the domain means nothing here) runs
// the program as that user when the password passes the PAM check; when the
// account cannot be used (no such user, no password, a wrong password, a
// root account the configuration does not allow, or the switch to it
// fails) nothing is started and one line is logged. Without an account the
// program runs as the service's user and primary group only, without its
// supplementary groups and capabilities; a service running as root starts
// it only when the configuration allows root (else it is not started). With
// pstrWhy, nothing is logged: it gets why the command was not started (an
// account that cannot be used, a root service without the switch, or a
// program that cannot be started) and stays as it was when it started.
void LaunchRunCommand(const std::vector<std::string>& arrArgs, const RunCommandEntry& entry,
                      std::string* pstrWhy = nullptr);
