#pragma once
// The resolution of the links between the monitored devices into uplink and
// downlink ports: for every device the port of its own that leads towards
// the root of the network (its uplink) and the port of its parent on which it
// hangs (its downlink), as port keys. It starts from a root device chosen
// from the routes (the router with the most routes through other known
// routers) or, without routes, from the forwarding tables (the switch with
// the most ports that see other switches), grows the tree outwards by a fixed
// sequence of rules, and lets the permanent connections of the settings
// override the result.
//
// The resolver works on a copy of the records taken by the caller and
// returns the device fields to write. It never makes a device its own
// ancestor: a link that would close a loop is refused and reported.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "service/scan/topology/DownlinkInput.h"

// A device's new uplink and downlink port keys.
struct DownlinkWrite {
    std::string strDevice;
    std::string strUplinkPort;
    std::string strDownlinkPort;
};

struct DownlinkResult {
    std::vector<DownlinkWrite> arrWrites; // in the order to apply
    std::vector<std::string> arrRefused;  // one text per link refused because it closed a loop
};

class CDownlinkResolver {
public:
    explicit CDownlinkResolver(const DownlinkInput& input);

    // The pause between devices, called once per device while the address
    // map is built; none by default.
    std::function<void()> m_fnPause;

    // Steps 1 to 9: the working maps, the root, the growth of the tree and
    // the fields to write.
    DownlinkResult Resolve();

    // The roots: from the route counts, and from the switch-port counts over
    // the devices not yet placed. Empty when none qualifies.
    std::string FindRootByRoutes();
    std::string FindRootByPorts();

    // The growth rules. Those returning bool say whether they placed more
    // devices.
    bool LinkByRoutes();
    void LinkByAddressBlock();
    void PlaceBelow(std::string_view strDevice);
    bool LinkByLearntAddresses();
    void LinkByMutualPorts();
    void LinkByPointToPoint();
    bool LinkByLargestNeighbour();
    void LinkByUplinkCandidates();

private:
    // The resolver's work lies in three files: this class's own (ids, links,
    // steps 8 and 9), DownlinkResolverMaps.cpp (steps 1 to 7) and
    // DownlinkResolverRules.cpp (the roots and the growth rules).
    static constexpr std::string_view kZeroMac = "000000000000";
    // The text before the first "/" (the whole text when there is none).
    static std::string_view DevicePart(std::string_view str) { return str.substr(0, str.find('/')); }
    // The key of a pair of ids in one number.
    static uint64_t PairKey(int a, int b)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
    }

    static constexpr int kNone = -1;
    // A port's address that no other text shares (see MapPortOwners).
    static constexpr int kUnshared = -2;

    // One per port of the input, some 150,000 of them for each pass: 24 bytes.
    struct Port {
        int nKey = kNone;     // id of the port key: device, "/", ifIndex
        int nDevice = kNone;  // id of m_strPortDevice
        int nAddress = kNone; // id of the port's own address, kUnshared, or kNone when empty
        // The ids of the switch addresses: nSwitchCount from nSwitchFirst in
        // m_arrSwitchIds (see Switch).
        uint32_t nSwitchFirst = 0;
        uint32_t nSwitchCount = 0;
        // Distinct devices owning the switch addresses. Only none, one and
        // more than one differ: the count stops at its largest value.
        uint16_t nNeighbours = 0;
        bool bEthernet : 1 = false;
        bool bUp : 1 = false;
        bool bRemoved : 1 = false;
        bool bHasSwitchMacs : 1 = false; // m_strPortSwitchMacs is not empty
        bool bOneMacText : 1 = false;    // m_strPortSwitchMacs is 12 characters long
    };
    static_assert(sizeof(Port) == 24);
    struct Learnt {
        int nPort = kNone;   // the port that learnt the address
        int nNeighbours = 0; // the neighbour count stored with it
        bool bSeen = false;  // an entry was ever stored for the address
        bool bPresent = false;
    };
    struct DeviceState {
        int nDevice = kNone; // index into the devices, kNone when not a known device
        bool bPlaced = false;
        bool bHasLink = false;        // entries in the uplink and downlink maps
        int nUplink = kNone;          // port key id, or kNone for an empty uplink
        int nDownlink = kNone;        // port or device key id, or kNone for an empty downlink
        int nParent = kNone;          // the device key id of the downlink
        int nUplinkCandidate = kNone; // port index
        int nAddressPort = kNone;     // port index
        int nSwitchPorts = 0;
        int nSwitchEntries = 0; // "; "-separated entries of its current ports' switch address texts
        bool bHasSwitchText = false;
        std::vector<int> arrPorts; // port indexes in map order
    };

    // Texts and their ids: addresses, device keys and port keys share one
    // numbering. The ports' keys take the first ids, in the order of their
    // texts (m_arrKeyPorts), so that they need no entry in the table of the
    // other texts. Id takes a text that lasts as long as the resolver (one
    // of the input or of the table); KeepId copies a text made here when it
    // is new.
    void NumberPortKeys();
    int Id(std::string_view str);
    int KeepId(std::string str);
    int FindId(std::string_view str) const;
    std::string_view KeyText(size_t nKey) const { return m_input.View(m_input.arrPorts[m_arrKeyPorts[nKey]].strKey); }
    std::string_view Text(int nId) const
    {
        const size_t n = static_cast<size_t>(nId);
        return n < m_arrKeyPorts.size() ? KeyText(n) : *m_arrTexts[n - m_arrKeyPorts.size()];
    }
    size_t TextCount() const { return m_arrKeyPorts.size() + m_arrTexts.size(); }
    std::span<const int> Switch(const Port& p) const
    {
        return {m_arrSwitchIds.data() + p.nSwitchFirst, p.nSwitchCount};
    }
    // The value for the id in a table by id; kNone beyond its end.
    static int At(const std::vector<int>& arr, int nId);
    // The same for the tables by port address id, and a present id's index.
    int AtAddress(const std::vector<int>& arr, int nId) const { return At(arr, nId - m_nFirstAddress); }
    size_t AddressIndex(int nId) const { return static_cast<size_t>(nId - m_nFirstAddress); }
    DeviceState& State(int nId);
    const DeviceState* FindState(int nId) const;
    bool IsKnownDevice(int nId) const;
    bool IsPlaced(int nId) const;
    bool IsUsed(int nKey) const;
    void SetUsed(int nKey, bool bUsed);
    int DeviceIdOfLink(std::string_view strLink);

    // Steps 1 to 7: the working maps, one step a function, in this order.
    void BuildWorkingMaps();
    void NumberKeysAndDevices();
    void MapDeviceAddresses();
    void MapNodeDevices();
    void CountRoutes();
    void ReadPorts();
    void MapPortOwners();
    void CountNeighbours();
    void SurveyPorts();
    void NoteUniquePort(std::vector<int>& arrFirstPort, size_t nPort);
    void NoteDevicePort(size_t nPort);
    void TakeAddressPortsAsCandidates();
    void LearnAddress(std::unordered_map<int, Learnt>& mapLearnt, int nAddress, int nPort, int nNeighbours) const;
    void Grow();
    std::vector<DownlinkWrite> WriteOut();

    // Links X under the parent (a port key, or a device key alone) through
    // X's port U; refused, and reported, when it would make X its own ancestor.
    bool Link(int nDevice, int nParentKey, int nUplinkKey);
    bool ClosesLoop(int nDevice, int nParent) const;
    void Unlink(int nDevice);
    void Refuse(int nDevice, std::string_view strUplink, std::string_view strDownlink);

    const DownlinkInput& m_input;
    std::deque<std::string> m_arrKept; // the texts made here; a deque keeps them in place
    // Views of the input's texts or of m_arrKept, and their ids (device
    // keys, switch and node MACs, the keys made here; not the port keys).
    // The map's nodes lie in large blocks given back whole at the end: none
    // stays behind in the thread's heap.
    std::pmr::monotonic_buffer_resource m_idMemory {1 << 20};
    std::pmr::unordered_map<std::string_view, int> m_mapIds {&m_idMemory};
    std::vector<const std::string_view*> m_arrTexts; // by id after the port keys: the keys of m_mapIds
    std::vector<uint32_t> m_arrKeyPorts;             // by port key id: a port with that key
    std::unordered_map<int, DeviceState> m_mapStates;

    std::vector<Port> m_arrPorts;
    std::vector<int> m_arrSwitchIds;                     // the ports' switch address ids, port after port
    std::unordered_map<std::string, int> m_mapAddresses; // address -> device key id
    std::vector<std::pair<int, int>> m_arrNodeDevices;   // node MAC id, device key id
    std::unordered_map<int, int> m_mapNodeDevice;        // node MAC id -> device key id
    std::vector<std::pair<int, std::pair<int64_t, int64_t>>> m_arrRouteCounts; // device, direct, indirect
    int m_nFirstAddress = 0;                     // the ids of the tables by port address id start here
    std::vector<int> m_arrPortOwner;             // by port address id: device key id
    std::vector<int> m_arrUniquePort;            // by port address id: port index
    std::unordered_map<int, Learnt> m_mapLearnt; // switch address id -> learning port
    std::vector<int> m_arrSwitchPortOrder;       // device key ids in order of first count

    struct RouteInfo {
        int nRouter = kNone;  // device key id of the router address
        int nNextHop = kNone; // device key id of the next hop
        std::string_view strIfIndex;
    };
    std::vector<RouteInfo> m_arrRoutes; // current routes between known addresses, in map order
    std::unordered_map<uint64_t, std::vector<int>> m_mapRoutesByPair; // (router, next hop) -> routes

    std::vector<char> m_arrUsed; // by port key id
    int m_nPlaced = 0;
    std::vector<std::string> m_arrRefused;
    std::unordered_map<std::string, bool> m_mapRefusedSeen;
};
