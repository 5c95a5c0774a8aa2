/*
 * Runs VLAN passes for as long as the thread goes on, skipping a pass while there is no query
 * object. Each pass holds one settings copy from start to end.
 */
#include "service/scan/interfaces/ScanVlansThread.h"

#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/scan/interfaces/ManagedSwitches.h"
#include "service/scan/interfaces/ScanVlansSwitch.h"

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
    if (!pDoc->m_bScanVlans) {
        status.Stopped(ScanGroup::Vlans, m_ctx.Host().Now());
        return;
    }
    const int64_t nPassStart = m_ctx.Host().Now();
    status.PassStarted(ScanGroup::Vlans, nPassStart);

    // On false the group gets no PassEnded call, so this pass is never reported as finished.
    if (!ScanManagedSwitchesInTurn<CScanVlansSwitch>(m_ctx, *pDoc))
        return;
    status.PassEnded(ScanGroup::Vlans, nPassStart, m_ctx.Host().Now());
}
