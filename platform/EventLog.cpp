/*
 * Formats log text in full, escapes and cuts it to one line, and sends it to syslog and, if
 * chosen, standard output. LogEvent, CLogBound::Log and CLogOnce::Log share that path through
 * FormatText and WriteLine; the two classes first ask their own Take whether the line is due.
 * g_csLog guards the sink state and keeps lines whole, while each limiter has its own mutex,
 * released before WriteLine runs, so the two locks are never nested.
 */
#include "platform/EventLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <syslog.h>

namespace {
std::mutex g_csLog;
bool g_bOpened = false;
int g_nStdout = -1; // -1: not decided yet

bool UseStdout()
{
    if (g_nStdout < 0)
        g_nStdout = std::getenv("INVOCATION_ID") ? 0 : 1;
    return g_nStdout == 1;
}

// The escape of one control character: \r, \n, \t or \xHH.
std::string_view Escape(unsigned char c, char (&buf)[5])
{
    switch (c) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    buf[0] = '\\';
    buf[1] = 'x';
    buf[2] = kHex[c >> 4];
    buf[3] = kHex[c & 15];
    buf[4] = '\0';
    return {buf, 4};
}
} // namespace

std::string EventLogLine(std::string_view text)
{
    std::string line;
    line.reserve(std::min(text.size(), kEventLogMaxLine));
    // Room is kept for the mark: 1023 - 6 = 1017 bytes. For 2000 plain letters the line reaches
    // 1024 bytes, falls back to nFits = 1017 and ends at 1023 with the mark. Text of exactly 1023
    // plain bytes stays uncut.
    const size_t nRoom = kEventLogMaxLine - kEventLogCutMark.size();
    size_t nFits = 0; // bytes of line that end on a whole character within nRoom
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        char buf[5];
        const std::string_view piece = (c < 0x20 || c == 0x7f) ? Escape(c, buf) : text.substr(i, 1);
        line += piece;
        // A UTF-8 continuation byte never starts a character: the line may be
        // cut before any other byte.
        const bool bNextStarts = i + 1 >= text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xc0) != 0x80;
        // Recorded only after a whole piece, so a cut does not split an escape either.
        if (line.size() <= nRoom && bNextStarts)
            nFits = line.size();
        if (line.size() > kEventLogMaxLine) {
            line.resize(nFits);
            line += kEventLogCutMark;
            return line;
        }
    }
    return line;
}

void SetEventLogStdout(bool bOn)
{
    std::lock_guard lock(g_csLog);
    g_nStdout = bOn ? 1 : 0;
}

namespace {

// The text of a format and its arguments, in full.
std::string FormatText(const char* pszFormat, va_list args)
{
    char szShort[1024];
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(szShort, sizeof szShort, pszFormat, args);
    std::string text;
    // n leaves out the closing NUL: a text of 1024 no longer fits and takes the second pass, with
    // one extra byte for the NUL that is trimmed afterwards. A negative n, a format error, gives
    // empty text.
    if (n >= static_cast<int>(sizeof szShort)) {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), pszFormat, again);
        text.resize(static_cast<size_t>(n));
    } else if (n > 0)
        text.assign(szShort, static_cast<size_t>(n));
    va_end(again);
    return text;
}

void WriteLine(const std::string& text)
{
    const std::string line = EventLogLine(text);
    std::lock_guard lock(g_csLog);
    if (!g_bOpened) {
        openlog("ZandrelSrv", LOG_PID, LOG_DAEMON);
        g_bOpened = true;
    }
    syslog(LOG_INFO, "%s", line.c_str());
    if (UseStdout()) {
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    }
}

} // namespace

void LogEvent(const char* pszFormat, ...)
{
    // Formatted in full first, so that a cut is known and marked.
    va_list args;
    va_start(args, pszFormat);
    const std::string text = FormatText(pszFormat, args);
    va_end(args);
    WriteLine(text);
}

CLogBound::CLogBound(std::chrono::milliseconds window, size_t nMaxKeys)
    : m_window(window),
      m_nMaxKeys(nMaxKeys)
{
}

void CLogBound::SetWindow(std::chrono::milliseconds window)
{
    std::lock_guard lock(m_cs);
    m_window = window;
}

bool CLogBound::Take(uint64_t nKey, unsigned long long& nUnlogged)
{
    std::lock_guard lock(m_cs);
    const auto now = std::chrono::steady_clock::now();
    auto it = m_entries.find(nKey);
    if (it == m_entries.end()) {
        // Keys whose window is over have nothing left to say.
        if (m_entries.size() >= m_nMaxKeys)
            std::erase_if(m_entries, [&](const auto& e) { return now - e.second.tLogged >= m_window; });
        // Backdated by one window so that the test below lets a new key's first line through.
        it = m_entries.emplace(nKey, Entry {now - m_window, 0}).first;
    }
    Entry& entry = it->second;
    // The window runs from the last line written, and counted lines do not extend it. With a 60 s
    // window and lines at 0, 10, 20 and 70 s, the first is written, two are counted, and the last
    // is written with nUnlogged = 2.
    if (now - entry.tLogged < m_window) {
        ++entry.nUnlogged;
        return false;
    }
    nUnlogged = entry.nUnlogged;
    entry.tLogged = now;
    entry.nUnlogged = 0;
    return true;
}

void CLogBound::Log(uint64_t nKey, const char* pszMore, const char* pszFormat, ...)
{
    unsigned long long nUnlogged = 0;
    if (!Take(nKey, nUnlogged))
        return;
    va_list args;
    va_start(args, pszFormat);
    std::string text = FormatText(pszFormat, args);
    va_end(args);
    if (nUnlogged > 0)
        text += ", and " + std::to_string(nUnlogged) + " " + pszMore + " since the last such line";
    WriteLine(text);
}

bool CLogOnce::Take(std::string_view strKey)
{
    std::lock_guard lock(m_cs);
    // Test and insert are one step under the lock, so of two threads with the same new key just
    // one gets true.
    return m_setLogged.emplace(strKey).second;
}

void CLogOnce::Log(std::string_view strKey, const char* pszFormat, ...)
{
    if (!Take(strKey))
        return;
    va_list args;
    va_start(args, pszFormat);
    const std::string text = FormatText(pszFormat, args);
    va_end(args);
    WriteLine(text);
}

void CLogOnce::Forget(std::string_view strKey)
{
    std::lock_guard lock(m_cs);
    if (const auto it = m_setLogged.find(strKey); it != m_setLogged.end())
        m_setLogged.erase(it);
}
