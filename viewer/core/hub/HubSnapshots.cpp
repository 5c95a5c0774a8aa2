#include "viewer/core/hub/HubSnapshots.h"

#include "common/records/AlertKey.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/SnapshotRelease.h"

#include <algorithm>
#include <array>
#include <unordered_set>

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
            pDevices->m_arrInactiveKeys.push_back(strKey);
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

// A rate text as a number; the usual "0" without parsing.
double Rate(std::string_view strRate)
{
    return strRate.empty() || strRate == "0" ? 0.0 : ReadNumber(strRate);
}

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
    auto pPorts = MakeSnapshot<HubPorts>();
    pPorts->m_map = std::move(map);
    // One pass in the map's order reads the rates (the usage sum adds them
    // in that order, as the gauge does) and groups the ports by device; the
    // rates are then laid out device by device.
    const size_t nPorts = pPorts->m_map.GetCount();
    std::vector<HubPortRates> arrByMap;
    arrByMap.reserve(nPorts);
    std::unordered_map<std::string, std::vector<uint32_t>> byDevice;
    pPorts->m_arrInOrder.reserve(nPorts);
    for (const auto& [strKey, pPort] : pPorts->m_map) {
        pPorts->m_arrInOrder.push_back(pPort);
        const HubPortRates& rates = arrByMap.emplace_back(RatesOf(*pPort));
        pPorts->m_dUsageSum = AddRounded(pPorts->m_dUsageSum, std::max(rates.dRcv, rates.dXmt));
        byDevice[pPort->m_strPortDevice.str()].push_back(static_cast<uint32_t>(arrByMap.size() - 1));
    }
    pPorts->m_arrRates.reserve(nPorts);
    pPorts->m_byDevice.reserve(byDevice.size());
    pPorts->m_rateRuns.reserve(byDevice.size());
    for (auto& [strDevice, arrPlaces] : byDevice) {
        const size_t nFirst = pPorts->m_arrRates.size();
        std::vector<const CDbItem*>& arrPorts = pPorts->m_byDevice[strDevice];
        arrPorts.reserve(arrPlaces.size());
        for (const uint32_t nPlace : arrPlaces) {
            arrPorts.push_back(arrByMap[nPlace].pPort);
            pPorts->m_arrRates.push_back(arrByMap[nPlace]);
        }
        pPorts->m_rateRuns.emplace(strDevice, std::pair(nFirst, pPorts->m_arrRates.size()));
    }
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
    auto pNodes = MakeSnapshot<HubNodes>();
    // The records stay where they are when the map moves into the snapshot.
    pNodes->m_arrInOrder.reserve(map.GetCount());
    for (const auto& [strKey, pNode] : map) {
        pNodes->m_arrInOrder.push_back(pNode);
        switch (NodeConnectionOf(*pNode)) {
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
        if (!pNode->m_strNodeDevice.empty())
            pNodes->m_byDevice[pNode->m_strNodeDevice.str()].push_back(pNode);
    }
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
