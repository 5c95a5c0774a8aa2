#pragma once
// Base of every long-running thread of the service. A thread is created,
// given its context, then started; it loops while the service runs and
// sleeps between passes through SleepWhileRunning, which a stop cuts short.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "service/core/ScanHost.h"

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

    // The host and the query object; set before Start().
    CScanContext m_ctx;

protected:
    virtual void Run() = 0;
    // The manager loop: one pass, then a pause of ten seconds, while the
    // service runs; a stop ends the pause at once.
    static void RunPasses(const std::function<void()>& fnPass);
    // Waits until the context holds the host's query object: a request
    // handed over at start-up runs once the worker has made it and loaded the
    // database. False when the service stops first.
    bool WaitForQueryObject();

private:
    std::thread m_thread;
    std::atomic<bool> m_bEnded {false};
};
