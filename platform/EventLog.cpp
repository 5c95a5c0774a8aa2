#include "platform/EventLog.h"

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
} // namespace

void SetEventLogStdout(bool bOn)
{
    std::lock_guard lock(g_csLog);
    g_nStdout = bOn ? 1 : 0;
}

void LogEvent(const char* pszFormat, ...)
{
    char szText[1024];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(szText, sizeof szText, pszFormat, args);
    va_end(args);

    std::lock_guard lock(g_csLog);
    if (!g_bOpened) {
        openlog("ZandrelSrv", LOG_PID, LOG_DAEMON);
        g_bOpened = true;
    }
    syslog(LOG_INFO, "%s", szText);
    if (UseStdout()) {
        std::fprintf(stdout, "%s\n", szText);
        std::fflush(stdout);
    }
}
