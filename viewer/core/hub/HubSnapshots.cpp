#include "viewer/core/hub/HubSnapshots.h"

#include "common/archive/ByteHash.h"
#include "common/records/AlertKey.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/SnapshotRelease.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#ifdef ZANDREL_HUB_FLAT_MAP
#include <boost/unordered/unordered_flat_map.hpp>
#endif

namespace {

// The gauges add their values to a running sum kept as a "%.3f" text.
double AddRounded(double dSum, double dValue)
{
    return ReadNumber(FormatFixed(dSum + dValue, 3));
}

double Mean(double dSum, uint64_t nCount)
{
    return nCount == 0 ? 0.0 : ReadNumber(FormatFixed(dSum / static_cast<double>(nCount), 3));
}

} // namespace

double HubDevices::MeanAvailability() const
{
    return Mean(m_dAvailabilitySum, Total());
}

uint64_t HubDevices::CountInactiveNotIgnored(const std::vector<std::string>& arrIgnored) const
{
    uint64_t n = 0;
    for (const std::string& strKey : m_arrInactiveKeys) {
        if (std::find(arrIgnored.begin(), arrIgnored.end(), strKey) == arrIgnored.end())
            ++n;
    }
    return n;
}

double HubPorts::MeanUsage() const
{
    return Mean(m_dUsageSum, Total());
}

std::shared_ptr<HubDevices> MakeHubDevices(CObMap<CDbItem> map, const CZandrelDoc& doc)
{
    auto pDevices = MakeSnapshot<HubDevices>();
    const std::unordered_set<std::string_view> unmanaged(doc.m_arrUnmanagedDevices.begin(),
                                                         doc.m_arrUnmanagedDevices.end());
    for (const auto& [strKey, pDevice] : map) {
        if (!unmanaged.contains(strKey)) {
            if (pDevice->m_bActive)
                ++pDevices->m_nActive;
            else
                ++pDevices->m_nInactive;
        }
        if (!pDevice->m_bActive)
            pDevices->m_arrInactiveKeys.emplace_back(strKey);
        pDevices->m_dAvailabilitySum = AddRounded(pDevices->m_dAvailabilitySum, ReadNumber(pDevice->m_strAvailability));
        const std::string_view strDownlink = pDevice->m_strDownlinkPort;
        if (!strDownlink.empty())
            pDevices->m_byParent[std::string(strDownlink.substr(0, strDownlink.find('/')))].push_back(pDevice);
    }
    std::sort(pDevices->m_arrInactiveKeys.begin(), pDevices->m_arrInactiveKeys.end());
    pDevices->m_map = std::move(map);
    return pDevices;
}

namespace {

// The records of a map in its order.
std::vector<const CDbItem*> InOrder(const CObMap<CDbItem>& map)
{
    std::vector<const CDbItem*> arr;
    arr.reserve(map.GetCount());
    for (const auto& [strKey, pRecord] : map)
        arr.push_back(pRecord);
    return arr;
}

// A rate text as a number; the usual "0" without parsing.
double Rate(std::string_view strRate)
{
    return strRate.empty() || strRate == "0" ? 0.0 : ReadNumber(strRate);
}

// Records grouped by a device's key text of theirs, the groups in the order
// of their first record; an empty text makes a group of its own, or none
// where the caller leaves such records out. Each record's group is found
// once, in a table of the texts, and every list is then made at its final
// size: a large network's records would otherwise each look up and grow a
// list of their own among tens of thousands.
class DeviceGroups {
public:
    static constexpr uint32_t kNoGroup = UINT32_MAX;

    enum class Empty {
        Group,
        Skip
    };

    template <class KeyOf>
    DeviceGroups(const std::vector<const CDbItem*>& arrRecords, Empty empty, KeyOf fnKey)
    {
        m_arrGroupOf.reserve(arrRecords.size());
        uint32_t nLast = kNoGroup;
        ForEachFetchingAhead(arrRecords, [&](size_t nRecord) {
            const std::string_view strKey = fnKey(*arrRecords[nRecord]);
            if (strKey.empty() && empty == Empty::Skip) {
                m_arrGroupOf.push_back(kNoGroup);
                return;
            }
            // Records of one device often follow each other.
            if (nLast == kNoGroup || strKey != Key(nLast))
                nLast = GroupOfKey(strKey);
            ++m_arrCounts[nLast];
            m_arrGroupOf.push_back(nLast);
        });
    }

    size_t Count() const { return m_arrCounts.size(); }
    std::string_view Key(size_t nGroup) const
    {
        const uint32_t nStart = nGroup == 0 ? 0 : m_arrKeyEnds[nGroup - 1];
        return std::string_view(m_strKeys).substr(nStart, m_arrKeyEnds[nGroup] - nStart);
    }
    uint32_t GroupOf(size_t nRecord) const { return m_arrGroupOf[nRecord]; }
    // Where each group starts when the records are laid out group by group.
    std::vector<size_t> Starts() const
    {
        std::vector<size_t> arrStarts(m_arrCounts.size());
        size_t nStart = 0;
        for (size_t g = 0; g < m_arrCounts.size(); ++g) {
            arrStarts[g] = nStart;
            nStart += m_arrCounts[g];
        }
        return arrStarts;
    }
    // Each group's records in their order, by the group's key.
    std::unordered_map<std::string, std::vector<const CDbItem*>>
    Lists(const std::vector<const CDbItem*>& arrRecords) const
    {
        std::unordered_map<std::string, std::vector<const CDbItem*>> lists;
        lists.reserve(Count());
        std::vector<std::vector<const CDbItem*>*> arrLists(Count());
        for (size_t g = 0; g < Count(); ++g) {
            arrLists[g] = &lists[std::string(Key(g))];
            arrLists[g]->reserve(m_arrCounts[g]);
        }
        for (size_t i = 0; i < arrRecords.size(); ++i) {
            if (m_arrGroupOf[i] != kNoGroup)
                arrLists[m_arrGroupOf[i]]->push_back(arrRecords[i]);
        }
        return lists;
    }

private:
#ifdef ZANDREL_HUB_FLAT_MAP
    // Boost's flat map in place of the table below, for the hub bench's
    // comparison only (-DZANDREL_HUB_FLAT_MAP=ON). Its keys are the
    // records' own texts, which stay where they are while the groups live.
    struct KeyHash {
        using is_avalanching = void;
        size_t operator()(std::string_view str) const noexcept { return HashBytes(str); }
    };
    uint32_t GroupOfKey(std::string_view strKey)
    {
        const auto [it, bNew] = m_groups.try_emplace(strKey, static_cast<uint32_t>(m_arrCounts.size()));
        if (bNew) {
            m_strKeys.append(strKey);
            m_arrKeyEnds.push_back(static_cast<uint32_t>(m_strKeys.size()));
            m_arrCounts.push_back(0);
        }
        return it->second;
    }
    boost::unordered_flat_map<std::string_view, uint32_t, KeyHash> m_groups;
#else
    // A slot of the table: the key's hash, its high half, and its group.
    struct Slot {
        uint32_t nHash = 0;
        uint32_t nGroup = kNoGroup; // kNoGroup: free
    };

    // The key's group, a new one for a key not seen before. The table is
    // open addressed over slots of 8 bytes, at most three quarters full,
    // and the keys' bytes lie end to end: for tens of thousands of devices
    // it stays in a core's cache. Nodes are not ordered by their device,
    // so a large network's nodes each look theirs up.
    //
    // Against Boost's flat map above (same hash), bench/viewer_hub_bench's
    // median CPU of a load, this table first: 5,000 devices 213 against
    // 268 ms (load 23-43), 200 against 219 ms beside stress-ng (load
    // 25-46), the two side by side 8 % apart; 20,000 devices 862 against
    // 814 ms, 1,025 against 1,175 ms beside stress-ng, level side by side.
    // The grouping itself is 13-18 ms of the 20,000-device load, the flat
    // map's 12-26 ms: no gain to switch for.
    uint32_t GroupOfKey(std::string_view strKey)
    {
        const uint64_t nHash = HashBytes(strKey);
        const uint32_t nTag = static_cast<uint32_t>(nHash >> 32);
        size_t i = nHash & m_nMask;
        for (; !m_arrSlots.empty() && m_arrSlots[i].nGroup != kNoGroup; i = (i + 1) & m_nMask) {
            if (m_arrSlots[i].nHash == nTag && Key(m_arrSlots[i].nGroup) == strKey)
                return m_arrSlots[i].nGroup;
        }
        const auto nGroup = static_cast<uint32_t>(m_arrCounts.size());
        m_strKeys.append(strKey);
        m_arrKeyEnds.push_back(static_cast<uint32_t>(m_strKeys.size()));
        m_arrCounts.push_back(0);
        if (4 * m_arrCounts.size() > 3 * m_arrSlots.size())
            Grow();
        else
            m_arrSlots[i] = {nTag, nGroup};
        return nGroup;
    }
    // Doubles the slots and enters every group again, its key hashed anew.
    void Grow()
    {
        m_arrSlots.assign(std::max<size_t>(64, 2 * m_arrSlots.size()), Slot {});
        m_nMask = m_arrSlots.size() - 1;
        for (uint32_t g = 0; g < Count(); ++g) {
            const uint64_t nHash = HashBytes(Key(g));
            size_t i = nHash & m_nMask;
            while (m_arrSlots[i].nGroup != kNoGroup)
                i = (i + 1) & m_nMask;
            m_arrSlots[i] = {static_cast<uint32_t>(nHash >> 32), g};
        }
    }
    std::vector<Slot> m_arrSlots;
    size_t m_nMask = 0;
#endif

    std::vector<uint32_t> m_arrGroupOf; // by record
    std::vector<uint32_t> m_arrCounts;  // by group
    std::string m_strKeys;              // the groups' keys end to end
    std::vector<uint32_t> m_arrKeyEnds; // by group: where its key ends
};

// The port's numbers, its texts read in one pass up to the last rate.
HubPortRates RatesOf(const CDbItem& port)
{
    std::array<std::string_view, CDbItemTexts::k_m_strMaxBcastRate + 1> arrTexts;
    CTextBlock::CCursor cursor(port.m_texts);
    for (size_t i = 0; i < arrTexts.size(); ++i)
        arrTexts[i] = cursor.Next(i);
    HubPortRates rates;
    rates.pPort = &port;
    rates.dSpeed = Rate(arrTexts[CDbItemTexts::k_m_strPortSpeed]);
    rates.dRcv = Rate(arrTexts[CDbItemTexts::k_m_strRcvRate]);
    rates.dXmt = Rate(arrTexts[CDbItemTexts::k_m_strXmtRate]);
    rates.dMaxRcv = Rate(arrTexts[CDbItemTexts::k_m_strMaxRcvRate]);
    rates.dMaxXmt = Rate(arrTexts[CDbItemTexts::k_m_strMaxXmtRate]);
    rates.dBcast = Rate(arrTexts[CDbItemTexts::k_m_strBcastRate]);
    rates.dMaxBcast = Rate(arrTexts[CDbItemTexts::k_m_strMaxBcastRate]);
    rates.dErr = Rate(arrTexts[CDbItemTexts::k_m_strErrRate]);
    rates.dMaxErr = Rate(arrTexts[CDbItemTexts::k_m_strMaxErrRate]);
    return rates;
}

} // namespace

std::shared_ptr<HubPorts> MakeHubPorts(CObMap<CDbItem> map)
{
    std::vector<const CDbItem*> arrInOrder = InOrder(map);
    return MakeHubPorts(std::move(map), std::move(arrInOrder));
}

std::shared_ptr<HubPorts> MakeHubPorts(CObMap<CDbItem> map, std::vector<const CDbItem*> arrInOrder)
{
    auto pPorts = MakeSnapshot<HubPorts>();
    pPorts->m_map = std::move(map);
    const size_t nPorts = pPorts->m_map.GetCount();
    pPorts->m_arrInOrder = std::move(arrInOrder);
    // The ports grouped by device, the devices in the order of their first
    // port; then one pass in the map's order reads the rates (the usage sum
    // adds them in that order, as the gauge does). They are appended in the
    // map's order, which is their order device by device when each device's
    // ports lie together, as in the service's files; else they are laid out
    // again. An array made at its full size first would be written twice,
    // and for a large network it is far larger than the caches.
    const DeviceGroups groups(pPorts->m_arrInOrder, DeviceGroups::Empty::Group,
                              [](const CDbItem& port) { return port.m_strPortDevice.View(); });
    const std::vector<size_t> arrFirst = groups.Starts();
    std::vector<size_t> arrNext = arrFirst;
    std::vector<HubPortRates>& arrRates = pPorts->m_arrRates;
    arrRates.reserve(nPorts);
    bool bInPlace = true;
    ForEachFetchingAhead(pPorts->m_arrInOrder, [&](size_t i) {
        const HubPortRates& rates = arrRates.emplace_back(RatesOf(*pPorts->m_arrInOrder[i]));
        bInPlace = arrNext[groups.GroupOf(i)]++ == i && bInPlace;
        pPorts->m_dUsageSum = AddRounded(pPorts->m_dUsageSum, std::max(rates.dRcv, rates.dXmt));
    });
    if (!bInPlace) {
        std::vector<HubPortRates> arrByDevice(nPorts);
        arrNext = arrFirst;
        for (size_t i = 0; i < nPorts; ++i)
            arrByDevice[arrNext[groups.GroupOf(i)]++] = arrRates[i];
        arrRates = std::move(arrByDevice);
    }
    pPorts->m_byDevice = groups.Lists(pPorts->m_arrInOrder);
    pPorts->m_rateRuns.reserve(groups.Count());
    for (size_t g = 0; g < groups.Count(); ++g)
        pPorts->m_rateRuns.emplace(groups.Key(g), std::pair(arrFirst[g], arrNext[g]));
    return pPorts;
}

const std::vector<const CDbItem*>& HubPorts::PortsOf(const std::string& strDevice) const
{
    static const std::vector<const CDbItem*> s_none;
    const auto it = m_byDevice.find(strDevice);
    return it == m_byDevice.end() ? s_none : it->second;
}

std::pair<size_t, size_t> HubPorts::RatesOf(const std::string& strDevice) const
{
    const auto it = m_rateRuns.find(strDevice);
    return it == m_rateRuns.end() ? std::pair<size_t, size_t>(0, 0) : it->second;
}

namespace {

const std::vector<const CDbItem*>& FindOrNone(const std::unordered_map<std::string, std::vector<const CDbItem*>>& index,
                                              const std::string& strKey)
{
    static const std::vector<const CDbItem*> s_none;
    const auto it = index.find(strKey);
    return it == index.end() ? s_none : it->second;
}

} // namespace

const std::vector<const CDbItem*>& HubDevices::DevicesBelow(const std::string& strParentMac) const
{
    return FindOrNone(m_byParent, strParentMac);
}

const std::vector<const CDbItem*>& HubNodes::NodesOn(const std::string& strDevice) const
{
    return FindOrNone(m_byDevice, strDevice);
}

NodeConnection NodeConnectionOf(const CDbItem& node)
{
    const int64_t n = ReadDecimal(node.m_strNodeConnection);
    return n == 1 ? NodeConnection::Direct : n >= 2 ? NodeConnection::Indirect : NodeConnection::Unlocated;
}

std::shared_ptr<HubNodes> MakeHubNodes(CObMap<CDbItem> map)
{
    std::vector<const CDbItem*> arrInOrder = InOrder(map);
    return MakeHubNodes(std::move(map), std::move(arrInOrder));
}

std::shared_ptr<HubNodes> MakeHubNodes(CObMap<CDbItem> map, std::vector<const CDbItem*> arrInOrder)
{
    auto pNodes = MakeSnapshot<HubNodes>();
    // The records stay where they are when the map moves into the snapshot.
    pNodes->m_arrInOrder = std::move(arrInOrder);
    ForEachFetchingAhead(pNodes->m_arrInOrder, [&](size_t i) {
        switch (NodeConnectionOf(*pNodes->m_arrInOrder[i])) {
        case NodeConnection::Direct:
            ++pNodes->m_nDirect;
            break;
        case NodeConnection::Indirect:
            ++pNodes->m_nIndirect;
            break;
        case NodeConnection::Unlocated:
            ++pNodes->m_nUnlocated;
            break;
        }
    });
    pNodes->m_byDevice = DeviceGroups(pNodes->m_arrInOrder, DeviceGroups::Empty::Skip, [](const CDbItem& node) {
                             return node.m_strNodeDevice.View();
                         }).Lists(pNodes->m_arrInOrder);
    pNodes->m_map = std::move(map);
    return pNodes;
}

std::shared_ptr<HubAlerts> MakeHubAlerts(CObMap<CAlertItem> map, const std::string& strServerPath)
{
    auto pAlerts = MakeSnapshot<HubAlerts>();
    for (const auto& [strKey, pAlert] : map) {
        if (pAlert->m_strKind == "State")
            ++pAlerts->m_nState;
        else if (pAlert->m_strKind == "Threshold")
            ++pAlerts->m_nThreshold;
        if (pAlerts->m_strGreatestKey.empty() || AlertKeyLess(pAlerts->m_strGreatestKey, strKey))
            pAlerts->m_strGreatestKey = strKey;
    }
    pAlerts->m_map = std::move(map);
    pAlerts->m_strServerPath = strServerPath;
    return pAlerts;
}

std::unique_ptr<CDbItem> CloneDbItem(const CDbItem& item)
{
    return std::make_unique<CDbItem>(item);
}

CObMap<CDbItem> CloneDbMap(const CObMap<CDbItem>& map)
{
    CObMap<CDbItem> copy;
    for (const auto& [strKey, pItem] : map)
        copy.SetAt(strKey, CloneDbItem(*pItem));
    return copy;
}
