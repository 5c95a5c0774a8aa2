#include "service/scan/ScanVlansThread.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "common/DbItem.h"
#include "common/ZandrelDoc.h"
#include "service/RunState.h"
#include "service/ZandrelFrm.h"
#include "service/scan/ManagedSwitches.h"
#include "service/scan/ScanVlansSwitch.h"

void CScanVlansThread::Run()
{
    RunPasses([this] {
        if (m_pSnmp)
            RunPass();
    });
}

void CScanVlansThread::RunPass()
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_pFrm->GetDoc();
    CScanStatusBoard& status = m_pFrm->m_scanStatus;
    if (!pDoc->m_bScanVlans) {
        status.Stopped(ScanGroup::Vlans, m_pFrm->Now());
        return;
    }
    const int64_t nPassStart = m_pFrm->Now();
    status.PassStarted(ScanGroup::Vlans, nPassStart);

    const std::vector<SwitchScanTarget> arrTargets = CollectManagedSwitches(*m_pFrm, *pDoc, *m_pmapDevices);
    // One device after another: the next starts when the last has ended.
    for (const SwitchScanTarget& target : arrTargets) {
        if (!CRunState::IsRunning())
            return;
        CScanVlansSwitch worker;
        worker.m_strSysObjectId = target.strSysObjectId;
        worker.m_strAddress = target.strAddress;
        worker.m_strDevice = target.strDevice;
        worker.m_strCommunity = target.strCommunity;
        worker.m_pFrm = m_pFrm;
        worker.m_pmapPorts = m_pmapPorts;
        worker.m_pSnmp = m_pSnmp;
        worker.Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    status.PassEnded(ScanGroup::Vlans, nPassStart, m_pFrm->Now());
}
