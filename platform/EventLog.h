#pragma once
// The service's event log: syslog (LOG_DAEMON, ident "ZandrelSrv",
// informational), and standard output when not started by systemd.
// Outside text is only ever an argument: LogEvent("%s", text).

void LogEvent(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// Chooses the sinks. Called once at start; by default both sinks are on and
// standard output is dropped when systemd started us (INVOCATION_ID is set).
void SetEventLogStdout(bool bOn);
