#pragma once
// The service's event log: syslog (LOG_DAEMON, ident "ZandrelSrv",
// informational), and standard output when not started by systemd.
// Outside text is only ever an argument: LogEvent("%s", text).
//
// Every entry is one line: control characters (a device's or a client's
// text may hold line breaks) are written as escapes, and an entry longer
// than kEventLogMaxLine bytes is cut and ends with kEventLogCutMark.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kEventLogMaxLine = 1023;
inline constexpr std::string_view kEventLogCutMark = " [cut]";

void LogEvent(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// The line that LogEvent writes for the formatted text.
std::string EventLogLine(std::string_view text);

// Chooses the sinks. Called once at start; by default both sinks are on and
// standard output is dropped when systemd started us (INVOCATION_ID is set).
void SetEventLogStdout(bool bOn);
