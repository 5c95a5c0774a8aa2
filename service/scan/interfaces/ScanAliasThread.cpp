/*
 * Starts a pass from the thread's loop only when a query object is set; each pass takes the
 * settings anew and does nothing while port scanning is off.
 */
#include "service/scan/interfaces/ScanAliasThread.h"

#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/scan/interfaces/ManagedSwitches.h"
#include "service/scan/interfaces/ScanAliasSwitch.h"

void CScanAliasThread::Run()
{
    RunPasses([this] {
        if (m_ctx.m_pSnmp)
            RunPass();
    });
}

void CScanAliasThread::RunPass()
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    if (!pDoc->m_bScanPorts)
        return;

    ScanManagedSwitchesInTurn<CScanAliasSwitch>(m_ctx, *pDoc);
}
