#pragma once
// Base of every long-running thread of the service. A thread is created,
// given its members, then started; it loops while the service runs and
// sleeps between passes through SleepWhileRunning, which a stop cuts short.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class CZandrelFrm;

class CServiceThread {
public:
    CServiceThread() = default;
    virtual ~CServiceThread();
    CServiceThread(const CServiceThread&) = delete;
    CServiceThread& operator=(const CServiceThread&) = delete;

    // Starts the thread; Run() is called on it.
    void Start();
    // True once Run() has returned.
    bool HasEnded() const { return m_bEnded.load(); }
    // Joins the thread; call only when HasEnded() or when it must end soon.
    void Join();

    CZandrelFrm* m_pFrm = nullptr;

protected:
    virtual void Run() = 0;
    // The manager loop: one pass, then a pause of ten seconds, while the
    // service runs; a stop ends the pause at once.
    static void RunPasses(const std::function<void()>& fnPass);

private:
    std::thread m_thread;
    std::atomic<bool> m_bEnded {false};
};
