#pragma once
// A thread that runs one cycle every period until stopped. It waits on a
// condition variable, so Stop() wakes it at once; a cycle in progress looks
// at Stopping() between its steps. Stop() joins it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class CPeriodicThread {
public:
    CPeriodicThread() = default;
    CPeriodicThread(const CPeriodicThread&) = delete;
    CPeriodicThread& operator=(const CPeriodicThread&) = delete;
    ~CPeriodicThread(); // stops

    // Starts the thread: fnCycle runs after each period. A second start
    // while it runs does nothing.
    void Start(std::chrono::milliseconds period, std::function<void()> fnCycle);
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }
    bool Stopping() const { return m_bStop.load(); }

    // Waits until n cycles have finished since the start (true) or the
    // time-out passed (false).
    bool WaitForCycles(uint64_t n, std::chrono::milliseconds timeout) const;

private:
    void Run(std::chrono::milliseconds period, const std::function<void()>& fnCycle);

    mutable std::mutex m_cs;
    mutable std::condition_variable m_cv;
    std::atomic<bool> m_bStop {false};
    uint64_t m_nCycles = 0;
    std::thread m_thread;
};
