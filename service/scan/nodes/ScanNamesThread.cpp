#include "service/scan/nodes/ScanNamesThread.h"

#include "common/settings/PreferredAddress.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/NameLookup.h"
#include "service/core/RunState.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kPassPause {10000};
constexpr std::chrono::milliseconds kRecordPause {1};

// The keys and look-up addresses of a map's records, copied under the
// database lock; an empty address marks a record that is skipped.
template <class F>
std::vector<std::pair<std::string, std::string>> Collect(IScanHost& host, CDbMap& map, F&& fnAddress)
{
    std::vector<std::pair<std::string, std::string>> arr;
    std::lock_guard lock(host.Database().m_csDatabase);
    arr.reserve(map.GetCount());
    for (auto [strKey, pItem] : map)
        arr.emplace_back(strKey, fnAddress(*pItem));
    return arr;
}

} // namespace

std::string CScanNamesThread::DeviceAddress(const CDbItem& device, const CZandrelDoc& doc)
{
    return PreferredAddress(device.m_strMac, device.m_strIpList, doc.m_arrPreferredAddresses);
}

std::string CScanNamesThread::NodeAddress(const std::string& strNodeIp)
{
    std::string strAddress = strNodeIp.substr(0, strNodeIp.find(';'));
    return strAddress.substr(0, strAddress.find('('));
}

void CScanNamesThread::ScanOnce(const CZandrelDoc& doc)
{
    IScanHost& host = m_ctx.Host();
    auto arrDevices = Collect(host, *m_ctx.Devices(), [&](const CDbItem& d) {
        return d.m_bRemoved || d.m_strIpList.empty() ? std::string() : DeviceAddress(d, doc);
    });
    for (const auto& [strKey, strAddress] : arrDevices) {
        if (!CRunState::IsRunning())
            return;
        std::string strName = strAddress.empty() ? std::string() : zname::ResolveName(strAddress);
        if (!strName.empty()) {
            std::lock_guard lock(host.Database().m_csDatabase);
            if (CDbItem* pDevice = m_ctx.Devices()->Lookup(strKey))
                pDevice->m_strName = strName;
        }
        std::this_thread::sleep_for(kRecordPause);
    }

    auto arrNodes = Collect(host, *m_ctx.Nodes(), [](const CDbItem& n) {
        return n.m_bNodeRemoved || n.m_strNodeIp.empty() ? std::string() : NodeAddress(n.m_strNodeIp);
    });
    for (const auto& [strKey, strAddress] : arrNodes) {
        if (!CRunState::IsRunning())
            return;
        std::string strName = strAddress.empty() ? std::string() : zname::ResolveName(strAddress);
        if (!strName.empty()) {
            std::lock_guard lock(host.Database().m_csDatabase);
            if (CDbItem* pNode = m_ctx.Nodes()->Lookup(strKey))
                pNode->m_strNodeName = strName;
        }
        std::this_thread::sleep_for(kRecordPause);
    }
}

void CScanNamesThread::Run()
{
    while (CRunState::IsRunning()) {
        std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
        if (!pDoc->m_bScanNames) {
            m_ctx.Host().ScanStatus().Stopped(ScanGroup::Names, m_ctx.Host().Now());
        } else {
            int64_t t0 = m_ctx.Host().Now();
            m_ctx.Host().ScanStatus().PassStarted(ScanGroup::Names, t0);
            ScanOnce(*pDoc);
            m_ctx.Host().ScanStatus().PassEnded(ScanGroup::Names, t0, m_ctx.Host().Now());
        }
        CRunState::SleepWhileRunning(kPassPause);
    }
}
