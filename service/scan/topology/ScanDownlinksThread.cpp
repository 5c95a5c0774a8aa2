#include "service/scan/topology/ScanDownlinksThread.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/archive/ByteHash.h"
#include "common/records/DbItem.h"
#include "common/records/RouteItem.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/EventLog.h"
#include "service/core/RunState.h"
#include "service/scan/topology/DownlinkResolver.h"

namespace {

constexpr auto kPassInterval = std::chrono::milliseconds(10000);

} // namespace

void CScanDownlinksThread::Run()
{
    while (CRunState::IsRunning()) {
        RunPass();
        if (!CRunState::SleepWhileRunning(kPassInterval))
            break;
    }
}

void CScanDownlinksThread::TakeInput(DownlinkInput& input)
{
    std::lock_guard lock(m_ctx.Db().m_csDatabase);
    // The texts and the ports take about what they took in the pass before.
    const size_t nReserved = m_nInputTexts + m_nInputTexts / 16;
    input.ReserveTexts(nReserved);
    input.arrDevices.reserve(m_ctx.Devices()->GetCount());
    for (const auto& [strKey, p] : *m_ctx.Devices())
        input.AddDevice(strKey, p->m_strIpList, p->m_strSysObjectId, p->m_strUplinkPort, p->m_strDownlinkPort,
                        p->m_bActive, p->m_bRouter, p->m_bRemoved);
    // The resolver reads a node only when it is current and its address (up
    // to any ";") is one of a device's: of some hundred thousand nodes a few
    // thousand at most, so the others stay out of the copy.
    std::unordered_set<std::string_view> setDeviceAddresses;
    for (const auto& [strKey, p] : *m_ctx.Devices()) {
        const std::string_view strList = p->m_strIpList;
        for (size_t pos = 0; pos < strList.size();) {
            const size_t end = std::min(strList.find(';', pos), strList.size());
            if (end > pos)
                setDeviceAddresses.insert(strList.substr(pos, end - pos));
            pos = end + 1;
        }
    }
    std::unordered_set<std::string_view> setNodeBlocks; // the copied nodes' MACs, their first 11 characters
    for (const auto& [strKey, p] : *m_ctx.Nodes()) {
        const std::string_view strIp = p->m_strNodeIp;
        if (p->m_bNodeRemoved == 0 && setDeviceAddresses.contains(strIp.substr(0, strIp.find(';')))) {
            input.AddNode(strKey, strIp, p->m_bNodeRemoved);
            setNodeBlocks.insert(std::string_view(strKey).substr(0, 11));
        }
    }
    // The resolver reads a port without switch addresses through its own
    // address alone, and only where that address is one of the switch
    // addresses of any port (the learnt addresses, the port owners, the
    // unique ports), or begins with the first 11 characters of a node's MAC
    // (the address ports, the address blocks of the routers). Most ports
    // are neither: they stay out of the copy.
    //
    // The switch addresses are known by a bit of their hash, some 16 bits a
    // port: an address that only shares a bit keeps a port the resolver then
    // passes over. The lists of a large network hold hundreds of thousands
    // of entries, read under the lock: a bit costs a short hash, where a set
    // of the texts would cost a look-up and often an allocation.
    std::vector<uint64_t> arrSwitchBits(std::bit_ceil(std::max<size_t>(m_ctx.Ports()->GetCount() / 4, 1024)));
    const int nShift = 64 - std::countr_zero(arrSwitchBits.size() * 64);
    auto bitOf = [nShift](std::string_view str) { return static_cast<size_t>(HashBytes(str) >> nShift); };
    auto isSwitchMac = [&](std::string_view str) {
        const size_t nBit = bitOf(str);
        return (arrSwitchBits[nBit / 64] >> (nBit % 64) & 1) != 0;
    };
    for (const auto& [strKey, p] : *m_ctx.Ports()) {
        const std::string_view strMacs = p->m_strPortSwitchMacs;
        for (size_t pos = 0; pos < strMacs.size();) {
            const size_t end = std::min(strMacs.find("; ", pos), strMacs.size());
            const size_t nBit = bitOf(strMacs.substr(pos, end - pos));
            arrSwitchBits[nBit / 64] |= uint64_t {1} << (nBit % 64);
            pos = end + 2;
        }
    }
    auto isRead = [&](const CDbItem& port) {
        if (!std::string_view(port.m_strPortSwitchMacs).empty())
            return true;
        const std::string_view strAddress = port.m_strPortPhysAddress;
        return !strAddress.empty() && (isSwitchMac(strAddress) || setNodeBlocks.contains(strAddress.substr(0, 11)));
    };
    input.arrPorts.reserve(m_nInputPorts + m_nInputPorts / 16);
    for (const auto& [strKey, p] : *m_ctx.Ports())
        if (isRead(*p))
            input.AddPort(p->m_strPortDevice, p->m_strPortIfIndex, p->m_strPortType, p->m_strPortPhysAddress,
                          p->m_strPortSwitchMacs, p->m_strPortMacCount, p->m_bPortUp, p->m_bPortRemoved);
    input.arrRoutes.reserve(m_ctx.Routes()->GetCount());
    for (const auto& [strKey, p] : *m_ctx.Routes())
        input.AddRoute(strKey, p->m_strNextHop, p->m_strType, p->m_strIfIndex, p->m_bStale);
    m_nInputTexts = input.TextBytes();
    m_nInputPorts = input.arrPorts.size();
    // The first pass has no size to go by: its buffers grew by doubling.
    if (nReserved == 0) {
        input.FitTexts();
        input.arrPorts.shrink_to_fit();
    }
}

void CScanDownlinksThread::RunPass()
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    DownlinkInput input;
    input.arrUnmanagedDevices = pDoc->m_arrUnmanagedDevices;
    input.bPermanentConnections = pDoc->m_bPermanentConnections != 0;
    input.arrPermanentConnections = pDoc->m_arrPermanentConnections;
    TakeInput(input);

    CDownlinkResolver resolver(input);
    if (m_pause.count() > 0)
        resolver.m_fnPause = [this] { CRunState::SleepWhileRunning(m_pause); }; // none once stopping
    const DownlinkResult result = resolver.Resolve();

    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        for (const DownlinkWrite& w : result.arrWrites)
            if (CDbItem* pDevice = m_ctx.Devices()->Lookup(w.strDevice)) {
                pDevice->m_strUplinkPort = w.strUplinkPort;
                pDevice->m_strDownlinkPort = w.strDownlinkPort;
            }
    }
    std::unordered_set<std::string> setRefused;
    for (const std::string& strText : result.arrRefused) {
        if (!m_setRefused.contains(strText))
            LogEvent("%s", strText.c_str());
        setRefused.insert(strText);
    }
    m_setRefused = std::move(setRefused);
}
