#include "viewer/core/hub/DatabaseFilter.h"

#include "common/records/DeviceIpList.h"
#include "common/settings/ZandrelDoc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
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
    // The texts read in one pass, as the block holds them.
    CTextBlock::CCursor cursor(port.m_texts);
    for (size_t i = 0; i < CDbItemTexts::nTextCount; ++i) {
        const std::string_view strText = cursor.Next(i);
        builder.Add(i, IsZeroedRate(i) ? std::string_view("0") : strText);
    }
    port.m_texts.Assign(builder);
}

KeySet SetOf(const std::vector<std::string>& arr)
{
    return KeySet(arr.begin(), arr.end());
}

// A set of texts that stay where they are while it is used, for the sets as
// large as the data: open addressing over one array of hashes and places, so
// that a look-up costs one cache line (and the text only when the hashes
// match). Past some megabytes the set outgrows the caches and each slot
// reached is a wait on memory; the set is therefore filled at once, with the
// slots of the next texts fetched while the current one is entered. Most
// look-ups are of texts not in the set (node MACs among port addresses): a
// bit per hash, eight for each slot, an eighth of the slots' size, tells
// most of those at once, and only the others read the slots. Look-ups go by
// hashes computed ahead, their bits fetched while the texts before them are
// looked up.
class LargeKeySet {
public:
    // How many texts ahead a slot is fetched.
    static constexpr size_t kAhead = 16;

    // The device map's hash: a node's MAC is hashed once for both.
    static size_t Hash(std::string_view str) { return CObMap<CDbItem>::KeyHash(str); }

    explicit LargeKeySet(std::vector<std::string_view> arrTexts)
        : m_arrTexts(std::move(arrTexts))
    {
        size_t nSlots = 16;
        while (3 * nSlots < 4 * m_arrTexts.size())
            nSlots *= 2;
        m_arrSlots.resize(nSlots);
        m_nMask = nSlots - 1;
        m_arrBits.resize(nSlots / 8);
        m_nBitShift = static_cast<unsigned>(64 - std::countr_zero(nSlots * 8));
        std::array<size_t, kAhead> arrHashes {};
        const size_t nTexts = m_arrTexts.size();
        for (size_t i = 0; i < std::min(kAhead, nTexts); ++i)
            FetchSlot(arrHashes[i] = Hash(m_arrTexts[i]));
        for (size_t i = 0; i < nTexts; ++i) {
            const size_t nHash = arrHashes[i % kAhead];
            if (i + kAhead < nTexts)
                FetchSlot(arrHashes[i % kAhead] = Hash(m_arrTexts[i + kAhead]));
            Enter(i, nHash);
        }
    }

    // Brings what a look-up of a text with this hash reads first, its bit,
    // towards the cache.
    void Fetch(size_t nHash) const { __builtin_prefetch(&m_arrBits[BitOf(nHash) / 64]); }

    bool Contains(std::string_view str, size_t nHash) const
    {
        const size_t nBit = BitOf(nHash);
        if ((m_arrBits[nBit / 64] >> (nBit % 64) & 1) == 0)
            return false;
        for (size_t i = nHash & m_nMask; m_arrSlots[i].nPlace != 0; i = (i + 1) & m_nMask) {
            if (Matches(m_arrSlots[i], nHash, str))
                return true;
        }
        return false;
    }
    bool Contains(std::string_view str) const { return Contains(str, Hash(str)); }

private:
    struct Slot {
        uint32_t nHash;  // the low half of the text's hash
        uint32_t nPlace; // 1 + the text's place in m_arrTexts; 0: free
    };

    void FetchSlot(size_t nHash) const { __builtin_prefetch(&m_arrSlots[nHash & m_nMask]); }
    // The hash's bit: its highest bits, where the slot is chosen by its
    // lowest.
    size_t BitOf(size_t nHash) const { return nHash >> m_nBitShift; }

    // Enters text n unless an equal text is there.
    void Enter(size_t n, size_t nHash)
    {
        const size_t nBit = BitOf(nHash);
        m_arrBits[nBit / 64] |= uint64_t {1} << (nBit % 64);
        size_t i = nHash & m_nMask;
        for (; m_arrSlots[i].nPlace != 0; i = (i + 1) & m_nMask) {
            if (Matches(m_arrSlots[i], nHash, m_arrTexts[n]))
                return;
        }
        m_arrSlots[i] = {static_cast<uint32_t>(nHash), static_cast<uint32_t>(n + 1)};
    }
    bool Matches(const Slot& slot, size_t nHash, std::string_view str) const
    {
        return slot.nHash == static_cast<uint32_t>(nHash) && m_arrTexts[slot.nPlace - 1] == str;
    }

    std::vector<std::string_view> m_arrTexts;
    std::vector<Slot> m_arrSlots;
    size_t m_nMask = 0;
    std::vector<uint64_t> m_arrBits;
    unsigned m_nBitShift = 0;
};

// Walks a map of records whose look-ups by a key text of each (fnKey) would
// each wait on memory: the key's hash is computed kAhead entries ahead and
// handed to fnFar, and again kAhead / 2 entries ahead to fnNear, so that
// they fetch what the look-up will read (the slot, then the entry it
// points to) while the entries before it are handled. fnEach gets each
// entry with its key's hash and returns the next entry, so that it may
// remove the entry it got (never one ahead).
template <class KeyOf, class Far, class Near, class Each>
void WalkFetchingAhead(CObMap<CDbItem>& map, KeyOf fnKey, Far fnFar, Near fnNear, Each fnEach)
{
    constexpr size_t kAhead = LargeKeySet::kAhead;
    std::array<size_t, kAhead> arrHashes {};
    auto itFar = map.begin();
    size_t nFar = 0; // entries hashed so far
    const auto fnHashFar = [&] {
        fnFar(arrHashes[nFar++ % kAhead] = LargeKeySet::Hash(fnKey(*itFar.Value())));
        ++itFar;
    };
    while (nFar < kAhead && itFar != map.end())
        fnHashFar();
    for (auto [it, n] = std::pair(map.begin(), size_t {0}); it != map.end(); ++n) {
        const size_t nHash = arrHashes[n % kAhead];
        if (itFar != map.end())
            fnHashFar();
        if (n + kAhead / 2 < nFar)
            fnNear(arrHashes[(n + kAhead / 2) % kAhead]);
        it = fnEach(it, nHash);
    }
}

} // namespace

FilteredDatabase FilterDatabase(CDatabaseFile&& database, const CZandrelDoc& doc,
                                const std::vector<std::string>& arrIgnored)
{
    FilteredDatabase result;
    CObMap<CDbItem>& devices = database.m_mapDevices;
    CObMap<CDbItem>& ports = database.m_mapPorts;
    CObMap<CDbItem>& nodes = database.m_mapNodes;

    // Every address of every device read, dropped ones too (the lists stay
    // here while the set views them).
    std::vector<std::vector<std::string>> arrAddressLists;
    arrAddressLists.reserve(devices.GetCount());
    size_t nAddresses = 0;
    for (const auto& [strKey, pDevice] : devices)
        nAddresses += arrAddressLists.emplace_back(SplitIpList(pDevice->m_strIpList)).size();
    std::vector<std::string_view> arrAddresses;
    arrAddresses.reserve(nAddresses);
    for (const std::vector<std::string>& arrList : arrAddressLists)
        arrAddresses.insert(arrAddresses.end(), arrList.begin(), arrList.end());
    const LargeKeySet addresses(std::move(arrAddresses));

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
    std::vector<std::string_view> arrPortAddresses;
    arrPortAddresses.reserve(ports.GetCount());
    // The records kept, in the map's order, for the snapshots.
    std::vector<const CDbItem*> arrPortsKept;
    arrPortsKept.reserve(ports.GetCount());
    // The ports' device look-ups, fetched ahead.
    WalkFetchingAhead(
        ports, [](const CDbItem& port) { return port.m_strPortDevice.View(); },
        [&](size_t nHash) { devices.FetchSlot(nHash); }, [&](size_t nHash) { devices.FetchEntry(nHash); },
        [&](CObMap<CDbItem>::const_iterator it, size_t nHash) {
            CDbItem& port = *it.Value();
            const CDbItem* pDevice = devices.Lookup(port.m_strPortDevice.View(), nHash);
            if (pDevice == nullptr || port.m_bPortRemoved != 0 || removedPorts.contains(it.Key()))
                return ports.Erase(it);
            if (!pDevice->m_bActive)
                port.m_bPortUp = 0;
            const bool bManaged = !unmanagedPorts.contains(it.Key()) && !unmanagedDevices.contains(port.m_strPortDevice)
                && !withoutPorts.contains(port.m_strPortDevice);
            if (!bManaged || !port.m_bPortUp)
                ZeroRates(port);
            // The port's texts stay as they are from here on.
            arrPortAddresses.push_back(port.m_strPortPhysAddress.View());
            arrPortsKept.push_back(&port);
            return std::next(it);
        });
    const LargeKeySet portAddresses(std::move(arrPortAddresses));

    // A node's MAC is hashed ahead once for both the device map and the set
    // of port addresses, which hash alike; the look-ups in the two are
    // fetched ahead.
    const KeySet removedNodes = SetOf(doc.m_arrRemovedNodes);
    std::vector<const CDbItem*> arrNodesKept;
    arrNodesKept.reserve(nodes.GetCount());
    WalkFetchingAhead(
        nodes, [](const CDbItem& node) { return node.m_strNodeMac.View(); },
        [&](size_t nHash) {
            devices.FetchSlot(nHash);
            portAddresses.Fetch(nHash);
        },
        [&](size_t nHash) { devices.FetchEntry(nHash); },
        [&](CObMap<CDbItem>::const_iterator it, size_t nHash) {
            const CDbItem& node = *it.Value();
            const std::string_view strMac = node.m_strNodeMac.View();
            const bool bDropped = node.m_bNodeRemoved != 0 || devices.Lookup(strMac, nHash) != nullptr
                || portAddresses.Contains(strMac, nHash) || addresses.Contains(node.m_strNodeIp.View())
                || removedNodes.contains(it.Key());
            if (bDropped)
                return nodes.Erase(it);
            arrNodesKept.push_back(&node);
            return std::next(it);
        });

    result.pDevices = MakeHubDevices(std::move(devices), doc);
    result.pPorts = MakeHubPorts(std::move(ports), std::move(arrPortsKept));
    result.pNodes = MakeHubNodes(std::move(nodes), std::move(arrNodesKept));
    return result;
}

CObMap<CAlertItem> FilterAlerts(CObMap<CAlertItem>&& alerts, const CZandrelDoc& doc)
{
    const KeySet removed = SetOf(doc.m_arrRemovedAlerts);
    for (auto it = alerts.begin(); it != alerts.end();)
        it = it.Value()->m_bRemoved != 0 || removed.contains(it.Key()) ? alerts.Erase(it) : std::next(it);
    return std::move(alerts);
}
