#include "service/ZandrelFrm.h"

#include "platform/EventLog.h"
#include "platform/Paths.h"
#include "service/RunState.h"
#include "service/ServiceThreads.h"

CZandrelFrm::CZandrelFrm() = default;

CZandrelFrm::~CZandrelFrm()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CZandrelFrm::Start()
{
    m_thread = std::thread([this] {
        Run();
        m_bEnded.store(true);
        CRunState::Notify();
    });
}

bool CZandrelFrm::WaitEnded(std::chrono::milliseconds bound)
{
    bool bEnded = CRunState::WaitFor(std::chrono::steady_clock::now() + bound, [this] { return m_bEnded.load(); });
    if (bEnded && m_thread.joinable())
        m_thread.join();
    return bEnded;
}

std::shared_ptr<const CZandrelDoc> CZandrelFrm::GetDoc() const
{
    std::lock_guard lock(m_csDoc);
    return m_pDoc;
}

void CZandrelFrm::SetDoc(std::shared_ptr<const CZandrelDoc> pDoc)
{
    std::lock_guard lock(m_csDoc);
    m_pDoc = std::move(pDoc);
}

void CZandrelFrm::StartUp()
{
    m_strVersion = "3.6";
    m_strProgramFolder = zpath::StateDir();
    m_strDataFolder = zpath::HandoffDir();
}

void CZandrelFrm::Run()
{
    StartUp();
    StartThreads();
    m_bReady.store(true, std::memory_order_release);

    while (CRunState::SleepWhileRunning(kSaveInterval))
        SaveDataFiles();

    StopThreads();
    SaveDataFiles();
}

void CZandrelFrm::StartThreads()
{
    m_threads = CreateServiceThreads(*this);
    for (auto& pThread : m_threads) {
        pThread->m_pFrm = this;
        pThread->Start();
    }
}

void CZandrelFrm::StopThreads()
{
    const auto deadline = std::chrono::steady_clock::now() + kStopBound;
    auto allEnded = [this] {
        for (auto& p : m_threads)
            if (!p->HasEnded())
                return false;
        return true;
    };
    CRunState::WaitFor(deadline, allEnded);
    bool bAll = true;
    for (auto& p : m_threads) {
        if (p->HasEnded())
            p->Join();
        else
            bAll = false;
    }
    m_bAllThreadsEnded.store(bAll);
    if (!bAll)
        LogEvent("Some threads did not end within %lld ms", static_cast<long long>(kStopBound.count()));
}

void CZandrelFrm::SaveDataFiles()
{
}
