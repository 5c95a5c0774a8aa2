#include "service/core/ServiceThread.h"

#include "service/core/RunState.h"

#include <thread>

CServiceThread::~CServiceThread()
{
    // A thread still running here would be undefined behaviour at exit: the
    // owner joins before destroying, so this only guards mistakes.
    if (m_thread.joinable())
        m_thread.detach();
}

void CServiceThread::Start()
{
    m_thread = std::thread([this] {
        Run();
        m_bEnded.store(true);
        CRunState::Notify();
    });
}

void CServiceThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CServiceThread::RunPasses(const std::function<void()>& fnPass)
{
    while (CRunState::IsRunning()) {
        fnPass();
        if (!CRunState::SleepWhileRunning(std::chrono::milliseconds(10000)))
            break;
    }
}

bool CServiceThread::WaitForQueryObject()
{
    while (m_ctx.m_pSnmp == nullptr) {
        if (m_ctx.Host().IsReady()) {
            m_ctx.m_pSnmp = m_ctx.Host().Snmp();
            return m_ctx.m_pSnmp != nullptr;
        }
        if (!CRunState::IsRunning())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}
