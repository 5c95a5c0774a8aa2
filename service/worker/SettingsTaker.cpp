/*
 * Runs the takes on one lazily made thread. Request files each answer under m_cs, and Run takes
 * once for the whole batch, then calls its answers with the one status.
 */
#include "service/worker/SettingsTaker.h"

#include <utility>

CSettingsTaker::CSettingsTaker(std::function<uint32_t()> fnTake)
    : m_fnTake(std::move(fnTake))
{
}

CSettingsTaker::~CSettingsTaker()
{
    Stop();
}

void CSettingsTaker::Request(bool bNewHandoff, Answer fnAnswer)
{
    std::lock_guard lock(m_cs);
    if (m_bStop)
        return;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
    if (!m_bTaking) {
        // Set here, not in Run, so that a code arriving before the thread wakes finds this take
        // and starts no second one.
        m_bTaking = true;
        m_arrTaking.push_back(std::move(fnAnswer));
        m_cvWork.notify_one();
    } else if (!bNewHandoff) {
        m_arrTaking.push_back(std::move(fnAnswer));
    } else {
        m_arrNext.push_back(std::move(fnAnswer));
    }
}

void CSettingsTaker::Stop()
{
    {
        std::lock_guard lock(m_cs);
        m_bStop = true;
        m_cvWork.notify_one();
    }
    // Joined without m_cs, which Run needs to finish; m_bStop already keeps Request from making a
    // thread.
    if (m_thread.joinable())
        m_thread.join();
}

size_t CSettingsTaker::Takes() const
{
    std::lock_guard lock(m_cs);
    return m_nTakes;
}

void CSettingsTaker::Run()
{
    std::unique_lock lock(m_cs);
    for (;;) {
        m_cvWork.wait(lock, [this] { return m_bStop || m_bTaking; });
        if (m_bStop)
            return;
        ++m_nTakes;
        lock.unlock();
        const uint32_t nStatus = m_fnTake();
        lock.lock();
        // The codes that waited for the next take now wait for this new one.
        std::vector<Answer> arrAnswers = std::exchange(m_arrTaking, std::exchange(m_arrNext, {}));
        m_bTaking = !m_arrTaking.empty();
        // Answers run unlocked, so a slow one does not hold up Request.
        lock.unlock();
        for (const Answer& fnAnswer : arrAnswers)
            fnAnswer(nStatus);
        lock.lock();
    }
}
