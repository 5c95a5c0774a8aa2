/*
 * Runs passes that collect the devices under the lock, then work through the copies one by one
 * with a fresh CScanAliasSwitch for each. Run skips the pass while the context has no query
 * object.
 */
#include "service/scan/ScanAliasThread.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "common/DbItem.h"
#include "common/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/scan/ManagedSwitches.h"
#include "service/scan/ScanAliasSwitch.h"

void CScanAliasThread::Run()
{
    RunPasses([this] {
        if (m_ctx.m_pSnmp)
            RunPass();
    });
}

void CScanAliasThread::RunPass()
{
    // The shared pointer keeps one settings snapshot alive for the whole pass, even if the
    // settings are replaced meanwhile.
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    if (!pDoc->m_bScanPorts)
        return;

    const std::vector<SwitchScanTarget> arrTargets = CollectManagedSwitches(m_ctx.Host(), *pDoc, *m_ctx.Devices());
    // One device after another: the next starts when the last has ended.
    for (const SwitchScanTarget& target : arrTargets) {
        // Checked before each device, so a stop waits for the current device at most and not for
        // the whole list.
        if (!CRunState::IsRunning())
            return;
        CScanAliasSwitch worker;
        worker.m_strSysObjectId = target.strSysObjectId;
        worker.m_strAddress = target.strAddress;
        worker.m_strDevice = target.strDevice;
        worker.m_strCommunity = target.strCommunity;
        worker.m_ctx = m_ctx;
        worker.Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
