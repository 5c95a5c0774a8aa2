/*
 * Runs passes that read the VLANs of the collected devices one by one, with a fresh
 * CScanVlansSwitch for each, and reports the state of the group to the host's status board. A pass
 * reports its start before the devices are collected and its end after the last one.
 */
#include "service/scan/ScanVlansThread.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "common/DbItem.h"
#include "common/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/scan/ManagedSwitches.h"
#include "service/scan/ScanVlansSwitch.h"

void CScanVlansThread::Run()
{
    RunPasses([this] {
        if (m_ctx.m_pSnmp)
            RunPass();
    });
}

void CScanVlansThread::RunPass()
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    CScanStatusBoard& status = m_ctx.Host().ScanStatus();
    // A disabled scanner reports itself stopped on each pass, so switching it off shows on the
    // board without a restart.
    if (!pDoc->m_bScanVlans) {
        status.Stopped(ScanGroup::Vlans, m_ctx.Host().Now());
        return;
    }
    // Kept for the whole pass, because PassEnded takes the start time as well as the end.
    const int64_t nPassStart = m_ctx.Host().Now();
    status.PassStarted(ScanGroup::Vlans, nPassStart);

    const std::vector<SwitchScanTarget> arrTargets = CollectManagedSwitches(m_ctx.Host(), *pDoc, *m_ctx.Devices());
    // One device after another: the next starts when the last has ended.
    for (const SwitchScanTarget& target : arrTargets) {
        // A stop leaves here without PassEnded, so a pass that was cut short is not reported as
        // completed.
        if (!CRunState::IsRunning())
            return;
        CScanVlansSwitch worker;
        worker.m_strSysObjectId = target.strSysObjectId;
        worker.m_strAddress = target.strAddress;
        worker.m_strDevice = target.strDevice;
        worker.m_strCommunity = target.strCommunity;
        worker.m_ctx = m_ctx;
        worker.Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    status.PassEnded(ScanGroup::Vlans, nPassStart, m_ctx.Host().Now());
}
