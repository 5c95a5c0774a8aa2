/*
 * Reads the forwarding tables of the chosen devices in passes. A pass copies the fields it needs
 * from the device records under the database lock, releases it, and then hands each copy to a
 * worker slot, where ScanDevice fills a CScanMacSwitch and runs it. PassStarted and PassEnded
 * enclose all the reads, because the pass waits for its workers before it reports its end.
 */
#include "service/scan/forwarding/ScanMacThread.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "common/records/DeviceIpList.h"
#include "service/scan/forwarding/ScanMacSwitch.h"
#include "service/scan/WorkerSlots.h"

void CScanMacThread::Run()
{
    RunPasses([this] {
        if (m_ctx.m_pSnmp)
            RunPass();
    });
}

void CScanMacThread::ScanDevice(const MacScanTarget& target)
{
    CScanMacSwitch worker;
    worker.m_strSysObjectId = target.strSysObjectId;
    worker.m_strAddress = target.strAddress;
    worker.m_strDevice = target.strDevice;
    worker.m_strCommunity = target.strCommunity;
    worker.m_ctx = m_ctx;
    worker.Run();
}

void CScanMacThread::RunPass()
{
    // The shared pointer keeps this one settings object alive for the pass; each worker fetches
    // the document again for its own timeouts and rates.
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    CScanStatusBoard& status = m_ctx.Host().ScanStatus();
    if (!pDoc->m_bScanMac) {
        status.Stopped(ScanGroup::Mac, m_ctx.Host().Now());
        return;
    }
    const int64_t nPassStart = m_ctx.Host().Now();
    status.PassStarted(ScanGroup::Mac, nPassStart);

    // The managed, active devices, in the map's order.
    std::vector<MacScanTarget> arrTargets;
    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        const auto& arrUnmanaged = pDoc->m_arrUnmanagedDevices;
        for (const auto& [strKey, pDevice] : *m_ctx.Devices()) {
            if (std::find(arrUnmanaged.begin(), arrUnmanaged.end(), strKey) != arrUnmanaged.end()
                || pDevice->m_bActive != 1 || pDevice->m_bRemoved != 0)
                continue;
            arrTargets.push_back({pDevice->m_strSysObjectId, FirstIpOfList(pDevice->m_strIpList), pDevice->m_strMac,
                                  pDevice->m_strCommunity});
        }
    }
    {
        CWorkerSlots slots(pDoc->m_bScanPerformance ? pDoc->m_nMacScanThreads : 1);
        for (const MacScanTarget& target : arrTargets) {
            if (!CRunState::IsRunning())
                break;
            slots.Start([this, target] { ScanDevice(target); });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Also reached when the service stops midway: the workers already started use this object
        // through the captured pointer, so the pass must not return before they end.
        slots.WaitAll();
    }
    status.PassEnded(ScanGroup::Mac, nPassStart, m_ctx.Host().Now());
}
