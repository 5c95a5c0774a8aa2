#include "viewer/core/hub/DatabaseFilter.h"

#include "common/records/DeviceIpList.h"
#include "common/settings/ZandrelDoc.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

using KeySet = std::unordered_set<std::string_view>;

bool IsZeroedRate(size_t nText)
{
    switch (nText) {
    case CDbItemTexts::k_m_strRcvRate:
    case CDbItemTexts::k_m_strXmtRate:
    case CDbItemTexts::k_m_strErrRate:
    case CDbItemTexts::k_m_strBcastRate:
    case CDbItemTexts::k_m_strMaxRcvRate:
    case CDbItemTexts::k_m_strMaxXmtRate:
    case CDbItemTexts::k_m_strMaxErrRate:
    case CDbItemTexts::k_m_strMaxBcastRate:
        return true;
    default:
        return false;
    }
}

// The receive, transmit, error and broadcast rates and their maxima become
// "0", so that no list shows a rate of a port that is down or not managed
// (the broadcasts included); the record's texts are built anew once.
void ZeroRates(CDbItem& port)
{
    CTextBlockBuilder& builder = CTextBlockBuilder::ForThisThread();
    for (size_t i = 0; i < CDbItemTexts::nTextCount; ++i)
        builder.Add(i, IsZeroedRate(i) ? std::string_view("0") : port.m_texts.Get(i));
    port.m_texts.Assign(builder);
}

KeySet SetOf(const std::vector<std::string>& arr)
{
    return KeySet(arr.begin(), arr.end());
}

} // namespace

FilteredDatabase FilterDatabase(CDatabaseFile&& database, const CZandrelDoc& doc,
                                const std::vector<std::string>& arrIgnored)
{
    FilteredDatabase result;
    CObMap<CDbItem>& devices = database.m_mapDevices;
    CObMap<CDbItem>& ports = database.m_mapPorts;
    CObMap<CDbItem>& nodes = database.m_mapNodes;

    // Every address of every device read, dropped ones too.
    std::unordered_set<std::string> addresses;
    addresses.reserve(devices.GetCount() * 2);
    for (const auto& [strKey, pDevice] : devices) {
        for (std::string& strAddress : SplitIpList(pDevice->m_strIpList))
            addresses.insert(std::move(strAddress));
    }

    const KeySet removedDevices = SetOf(doc.m_arrRemovedDevices);
    std::vector<std::string> arrIgnoredLeft = arrIgnored;
    for (auto it = devices.begin(); it != devices.end();) {
        const CDbItem& device = *it.Value();
        const bool bDropped = device.m_bRemoved != 0 || removedDevices.contains(it.Key());
        if (bDropped || device.m_bActive) {
            auto itIgnored = std::find(arrIgnoredLeft.begin(), arrIgnoredLeft.end(), it.Key());
            if (itIgnored != arrIgnoredLeft.end()) {
                result.arrUnignored.push_back(*itIgnored);
                arrIgnoredLeft.erase(itIgnored);
            }
        }
        it = bDropped ? devices.Erase(it) : std::next(it);
    }

    const KeySet unmanagedDevices = SetOf(doc.m_arrUnmanagedDevices);
    const KeySet withoutPorts = SetOf(doc.m_arrDevicesWithoutPorts);
    const KeySet unmanagedPorts = SetOf(doc.m_arrUnmanagedPorts);
    const KeySet removedPorts = SetOf(doc.m_arrRemovedPorts);
    KeySet portAddresses;
    portAddresses.reserve(ports.GetCount());
    for (auto it = ports.begin(); it != ports.end();) {
        CDbItem& port = *it.Value();
        const CDbItem* pDevice = devices.Lookup(port.m_strPortDevice);
        if (pDevice == nullptr || port.m_bPortRemoved != 0 || removedPorts.contains(it.Key())) {
            it = ports.Erase(it);
            continue;
        }
        if (!pDevice->m_bActive)
            port.m_bPortUp = 0;
        const bool bManaged = !unmanagedPorts.contains(it.Key()) && !unmanagedDevices.contains(port.m_strPortDevice)
            && !withoutPorts.contains(port.m_strPortDevice);
        if (!bManaged || !port.m_bPortUp)
            ZeroRates(port);
        // The port's texts stay as they are from here on.
        portAddresses.insert(port.m_strPortPhysAddress.View());
        ++it;
    }

    const KeySet removedNodes = SetOf(doc.m_arrRemovedNodes);
    for (auto it = nodes.begin(); it != nodes.end();) {
        const CDbItem& node = *it.Value();
        const bool bDropped = node.m_bNodeRemoved != 0 || devices.Lookup(node.m_strNodeMac) != nullptr
            || portAddresses.contains(node.m_strNodeMac.View()) || addresses.contains(node.m_strNodeIp.str())
            || removedNodes.contains(it.Key());
        it = bDropped ? nodes.Erase(it) : std::next(it);
    }

    result.pDevices = MakeHubDevices(std::move(devices), doc);
    result.pPorts = MakeHubPorts(std::move(ports));
    result.pNodes = MakeHubNodes(std::move(nodes));
    return result;
}

CObMap<CAlertItem> FilterAlerts(CObMap<CAlertItem>&& alerts, const CZandrelDoc& doc)
{
    const KeySet removed = SetOf(doc.m_arrRemovedAlerts);
    for (auto it = alerts.begin(); it != alerts.end();)
        it = it.Value()->m_bRemoved != 0 || removed.contains(it.Key()) ? alerts.Erase(it) : std::next(it);
    return std::move(alerts);
}
