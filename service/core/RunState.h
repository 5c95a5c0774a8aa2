#pragma once
// The process-wide run flag of the service. Every thread loops while it is
// set and sleeps through SleepWhileRunning, which a stop cuts short. At stop
// the flag is cleared, sleepers wake, and the worker joins the threads.
#include <atomic>
#include <chrono>
#include <functional>

class CRunState {
public:
    static bool IsRunning() { return s_bRunning.load(std::memory_order_acquire); }
    // Sleeps up to ms; returns false (at once, or when woken) once stopping.
    static bool SleepWhileRunning(std::chrono::milliseconds ms);
    // Sets the flag again (start of a service run, tests).
    static void Reset();
    // Clears the flag and wakes every sleeper.
    static void Stop();

    // Wakes WaitFor callers; threads call it when they end.
    static void Notify();
    // Waits until pred() holds or the deadline passes; true when pred() held.
    static bool WaitFor(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& pred);

private:
    static std::atomic<bool> s_bRunning;
};
