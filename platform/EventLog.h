#pragma once
// The service's event log: syslog (LOG_DAEMON, ident "ZandrelSrv",
// informational), and standard output when not started by systemd.
// Outside text is only ever an argument: LogEvent("%s", text).
//
// Every entry is one line: control characters (a device's or a client's
// text may hold line breaks) are written as escapes, and an entry longer
// than kEventLogMaxLine bytes is cut and ends with kEventLogCutMark.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

inline constexpr size_t kEventLogMaxLine = 1023;
inline constexpr std::string_view kEventLogCutMark = " [cut]";

void LogEvent(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// The line that LogEvent writes for the formatted text.
std::string EventLogLine(std::string_view text);

// Chooses the sinks. Called once at start; by default both sinks are on and
// standard output is dropped when systemd started us (INVOCATION_ID is set).
void SetEventLogStdout(bool bOn);

// Bounds one kind of line per key (a user, say), so that whoever repeats a
// fault cannot flood the log: the first line of a window is written, the
// next ones within it only counted, and the next line written says how many
// were left out. At most about nMaxKeys keys are remembered.
class CLogBound {
public:
    explicit CLogBound(std::chrono::milliseconds window, size_t nMaxKeys = 1024);

    // Whether the line for nKey is to be written now; then nUnlogged is how
    // many of its lines were left out since its last one.
    bool Take(uint64_t nKey, unsigned long long& nUnlogged);
    // Writes the line for nKey (formatted as LogEvent does) when Take says
    // so; a line written after some were left out ends with ", and N " and
    // pszMore ("more times", say) and " since the last such line".
    void Log(uint64_t nKey, const char* pszMore, const char* pszFormat, ...) __attribute__((format(printf, 4, 5)));
    void SetWindow(std::chrono::milliseconds window);

private:
    struct Entry {
        std::chrono::steady_clock::time_point tLogged;
        unsigned long long nUnlogged;
    };
    std::mutex m_cs;
    std::chrono::milliseconds m_window;
    size_t m_nMaxKeys;
    std::unordered_map<uint64_t, Entry> m_entries;
};

// Logs one kind of line once per key (an agent and table, a page, a file)
// for as long as the object lives, or until the key's trouble is over and
// it is forgotten: a fault that repeats at every pass is told once.
class CLogOnce {
public:
    // Whether nothing was logged for the key yet; from now on it was.
    bool Take(std::string_view strKey);
    // Writes the line (formatted as LogEvent does) the first time for the key.
    void Log(std::string_view strKey, const char* pszFormat, ...) __attribute__((format(printf, 3, 4)));
    // The key's trouble is over: its next line is written again.
    void Forget(std::string_view strKey);

private:
    std::mutex m_cs;
    std::set<std::string, std::less<>> m_setLogged;
};
