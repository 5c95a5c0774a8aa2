#pragma once
// The snapshots the data hub hands out: one map of records each, never
// changed once built, with what the pages count of it. A snapshot is built
// off the hub's lock (by a load or a reload thread) and its figures are
// computed then, once; the hub only swaps pointers.
#include "common/records/AlertItem.h"
#include "common/records/DbItem.h"
#include "common/archive/ObMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CZandrelDoc;

// Calls fn(i) for each record of arrRecords from nBegin to below nEnd in
// turn, asking for record i some records before it is reached and for its
// texts once the record is at hand: the records and their texts lie all
// over memory, and a walk over them would otherwise wait for each in turn.
template <class F>
void ForEachFetchingAhead(const std::vector<const CDbItem*>& arrRecords, size_t nBegin, size_t nEnd, F&& fn)
{
    constexpr size_t kRecordsAhead = 16;
    constexpr size_t kTextsAhead = 8;
    for (size_t i = nBegin; i < nEnd; ++i) {
        if (i + kRecordsAhead < nEnd)
            __builtin_prefetch(arrRecords[i + kRecordsAhead]);
        if (i + kTextsAhead < nEnd)
            arrRecords[i + kTextsAhead]->m_texts.Prefetch();
        fn(i);
    }
}
template <class F>
void ForEachFetchingAhead(const std::vector<const CDbItem*>& arrRecords, F&& fn)
{
    ForEachFetchingAhead(arrRecords, 0, arrRecords.size(), std::forward<F>(fn));
}

// Devices, keyed by device MAC.
struct HubDevices {
    CObMap<CDbItem> m_map;
    uint64_t m_nActive = 0;   // managed (not in m_arrUnmanagedDevices) and active
    uint64_t m_nInactive = 0; // managed and not active
    // Sum of every device's availability (percent), held to three decimals
    // after each addition, as the availability gauge adds them.
    double m_dAvailabilitySum = 0;
    // Keys of the devices whose m_bActive is 0, managed or not, sorted.
    std::vector<std::string> m_arrInactiveKeys;

    uint64_t Total() const { return m_map.GetCount(); }
    // The mean availability to three decimals; 0 without devices.
    double MeanAvailability() const;
    // Inactive devices whose key is not in the ignore list.
    uint64_t CountInactiveNotIgnored(const std::vector<std::string>& arrIgnored) const;

    // The devices whose downlink port (m_strDownlinkPort) lies on each
    // parent MAC (the key's text before its "/"), in the map's order; the
    // records are those of m_map.
    std::unordered_map<std::string, std::vector<const CDbItem*>> m_byParent;
    // The devices hanging on the parent; empty for one without.
    const std::vector<const CDbItem*>& DevicesBelow(const std::string& strParentMac) const;
};

// A port's speed and rates as numbers (0 for an empty text): what the
// performance view ranks every port by, read once with the snapshot.
struct HubPortRates {
    const CDbItem* pPort = nullptr;
    double dSpeed = 0;
    double dRcv = 0;
    double dXmt = 0;
    double dMaxRcv = 0;
    double dMaxXmt = 0;
    double dBcast = 0;
    double dMaxBcast = 0;
    double dErr = 0;
    double dMaxErr = 0;
};

// Ports, keyed by port key (device MAC, "/", ifIndex).
struct HubPorts {
    CObMap<CDbItem> m_map;
    // Sum over the ports of the larger of the receive and transmit rates
    // (percent), held to three decimals after each addition.
    double m_dUsageSum = 0;
    // The ports of each device (by m_strPortDevice), in the map's order;
    // the records are those of m_map.
    std::unordered_map<std::string, std::vector<const CDbItem*>> m_byDevice;
    // All records of m_map in its order: a walk over them without following
    // the map's links from record to record.
    std::vector<const CDbItem*> m_arrInOrder;

    uint64_t Total() const { return m_map.GetCount(); }
    double MeanUsage() const; // to three decimals; 0 without ports
    // The device's ports, in the map's order; empty for a device without.
    const std::vector<const CDbItem*>& PortsOf(const std::string& strDevice) const;

    // Every port's rates in one array, device by device (each device's
    // ports in the map's order), and each device's run in it (first, end).
    std::vector<HubPortRates> m_arrRates;
    std::unordered_map<std::string, std::pair<size_t, size_t>> m_rateRuns;
    // The device's run of m_arrRates; empty for a device without ports.
    std::pair<size_t, size_t> RatesOf(const std::string& strDevice) const;
};

// Nodes, keyed by node MAC.
struct HubNodes {
    CObMap<CDbItem> m_map;
    uint64_t m_nDirect = 0;    // connection 1
    uint64_t m_nIndirect = 0;  // connection 2 or more
    uint64_t m_nUnlocated = 0; // any other connection

    uint64_t Total() const { return m_map.GetCount(); }

    // The nodes located on each device (m_strNodeDevice), in the map's
    // order; the records are those of m_map.
    std::unordered_map<std::string, std::vector<const CDbItem*>> m_byDevice;
    // All records of m_map in its order, as HubPorts::m_arrInOrder.
    std::vector<const CDbItem*> m_arrInOrder;
    // The nodes located on the device; empty for one without.
    const std::vector<const CDbItem*>& NodesOn(const std::string& strDevice) const;
};

// Alerts, keyed by alert key.
struct HubAlerts {
    CObMap<CAlertItem> m_map;
    int64_t m_nState = 0;         // kind "State"
    int64_t m_nThreshold = 0;     // kind "Threshold"
    std::string m_strServerPath;  // the server folder the alerts were read from
    std::string m_strGreatestKey; // by AlertKeyLess; empty without alerts
    // The greatest key of the first alerts adopted from this server: alerts
    // up to it were there before the viewer looked. Set by the hub at
    // adoption.
    std::string m_strBaselineKey;

    int64_t Total() const { return static_cast<int64_t>(m_map.GetCount()); }
};

// Snapshot builders: they take the map and compute its figures (the device
// counts need the document's unmanaged devices); never freed on the GUI thread.
std::shared_ptr<HubDevices> MakeHubDevices(CObMap<CDbItem> map, const CZandrelDoc& doc);
std::shared_ptr<HubPorts> MakeHubPorts(CObMap<CDbItem> map);
std::shared_ptr<HubNodes> MakeHubNodes(CObMap<CDbItem> map);
// The same with the map's records in its order, as a walk over the map that
// the caller made anyway collected them: a large map's walk waits on memory
// at every entry.
std::shared_ptr<HubPorts> MakeHubPorts(CObMap<CDbItem> map, std::vector<const CDbItem*> arrInOrder);
std::shared_ptr<HubNodes> MakeHubNodes(CObMap<CDbItem> map, std::vector<const CDbItem*> arrInOrder);
std::shared_ptr<HubAlerts> MakeHubAlerts(CObMap<CAlertItem> map, const std::string& strServerPath);

// A node's connection: 1 direct, 2 or more indirect, else unlocated.
enum class NodeConnection {
    Direct,
    Indirect,
    Unlocated
};
NodeConnection NodeConnectionOf(const CDbItem& node);

// A record copied whole into a new object.
std::unique_ptr<CDbItem> CloneDbItem(const CDbItem& item);
// A map of copies of every record, in the same order.
CObMap<CDbItem> CloneDbMap(const CObMap<CDbItem>& map);
