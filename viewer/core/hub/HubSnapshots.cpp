#include "viewer/core/hub/HubSnapshots.h"

#include "common/records/AlertKey.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/SnapshotRelease.h"

#include <algorithm>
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

std::shared_ptr<HubPorts> MakeHubPorts(CObMap<CDbItem> map)
{
    auto pPorts = MakeSnapshot<HubPorts>();
    for (const auto& [strKey, pPort] : map)
        pPorts->m_dUsageSum =
            AddRounded(pPorts->m_dUsageSum, std::max(ReadNumber(pPort->m_strRcvRate), ReadNumber(pPort->m_strXmtRate)));
    pPorts->m_map = std::move(map);
    for (const auto& [strKey, pPort] : pPorts->m_map)
        pPorts->m_byDevice[pPort->m_strPortDevice.str()].push_back(pPort);
    return pPorts;
}

const std::vector<const CDbItem*>& HubPorts::PortsOf(const std::string& strDevice) const
{
    static const std::vector<const CDbItem*> s_none;
    const auto it = m_byDevice.find(strDevice);
    return it == m_byDevice.end() ? s_none : it->second;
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
    for (const auto& [strKey, pNode] : map) {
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
