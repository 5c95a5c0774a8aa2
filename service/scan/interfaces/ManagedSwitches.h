#pragma once
// The devices that the alias and VLAN scanners read: managed, up and not
// removed, with what a read needs of each record, copied under the database
// lock so that the reads run without it.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "service/core/Collections.h"
#include "service/core/RunState.h"
#include "service/core/ScanHost.h"

class CZandrelDoc;

struct SwitchScanTarget {
    std::string strSysObjectId;
    std::string strAddress; // the first address of the device's list
    std::string strDevice;  // the device key
    std::string strCommunity;
};

std::vector<SwitchScanTarget> CollectManagedSwitches(IScanHost& host, const CZandrelDoc& doc, const CDbMap& mapDevices);

// The pass of the alias and VLAN scanners: one TWorker per managed switch,
// one after another (the next starts when the last has ended). False when
// the service stopped before the last.
template <class TWorker>
bool ScanManagedSwitchesInTurn(const CScanContext& ctx, const CZandrelDoc& doc)
{
    for (const SwitchScanTarget& target : CollectManagedSwitches(ctx.Host(), doc, *ctx.Devices())) {
        if (!CRunState::IsRunning())
            return false;
        TWorker worker;
        worker.m_strSysObjectId = target.strSysObjectId;
        worker.m_strAddress = target.strAddress;
        worker.m_strDevice = target.strDevice;
        worker.m_strCommunity = target.strCommunity;
        worker.m_ctx = ctx;
        worker.Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
