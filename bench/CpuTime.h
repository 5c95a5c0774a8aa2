// CPU time for the benches: on a busy machine the wall time also counts the
// waits for a core, so the benches report what the work itself spends.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

namespace zbench {

inline double CpuMs(clockid_t clock)
{
    timespec time {};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

// The whole process's, helper threads included.
inline double ProcessCpuMs()
{
    return CpuMs(CLOCK_PROCESS_CPUTIME_ID);
}
// The calling thread's.
inline double ThreadCpuMs()
{
    return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}

// The process's CPU time in the kernel so far, ms: mostly page faults,
// the clearing of memory new to the process.
inline double KernelCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) * 1e3 + static_cast<double>(usage.ru_stime.tv_usec) / 1e3;
}

// The process's resident memory now, MB (from /proc/self/statm, without
// giving freed memory back first): its growth over a step is the memory
// new to the process that the step touched.
inline double ResidentMB()
{
    std::ifstream statm("/proc/self/statm");
    unsigned long long nSize = 0, nResident = 0;
    statm >> nSize >> nResident;
    return static_cast<double>(nResident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What getrusage or wait4 counted: user and system time.
inline double CpuMs(const rusage& ru)
{
    return (static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3)
        + (static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3);
}

// Another process's, all its threads (user and system time from
// /proc/PID/stat); -1 once it is gone.
inline double ProcessCpuMs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string strStat;
    if (!std::getline(in, strStat) || strStat.rfind(')') == std::string::npos)
        return -1;
    // utime and stime: fields 14 and 15, after the command's closing bracket.
    std::istringstream fields(strStat.substr(strStat.rfind(')') + 2));
    std::string strField;
    unsigned long long nUser = 0, nSystem = 0;
    for (int n = 3; n <= 15 && fields >> strField; ++n) {
        if (n == 14)
            nUser = std::stoull(strField);
        if (n == 15)
            nSystem = std::stoull(strField);
    }
    return static_cast<double>(nUser + nSystem) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace zbench
