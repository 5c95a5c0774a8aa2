/*
 * Runs the port polls of all eligible devices and records the outcome as history. RunPass copies
 * what it needs from the device records under the database lock, polls each target through
 * PollDevice on a slot thread, waits for all of them, and only then snapshots the ports. Stopping
 * the service during a pass ends it before the status and the history are touched.
 */
#include "service/scan/interfaces/ScanPortsThread.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "common/records/DeviceIpList.h"
#include "service/scan/interfaces/PortHistory.h"
#include "service/scan/interfaces/ScanPortsSwitch.h"
#include "service/scan/WorkerSlots.h"

namespace {

// The 1 ms pause between devices and within the history step; none once the
// service stops.
void Yield()
{
    CRunState::SleepWhileRunning(std::chrono::milliseconds(1));
}

} // namespace

void CScanPortsThread::Run()
{
    RunPasses([this] {
        if (m_ctx.m_pSnmp != nullptr)
            RunPass();
    });
}

void CScanPortsThread::ClearDeviceRates(const std::vector<std::string>& arrDevices)
{
    if (arrDevices.empty())
        return;
    // The set holds views into the caller's strings, so arrDevices must stay unchanged until the
    // walk over the ports is done.
    const std::unordered_set<std::string_view> setDevices(arrDevices.begin(), arrDevices.end());
    const std::string strZero = "0";
    std::lock_guard lock(m_ctx.Db().m_csDatabase);
    for (const auto& [strKey, pPort] : *m_ctx.Ports()) {
        if (!setDevices.contains(pPort->m_strPortDevice.View()))
            continue;
        CRecordText aRates[] = {pPort->m_strRcvRate,    pPort->m_strXmtRate,     pPort->m_strErrRate,
                                pPort->m_strBcastRate,  pPort->m_strMaxRcvRate,  pPort->m_strMaxXmtRate,
                                pPort->m_strMaxErrRate, pPort->m_strMaxBcastRate};
        for (CRecordText& rate : aRates)
            rate = strZero;
    }
}

void CScanPortsThread::PollDevice(const PortPollTarget& target)
{
    // The poller keeps per-device state such as the time its next row is due, so each call has its
    // own and concurrent polls do not share it.
    CScanPortsSwitch worker;
    worker.m_strAddress = target.strAddress;
    worker.m_strCommunity = target.strCommunity;
    worker.m_strDevice = target.strDevice;
    worker.m_strSysObjectId = target.strSysObjectId;
    worker.m_ctx = m_ctx;
    worker.Run();
}

void CScanPortsThread::RunPass()
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    CScanStatusBoard& status = m_ctx.Host().ScanStatus();
    if (!pDoc->m_bScanPorts) {
        status.Stopped(ScanGroup::Ports, m_ctx.Host().Now());
        return;
    }
    // The start time is kept because PassEnded needs the same value again when the pass is over.
    const int64_t nPassStart = m_ctx.Host().Now();
    status.PassStarted(ScanGroup::Ports, nPassStart);

    // The devices to poll, and those whose rates are cleared.
    std::vector<PortPollTarget> arrTargets;
    std::vector<std::string> arrSkipped;
    {
        // The polls take this same lock for every row they store, so the targets are copied out
        // and the lock is released before the first poll starts.
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        for (const auto& [strMac, pDevice] : *m_ctx.Devices()) {
            const auto& arrUnmanaged = pDoc->m_arrUnmanagedDevices;
            if (std::find(arrUnmanaged.begin(), arrUnmanaged.end(), pDevice->m_strMac) != arrUnmanaged.end()
                || !pDevice->m_bActive || pDevice->m_bRemoved) {
                arrSkipped.push_back(pDevice->m_strMac);
                continue;
            }
            arrTargets.push_back({FirstIpOfList(pDevice->m_strIpList), pDevice->m_strCommunity, pDevice->m_strMac,
                                  pDevice->m_strSysObjectId});
        }
    }
    ClearDeviceRates(arrSkipped);

    {
        // With performance scanning off, a single slot makes the devices go one after another.
        CWorkerSlots slots(pDoc->m_bScanPerformance ? pDoc->m_nPortScanThreads : 1);
        for (const PortPollTarget& target : arrTargets) {
            if (!CRunState::IsRunning())
                break;
            // The target is captured by value, so the thread has its own copy; it also uses this
            // object, which must outlive the poll.
            slots.Start([this, target] { PollDevice(target); });
            Yield();
        }
        // The snapshot below must hold the results of every poll started in this pass, so none may
        // still be running.
        slots.WaitAll();
    }
    if (!CRunState::IsRunning())
        return; // an unfinished pass leaves the history as it was
    status.PassEnded(ScanGroup::Ports, nPassStart, m_ctx.Host().Now());

    // Ageing comes before the new snapshot is added, so it works only on the samples of earlier
    // passes.
    AgePortHistory(*m_ctx.PortHistory(), m_ctx.Host().Now(), Yield);
    std::unique_ptr<CPortSampleMap> pSnapshot;
    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        pSnapshot = TakePortSnapshot(*m_ctx.Ports());
    }
    m_ctx.PortHistory()->AddHead(std::move(pSnapshot));
    m_ctx.Host().SavePortHistory();
}
