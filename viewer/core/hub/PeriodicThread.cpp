/*
 * Runs a callback periodically on one thread, with a mutex guarding the cycle count and one
 * condition variable serving both stop requests and finished cycles.
 */
#include "viewer/core/hub/PeriodicThread.h"

CPeriodicThread::~CPeriodicThread()
{
    Stop();
}

void CPeriodicThread::Start(std::chrono::milliseconds period, std::function<void()> fnCycle)
{
    if (m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_cs);
        m_bStop = false;
        m_nCycles = 0;
    }
    m_thread = std::thread([this, period, fnCycle = std::move(fnCycle)] { Run(period, fnCycle); });
}

void CPeriodicThread::Stop()
{
    {
        std::lock_guard lock(m_cs);
        // Set under the lock, so the notification cannot fall between the loop's check of the flag
        // and its wait.
        m_bStop = true;
    }
    m_cv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CPeriodicThread::Run(std::chrono::milliseconds period, const std::function<void()>& fnCycle)
{
    std::unique_lock lock(m_cs);
    while (!m_cv.wait_for(lock, period, [this] { return m_bStop.load(); })) {
        // The cycle runs unlocked, so Stop() can set the flag meanwhile.
        lock.unlock();
        fnCycle();
        lock.lock();
        ++m_nCycles;
        m_cv.notify_all();
    }
}

bool CPeriodicThread::WaitForCycles(uint64_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_cs);
    return m_cv.wait_for(lock, timeout, [&] { return m_nCycles >= n; });
}
