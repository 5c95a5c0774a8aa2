#pragma once
// The layers of the network map: VLANs, routers and devices, ports and end
// nodes, built as a tree of CNetMapNode from the hub's snapshots, the
// settings snapshot and the view options. Plain logic without widgets: the
// view runs it on a worker thread and hands the tree to the map control.
//
// Each layer hangs its nodes under the nodes of the layers before it, found
// through three node maps (VLAN name, device key, port key). The VLAN states
// and device VLAN lists of the last whole-network build are kept by the
// view (MapLayerMemory) for the VLAN explorations, which run no VLAN layer.
//
// Texts from devices and hosts go only into node fields and detail texts;
// nothing here parses a detail text back.
#include "common/settings/ZandrelDoc.h"
#include "common/text/DateTimeText.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/core/config/ViewerSettings.h"
#include "viewer/views/controls/NetMapNode.h"

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Exploration levels of the network view.
enum MapLevel : int {
    MAP_LEVEL_NETWORK = -1,
    MAP_LEVEL_VLAN = 0,
    MAP_LEVEL_ROUTER = 1,
    MAP_LEVEL_DEVICE = 2,
    MAP_LEVEL_PORT = 3
};

// What the VLAN layer of a whole-network build leaves for later builds.
struct MapLayerMemory {
    // VLAN name to state word ("up", "down", "unmanaged" or ""), names in
    // the order the ports first named them.
    std::vector<std::string> arrVlans;
    std::unordered_map<std::string, std::string> mapVlanStates;
    // Device MAC to its VLAN entries ("0" for ports without VLAN), in order.
    std::unordered_map<std::string, std::vector<std::string>> mapDeviceVlans;
};

// What a build reads: snapshots only, never copies of whole maps.
struct MapBuildInputs {
    std::shared_ptr<const HubDevices> pDevices;
    std::shared_ptr<const HubPorts> pPorts;
    std::shared_ptr<const HubNodes> pNodes;
    std::shared_ptr<const CZandrelDoc> pSettings;
    CViewerSettings options; // the view options ("View Items ...")
    bool bLinkTips = true;   // device link texts are written only for link tips
    int nLevel = MAP_LEVEL_NETWORK;
    std::string strKey; // the explored item's key
};

// Node maps looked up by string_view, without a copy of the key.
struct MapKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view strKey) const noexcept { return std::hash<std::string_view>()(strKey); }
};
using MapNodeIndex = std::unordered_map<std::string, CNetMapNode*, MapKeyHash, std::equal_to<>>;
// The port nodes, looked up by port key, one node a key (a node recorded
// later under a key replaces the earlier one). A key the ports snapshot
// holds has its node at the key's place in the snapshot's index
// (CObMap::PlaceOf): one pointer a place, and the end nodes find their
// port's record and node in one look-up. A port node whose key the
// snapshot does not hold (a record whose fields name another key than its
// own) goes in a map beside. A whole-network build's array lies in the
// arena of the nodes made on the build's thread.
class CMapPortIndex {
public:
    CMapPortIndex() = default;
    CMapPortIndex(std::shared_ptr<const HubPorts> pPorts, const MapArena& arena);

    // Records the node under its Item().strPortKey, whose place in the
    // snapshot's index is nPlace (its PlaceOf: npos for a key the snapshot
    // does not hold).
    void Record(CNetMapNode* pNode, size_t nPlace);
    // Fetches the entry of nPlace into the cache ahead of its Record.
    void Prefetch(size_t nPlace) const
    {
        if (nPlace < m_arrAtPlace.size())
            __builtin_prefetch(&m_arrAtPlace[nPlace], 1);
    }
    CNetMapNode* Find(std::string_view strKey) const;
    // The node of the snapshot's key at nPlace (its PlaceOf; npos gives null).
    CNetMapNode* AtPlace(size_t nPlace) const { return nPlace < m_arrAtPlace.size() ? m_arrAtPlace[nPlace] : nullptr; }
    bool empty() const { return m_nCount == 0; }
    size_t size() const { return m_nCount; }
    bool Prepared() const { return m_pPorts != nullptr; } // made over a snapshot
    // Every node recorded, once.
    template <class Fn>
    void ForEach(Fn fn) const
    {
        for (CNetMapNode* pNode : m_arrAtPlace) {
            if (pNode != nullptr)
                fn(pNode);
        }
        for (const auto& entry : m_mapOthers)
            fn(entry.second);
    }

private:
    std::shared_ptr<const HubPorts> m_pPorts; // kept while its places are
    std::vector<CNetMapNode*, ArenaAllocator<CNetMapNode*>> m_arrAtPlace;
    MapNodeIndex m_mapOthers;
    size_t m_nCount = 0;
};

// The tree of one build with its node maps (which own nothing) and the
// item count: every node made, plus 1 for an explored level.
struct MapTree {
    std::unique_ptr<CNetMapNode> pRoot;
    MapNodeIndex vlanNodes;
    MapNodeIndex deviceNodes;
    CMapPortIndex portNodes;
    int nItemCount = 0;
};

class CMapTreeBuilder {
public:
    // The inputs' snapshots must not be null. The nodes are made in arenas
    // of pArenas, which the caller keeps across builds so that a rebuild
    // writes over the memory of a tree already gone (null: arenas of the
    // build's own).
    CMapTreeBuilder(const MapBuildInputs& inputs, MapLayerMemory& memory, CMapArenaStore* pArenas = nullptr);

    // The tree of the inputs' level with the layers of strLayers ("0;"
    // VLANs, "1;" routers, "2;" devices, "3;" ports, "4;" end nodes): the
    // whole network under a "Network View" root, or the explored item as
    // the root. A root with one child is not promoted and nothing is
    // sorted: the view does both. An explored item that is not there gives
    // no root.
    MapTree Build(std::string_view strLayers);

    // The layers, as Build calls them (usable one by one on the tree).
    void BuildVlanLayer(CNetMapNode* pParent);
    CNetMapNode* AddVlanNode(CNetMapNode* pParent, const std::string& strVlan);
    void BuildDeviceLayer(CNetMapNode* pParent, bool bRouters, bool bDevices);
    std::string FindTopDevice();
    void CountUplinkChain(size_t nDevice);
    void AddDownlinkDevices(const std::string& strMac, CNetMapNode* pNode, bool bRouters, bool bDevices);
    CNetMapNode* AddDeviceNode(CNetMapNode* pParent, const CDbItem* pDevice, bool bRouters, bool bDevices);
    void BuildPortLayer(CNetMapNode* pParent);
    CNetMapNode* AddPortNode(CNetMapNode* pParent, const CDbItem* pPort);
    void BuildEndpointLayer(CNetMapNode* pParent);

    MapTree TakeTree() { return std::move(m_tree); }

private:
    // The devices layer's working set: the devices still to place, in the
    // devices map's order, with indexes by key and by downlink device.
    struct WorkingDevices {
        std::vector<const CDbItem*> arrDevices;
        std::vector<std::string_view> arrKeys;
        std::vector<char> arrPresent;
        std::vector<char> arrVisited;
        std::vector<size_t> arrVisitedList;
        std::vector<int> arrCounts;
        std::vector<unsigned> arrWalkStamp;
        unsigned nStamp = 0;
        std::unordered_map<std::string_view, size_t> byKey;
        std::unordered_map<std::string_view, std::vector<size_t>> byDownlink;

        // The index of a present device; npos when it is not there.
        size_t Find(std::string_view strKey) const;
        void DropVisited();
    };

    // What one thread of a layer's item loop writes to: the joined-key and
    // detail text buffers, the date texts already made and the arena its
    // nodes are made in (one per thread and build; see NodeArena).
    struct Scratch {
        std::string strJoined;
        std::string strKey; // an end node's port key
        std::string strDetail;
        // See DateText; made by PrepareDates.
        std::vector<std::pair<int64_t, std::string>, ArenaAllocator<std::pair<int64_t, std::string>>> arrDates;
        CDateTimeTexts dates;
        MapArena pArena;
        NetMapArena nodeArena; // pArena as the nodes hold it
    };
    // The scratch's arena, taken on first use, and as its nodes hold it.
    const MapArena& ScratchArena(Scratch& scratch) const;
    const NetMapArena& NodeArena(Scratch& scratch) const;
    // The arena of the build's lists of nodes made (one entry a record),
    // taken on first use: gone with the builder, or the next build.
    template <class T>
    ArenaAllocator<T> TemporaryMemory();
    // A port's or an end node's node, made without parent: the layers make
    // these on several threads, then hang them in the records' order.
    struct MadeNode {
        CNetMapNode* pParent = nullptr;
        std::unique_ptr<CNetMapNode> pNode;
        // A port's node: its key's place in the ports snapshot's index, found
        // on the thread that made it, where its key is still in the cache.
        size_t nPlace = CObMap<CDbItem>::npos;
    };

    // Hangs the nodes of the list under their parents in its order (as
    // AddNode), calls fnHung(pNode, made) for each node hung, and empties
    // the list.
    template <class Fn>
    void HangMadeNodes(std::vector<MadeNode, ArenaAllocator<MadeNode>>& arrMade, const Fn& fnHung);
    // The list of nCount empty entries for a layer's nodes made, in the
    // temporary arena.
    std::vector<MadeNode, ArenaAllocator<MadeNode>>& MadeNodes(size_t nCount);

    // A new node under pParent (null: the root, unless the tree has one).
    CNetMapNode* MakeNode(CNetMapNode* pParent, const NetMapNodeTexts& texts, MapColour crLink, int nType);
    // A device node moved under its port: the link texts go.
    static void DropLinkTexts(CNetMapNode& node);
    const CDbItem* Device(std::string_view strKey) const;
    const CDbItem* Port(std::string_view strKey) const;
    bool DeviceUnmanaged(std::string_view strMac) const;
    // Hangs a node made without parent under pParent (null: as the root,
    // unless the tree has one) and counts it.
    CNetMapNode* AddNode(CNetMapNode* pParent, std::unique_ptr<CNetMapNode> pNode);
    // A port record's texts up to its last-seen time, read in one pass:
    // the port layer reads most of them.
    using PortTexts = std::array<std::string_view, CDbItemTexts::k_m_strPortLastSeen + 1>;
    static PortTexts ReadPortTexts(const CDbItem& port);
    std::string_view PortState(const PortTexts& texts, bool bPortUp, Scratch& scratch) const;
    // The local date and time of seconds as text, made once for each
    // moment while no other moment of the last few thousand takes its
    // place: the records of one scan share their times. Valid until the
    // next call.
    static const std::string& DateText(std::string_view strSeconds, Scratch& scratch);
    static constexpr size_t kKeptDates = 4096;
    // The scratch's date texts made in the temporary arena, on the build's
    // thread, before any thread uses the scratch.
    void PrepareDates(Scratch& scratch);
    const std::string& DateText(std::string_view strSeconds) { return DateText(strSeconds, m_scratch); }
    // The parent of a port's node in the port layer, null for none.
    CNetMapNode* PortParent(const PortTexts& port, CNetMapNode* pParent, Scratch& scratch) const;
    // A port's node without parent; null when the options or the state
    // leave it out.
    std::unique_ptr<CNetMapNode> MakePortNode(const CDbItem& port, const PortTexts& texts, Scratch& scratch) const;
    // An end node's node and parent; no node when it is left out.
    MadeNode MakeEndpointNode(const CDbItem& end, CNetMapNode* pParent, Scratch& scratch) const;
    // Runs fnChunk(nBegin, nEnd, scratch) over 0 to nCount in runs of
    // consecutive items, on several threads for many items (SpreadWork),
    // each thread with its own scratch.
    template <class Fn>
    void ForChunks(size_t nCount, const Fn& fnChunk);
    std::string DeviceAddress(const CDbItem& device) const;
    // Device node texts and type, as the device layer and the neighbour
    // devices of the end node layer make them; strAddress is the device's
    // DeviceAddress, worked out once for all of them.
    std::string DeviceDetail(const CDbItem& device, std::string_view strAddress);
    int DeviceType(const CDbItem& device) const;
    NetMapItemFields DeviceFields(const CDbItem& device, const std::string& strAddress) const;
    // The link texts of a device node, names and addresses form. bShortForm
    // writes the ifIndex for a missing port record; without it the part is
    // left out.
    void DeviceLinkTexts(const CDbItem& device, const CDbItem* pParentDevice, bool bShortForm, std::string& strByName,
                         std::string& strByAddress) const;
    // The device node of d for a move: the last entry of the port's VLAN
    // list with a node under d's MAC, "@" and the entry; else under the MAC.
    CNetMapNode* DeviceNodeForPort(const CDbItem& device, const std::string& strPortKey);
    CNetMapNode* Lookup(const MapNodeIndex& index, std::string_view strKey) const;
    CNetMapNode* Lookup(const CMapPortIndex& index, std::string_view strKey) const;
    void RecordPortNode(CNetMapNode* pNode);
    void RecordPortNode(CNetMapNode* pNode, size_t nPlace);
    // strFirst, chSeparator, strSecond in the scratch's buffer (the
    // builder's own without one), valid until the next call.
    static std::string_view Joined(Scratch& scratch, std::string_view strFirst, char chSeparator,
                                   std::string_view strSecond);
    std::string_view Joined(std::string_view strFirst, char chSeparator, std::string_view strSecond)
    {
        return Joined(m_scratch, strFirst, chSeparator, strSecond);
    }
    bool LinkTipsOn() const { return m_inputs.bLinkTips; }

    const MapBuildInputs& m_inputs;
    const CZandrelDoc& m_doc;
    const CViewerSettings& m_options;
    MapLayerMemory& m_memory;
    CMapArenaStore* m_pArenas;
    std::unordered_set<std::string_view> m_setUnmanagedDevices;
    std::unordered_set<std::string_view> m_setUnmanagedPorts;
    std::vector<std::string> m_arrEndpointWords; // router, server, workstation, printer
    WorkingDevices m_work;
    MapTree m_tree;
    Scratch m_scratch;                                         // the layers' own, on the builder's thread
    std::vector<Scratch> m_arrScratch;                         // one per thread of ForChunks
    MapArena m_pTemporary;                                     // see TemporaryMemory
    std::vector<MadeNode, ArenaAllocator<MadeNode>> m_arrMade; // see MadeNodes
    // Some device node is recorded under a MAC, "@" and a VLAN: only then
    // are such keys worth looking up.
    bool m_bVlanDeviceKeys = false;
};
