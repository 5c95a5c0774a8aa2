/*
 * Fills in the names of devices first and then of nodes, one look-up at a time. For each of the
 * two maps, ScanOnce copies keys and addresses into a CTargets under the database lock, resolves
 * them without the lock, and takes it again briefly to store each name found. Run repeats this
 * while the service runs and the setting is on, and reports each pass to the status board.
 */
#include "service/scan/nodes/ScanNamesThread.h"

#include "common/settings/PreferredAddress.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/NameLookup.h"
#include "service/core/RunState.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kNamesPassPause {10000};
constexpr std::chrono::milliseconds kNamesRecordPause {1};

// The keys and look-up addresses of a map's records, copied under the
// database lock; an empty address marks a record that is skipped. A pass
// keeps the copy of some hundred thousand nodes while it looks them up one
// after another, so the texts lie in one buffer rather than in a pair of
// strings each.
class CTargets {
public:
    // fnAddress is called once per record while the database lock is held, so it should stay short
    // and do no look-ups.
    template <class F>
    CTargets(IScanHost& host, CDbMap& map, F&& fnAddress)
    {
        {
            std::lock_guard lock(host.Database().m_csDatabase);
            m_arrEnds.reserve(2 * map.GetCount());
            for (auto [strKey, pItem] : map) {
                // The key must go in before its address: Key reads the even entries and Address
                // the odd ones.
                Append(strKey);
                Append(fnAddress(*pItem));
            }
        }
        // The buffer grew by doubling: the pass keeps only what it holds.
        m_strTexts.shrink_to_fit();
    }
    size_t GetCount() const { return m_arrEnds.size() / 2; }
    std::string_view Key(size_t i) const { return Text(2 * i); }
    std::string_view Address(size_t i) const { return Text(2 * i + 1); }

private:
    void Append(std::string_view str)
    {
        // The ends are stored in 32 bits, so the size is tested before the append; a larger buffer
        // would wrap them and mix up the texts.
        if (m_strTexts.size() + str.size() > std::numeric_limits<uint32_t>::max())
            throw std::length_error("the names pass's texts pass 4 GiB");
        m_strTexts.append(str);
        m_arrEnds.push_back(static_cast<uint32_t>(m_strTexts.size()));
    }
    // The views point into m_strTexts, so they hold only while this object lives and nothing more
    // is appended.
    std::string_view Text(size_t j) const
    {
        const size_t nStart = j == 0 ? 0 : m_arrEnds[j - 1];
        return std::string_view(m_strTexts).substr(nStart, m_arrEnds[j] - nStart);
    }

    std::string m_strTexts;
    std::vector<uint32_t> m_arrEnds; // of each key and each address
};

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
    const CTargets devices(host, *m_ctx.Devices(), [&](const CDbItem& d) {
        return d.m_bRemoved || d.m_strIpList.empty() ? std::string() : DeviceAddress(d, doc);
    });
    for (size_t i = 0; i < devices.GetCount(); ++i) {
        if (!CRunState::IsRunning())
            return;
        const std::string_view strKey = devices.Key(i);
        const std::string_view strAddress = devices.Address(i);
        // A look-up can wait on the network, so it runs without the lock; holding it would stall
        // every other user of the database.
        std::string strName = strAddress.empty() ? std::string() : zname::ResolveName(strAddress);
        if (!strName.empty()) {
            std::lock_guard lock(host.Database().m_csDatabase);
            // The record is looked up again by key, since the map may have changed since the copy;
            // a key no longer there is passed over.
            if (CDbItem* pDevice = m_ctx.Devices()->Lookup(strKey))
                pDevice->m_strName = strName;
        }
        std::this_thread::sleep_for(kNamesRecordPause);
    }

    // The nodes are copied only after the devices are done, so nodes added in the meantime are
    // included.
    const CTargets nodes(host, *m_ctx.Nodes(), [](const CDbItem& n) {
        return n.m_bNodeRemoved || n.m_strNodeIp.empty() ? std::string() : NodeAddress(n.m_strNodeIp);
    });
    for (size_t i = 0; i < nodes.GetCount(); ++i) {
        if (!CRunState::IsRunning())
            return;
        const std::string_view strKey = nodes.Key(i);
        const std::string_view strAddress = nodes.Address(i);
        std::string strName = strAddress.empty() ? std::string() : zname::ResolveName(strAddress);
        if (!strName.empty()) {
            std::lock_guard lock(host.Database().m_csDatabase);
            if (CDbItem* pNode = m_ctx.Nodes()->Lookup(strKey))
                pNode->m_strNodeName = strName;
        }
        std::this_thread::sleep_for(kNamesRecordPause);
    }
}

void CScanNamesThread::Run()
{
    while (CRunState::IsRunning()) {
        // Settings are fetched anew for each pass, and the shared pointer keeps them alive until
        // it ends.
        std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
        if (!pDoc->m_bScanNames) {
            m_ctx.Host().ScanStatus().Stopped(ScanGroup::Names, m_ctx.Host().Now());
        } else {
            int64_t t0 = m_ctx.Host().Now();
            m_ctx.Host().ScanStatus().PassStarted(ScanGroup::Names, t0);
            ScanOnce(*pDoc);
            m_ctx.Host().ScanStatus().PassEnded(ScanGroup::Names, t0, m_ctx.Host().Now());
        }
        // The pause starts when a pass ends, so the time between two starts is ten seconds plus
        // the length of the pass.
        CRunState::SleepWhileRunning(kNamesPassPause);
    }
}
