/*
 * Puts the remote check, the waiting and the cancelling on top of a backend chosen once at
 * construction. Start and stop send their request to the backend and then poll it in WaitFor until
 * the wanted state shows, the polls run out or Cancel is called from another thread. Control codes
 * bypass the backend and go over the control socket. A scan request chains these steps, and the
 * shown data is emptied only after the service has accepted the code.
 */
#include "viewer/core/service/ServiceControl.h"

#include "platform/ControlProtocol.h"
#include "platform/Systemd.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/service/DirectServiceBackend.h"
#include "viewer/core/service/SystemdServiceBackend.h"

#include <utility>

namespace {

std::unique_ptr<IServiceBackend> MakeBackend(const ServiceControlTarget& target)
{
    using Backend = ServiceControlTarget::Backend;
    const bool bSystemd =
        target.backend == Backend::Systemd || (target.backend == Backend::Automatic && zsysd::IsSystemdRunning());
    if (bSystemd)
        return std::make_unique<CSystemdServiceBackend>(target.strSystemctl);
    return std::make_unique<CDirectServiceBackend>(target.strProgram, target.strControlSocket);
}

} // namespace

// m_target is declared before m_pBackend, so it is already filled when MakeBackend reads it.
CServiceControl::CServiceControl(ServiceControlTarget target)
    : m_target(std::move(target)),
      m_pBackend(MakeBackend(m_target))
{
}

CServiceControl::CServiceControl(ServiceControlTarget target, std::unique_ptr<IServiceBackend> pBackend)
    : m_target(std::move(target)),
      m_pBackend(std::move(pBackend))
{
}

int CServiceControl::IsServerRunning()
{
    return IsRemote() ? -1 : m_pBackend->State();
}

bool CServiceControl::WaitFor(const std::function<bool()>& fnDone)
{
    for (int i = 0; i < m_target.wait.nPolls; ++i) {
        if (fnDone())
            return true;
        std::unique_lock lock(m_csWait);
        // The state question above runs without the lock, so a slow one does not hold Cancel up.
        // The predicate is true only after a cancel; a plain timeout goes on to the next poll.
        if (m_cvWait.wait_for(lock, m_target.wait.step, [this] { return m_bCancelled.load(); }))
            return false;
    }
    return false;
}

bool CServiceControl::StartServer()
{
    if (IsRemote() || m_bCancelled)
        return false;
    m_pBackend->RequestStart();
    return WaitFor([this] { return m_pBackend->State() == 1; });
}

bool CServiceControl::StopServer()
{
    if (IsRemote() || m_bCancelled)
        return false;
    m_pBackend->RequestStop();
    return WaitFor([this] { return m_pBackend->IsStopped(); });
}

bool CServiceControl::SendCode(uint32_t nCode)
{
    if (IsRemote())
        return false;
    return CDirectServiceBackend::Send(nCode, m_target.strControlSocket) == zctl::kAccepted;
}

bool CServiceControl::RunScanNow(const std::function<void()>& fnStarted, const std::function<void()>& fnAccepted)
{
    if (IsRemote())
        return false;
    // A state that cannot be read goes on: the code's answer decides.
    if (IsServerRunning() == 0 && !StartServer())
        return false;
    if (fnStarted)
        fnStarted();
    if (!SendCode(zctl::SVC_CONTROL_RESET_DATABASE))
        return false;
    if (fnAccepted)
        fnAccepted();
    return true;
}

bool CServiceControl::RunScanNow(CDataHub& hub, const std::function<void()>& fnStarted)
{
    return RunScanNow(fnStarted, [&hub] { hub.EmptyDatabase(); });
}

void CServiceControl::Cancel()
{
    {
        // Setting the flag under the mutex keeps it from falling between a waiter's check and its
        // sleep, where the notification would be lost.
        std::lock_guard lock(m_csWait);
        m_bCancelled = true;
    }
    m_cvWait.notify_all();
}
