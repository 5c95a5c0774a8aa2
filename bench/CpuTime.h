// CPU time for the benches: on a busy machine the wall time also counts the
// waits for a core, so the benches report what the work itself spends.
#pragma once

#include <time.h>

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

} // namespace zbench
