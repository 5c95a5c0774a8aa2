#pragma once
// The service manager on Linux: the unit file of the service, and the
// readiness notice for a Type=notify unit.
#include <string>

namespace zsysd {

inline constexpr const char* kUnitName = "zandrelsrv.service";

// The text of the unit for the program at programPath.
std::string UnitText(const std::string& programPath);

// Writes the unit into UnitDir() and, when systemd runs this machine,
// reloads it and enables the service. Returns 0 or an errno / exit status.
int InstallUnit(const std::string& programPath);
// Stops and disables the service (when systemd runs this machine) and
// removes the unit file. A missing unit is success.
int RemoveUnit();

// True when PID 1 is systemd.
bool IsSystemdRunning();

// Sends READY=1 to $NOTIFY_SOCKET when it is set.
void NotifyReady();

// Runs a program with arguments, without a shell; returns its exit status,
// or -1 when it could not be started.
int RunProgram(const std::string& program, const std::initializer_list<std::string>& args);

} // namespace zsysd
