// The resolver's roots and growth rules (step 8 runs them).
#include "service/scan/topology/DownlinkResolver.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {

// Picks a root device and attaches other devices below it, reading the maps filled by
// BuildWorkingMaps, which has to run first. The root finders only choose a key and return it as
// text, empty when there is no choice. The growth rules look for a port pair that ties a device to
// a parent and hand it to Link as child device, parent key and the child's own port key; the route
// rule writes the device state itself. They share the placed flags and the used-port marks, so
// what one rule links narrows what the next may take. Rules that return bool tell whether
// placement advanced, the others report nothing.
constexpr std::string_view kChassisPrefix = "1.3.6.1.4.1.9";

// Linear search, used on the switch address ids of a single port.
bool Holds(std::span<const int> arr, int n)
{
    return std::find(arr.begin(), arr.end(), n) != arr.end();
}

} // namespace

// ---------------------------------------------------------------- roots

std::string CDownlinkResolver::FindRootByRoutes()
{
    // The direct limit starts at the maximum so that the first router can pass it, while the
    // indirect count starts at 0, so a router without type "4" routes is taken only if it is a
    // permanent root.
    uint32_t nBestDirect = std::numeric_limits<uint32_t>::max();
    uint32_t nBestIndirect = 0;
    bool bPinned = false;
    int nBest = kNone;
    auto isPermanentRoot = [this](std::string_view strKey) {
        if (!m_input.bPermanentConnections)
            return false;
        // An entry with a ";" does not name a root, even when its device part matches the key.
        return std::any_of(
            m_input.arrPermanentConnections.begin(), m_input.arrPermanentConnections.end(),
            [&](const std::string& e) { return DevicePart(e) == strKey && e.find(';') == std::string::npos; });
    };
    // Routers are tried in the order of their first counted route. Each one taken sets new limits
    // for the rest: after counts of 5 direct and 3 indirect, a router with 4 and 7 is taken, and
    // one with 6 and 9 is then passed over because 6 is above 4. Equal indirect counts keep the
    // earlier router.
    for (const auto& [nDevice, counts] : m_arrRouteCounts) {
        const uint32_t nDirect = static_cast<uint32_t>(counts.first);
        const uint32_t nIndirect = static_cast<uint32_t>(counts.second);
        bool bTake;
        if (isPermanentRoot(Text(nDevice))) {
            // The first permanent root replaces any choice made so far, whatever its counts; later
            // ones must beat it. bPinned is therefore read here before it is set below.
            bTake = !bPinned || (nIndirect > nBestIndirect && nDirect <= nBestDirect);
            bPinned = true;
        } else {
            // Once a permanent root is found, ordinary routers no longer compete.
            bTake = !bPinned && nIndirect > nBestIndirect && nDirect <= nBestDirect;
        }
        if (bTake) {
            nBest = nDevice;
            nBestDirect = nDirect;
            nBestIndirect = nIndirect;
        }
    }
    return nBest == kNone ? std::string() : std::string(Text(nBest));
}

// Chooses among the unplaced devices the one with the most switch ports, a permanent root going
// before any other. Counts of 4, 6 and 6 give the second device, since only a larger count
// replaces the choice. The result is empty when no device with switch ports is left unplaced.
std::string CDownlinkResolver::FindRootByPorts()
{
    int nBestCount = 0;
    bool bPinned = false;
    int nBest = kNone;
    for (int nDevice : m_arrSwitchPortOrder) {
        if (IsPlaced(nDevice))
            continue;
        const int nCount = State(nDevice).nSwitchPorts;
        const std::string_view strKey = Text(nDevice);
        const bool bPermanentRoot = m_input.bPermanentConnections
            && std::any_of(m_input.arrPermanentConnections.begin(), m_input.arrPermanentConnections.end(),
                           [&](const std::string& e) {
                               return DevicePart(e) == strKey && e.find(';') == std::string::npos;
                           });
        bool bTake;
        if (bPermanentRoot) {
            // As with routes, the flag is tested before it is set, so the first permanent root
            // wins even with fewer ports than the current choice.
            bTake = !bPinned || nCount > nBestCount;
            bPinned = true;
        } else {
            bTake = !bPinned && nCount > nBestCount;
        }
        if (bTake) {
            nBest = nDevice;
            nBestCount = nCount;
        }
    }
    return nBest == kNone ? std::string() : std::string(Text(nBest));
}

// ---------------------------------------------------------------- growth rules

bool CDownlinkResolver::LinkByRoutes()
{
    // The routers linked in this call join the placed set at its end: one
    // level of routers per call.
    std::vector<int> arrToPlace;
    // Only a route from a placed router to an unplaced one counts, and only if a route leads back.
    // Placement waits until the loop ends: in a chain R, A, B with R placed, this call places A
    // and the next one B, whatever the order of the routes.
    for (const RouteInfo& r1 : m_arrRoutes) {
        const int a = r1.nRouter;
        const int b = r1.nNextHop;
        if (a == b || !IsPlaced(a) || IsPlaced(b))
            continue;
        auto itBack = m_mapRoutesByPair.find(PairKey(b, a));
        if (itBack == m_mapRoutesByPair.end())
            continue;
        for (int nBack : itBack->second) {
            const RouteInfo& r2 = m_arrRoutes[static_cast<size_t>(nBack)];
            const DeviceState& st = State(b);
            // A link already made stays, unless its uplink is the device's port "/0". If the first
            // route back has interface index 0 and the second 7, the uplink "b/0" gives way to
            // "b/7".
            if (st.bHasLink && !(st.nUplink != kNone && Text(st.nUplink) == std::string(Text(b)) + "/0"))
                continue;
            // The route's own interface index names the parent's port and the index of the route
            // back names the child's: indexes 3 and 7 give "a/3" as downlink and "b/7" as uplink.
            const int nParentKey = KeepId(std::string(Text(a)).append("/").append(r1.strIfIndex));
            const int nUplinkKey = KeepId(std::string(Text(b)).append("/").append(r2.strIfIndex));
            const int nParent = a;
            // The loop test comes before the state is written, so a refused pair does not replace
            // an earlier link of b.
            if (ClosesLoop(b, nParent)) {
                Refuse(b, Text(nUplinkKey), Text(nParentKey));
                continue;
            }
            DeviceState& stB = State(b);
            stB.bHasLink = true;
            stB.nUplink = nUplinkKey;
            stB.nDownlink = nParentKey;
            stB.nParent = nParent;
            SetUsed(nParentKey, true);
            SetUsed(nUplinkKey, true);
            arrToPlace.push_back(b);
        }
    }
    bool bPlaced = false;
    for (int b : arrToPlace) {
        DeviceState& st = State(b);
        // A router can be in the list more than once, after its "/0" uplink was replaced or was
        // used again; the flag keeps m_nPlaced from counting it twice.
        if (!st.bPlaced) {
            st.bPlaced = true;
            ++m_nPlaced;
            bPlaced = true;
        }
    }
    return bPlaced;
}

// Links chassis devices with bRouter 0 under chassis routers when a port address of the former and
// a node MAC of the latter share their first 11 characters. "00aabbccdd14" and "00aabbccdd1f"
// match, as they differ only in the twelfth.
void CDownlinkResolver::LinkByAddressBlock()
{
    // Returns the device row, or null when the id belongs to no input device or its object id
    // lacks the prefix.
    auto isChassis = [this](int nId) -> const DownlinkInput::Device* {
        const DeviceState* p = FindState(nId);
        if (!p || p->nDevice == kNone)
            return nullptr;
        const DownlinkInput::Device& d = m_input.arrDevices[static_cast<size_t>(p->nDevice)];
        return m_input.View(d.strSysObjectId).starts_with(kChassisPrefix) ? &d : nullptr;
    };
    // The node MACs of the chassis routers, by their first 11 characters.
    std::unordered_map<std::string, std::vector<std::pair<int, int>>> mapRouterNodes;
    for (const auto& [nMac, nDevice] : m_arrNodeDevices) {
        const DownlinkInput::Device* pRouter = isChassis(nDevice);
        if (pRouter && pRouter->bRouter == 1)
            mapRouterNodes[std::string(Text(nMac).substr(0, 11))].emplace_back(nMac, nDevice);
    }
    if (mapRouterNodes.empty())
        return;
    for (size_t i = 0; i < m_arrPorts.size(); ++i) {
        const Port& p = m_arrPorts[i];
        if (p.nAddress == kNone)
            continue;
        // The text comes from the input because an address marked kUnshared has no id to look it
        // up by.
        const std::string_view strAddress = m_input.PortPhysAddress(m_input.arrPorts[i]);
        const std::string strBlock(strAddress.substr(0, 11));
        // A port in the same block as its own device's key says nothing about a neighbour.
        if (strAddress == kZeroMac || strBlock == Text(p.nDevice).substr(0, 11))
            continue;
        const DownlinkInput::Device* pSwitch = isChassis(p.nDevice);
        if (!pSwitch || pSwitch->bRouter != 0)
            continue;
        auto it = mapRouterNodes.find(strBlock);
        if (it == mapRouterNodes.end())
            continue;
        for (const auto& [nMac, nRouter] : it->second) {
            if (nRouter == p.nDevice)
                continue;
            // The downlink is the router itself, a device key without a port.
            if (Link(p.nDevice, nRouter, p.nKey))
                PlaceBelow(Text(p.nDevice));
        }
    }
}

// Walks down from a placed device: a free port that is up leads to the port that learnt its
// address, and that port's device is linked below. It does nothing when the start is unknown or
// not placed.
void CDownlinkResolver::PlaceBelow(std::string_view strDevice)
{
    const int nStart = FindId(strDevice);
    if (nStart == kNone || !IsPlaced(nStart))
        return;
    // Depth first, without recursion: each level remembers its next port.
    std::vector<std::pair<int, size_t>> arrStack = {{nStart, 0}};
    while (!arrStack.empty()) {
        const int nDevice = arrStack.back().first;
        const std::vector<int>& arrPorts = State(nDevice).arrPorts;
        if (arrStack.back().second >= arrPorts.size()) {
            arrStack.pop_back();
            continue;
        }
        // The index moves on before the port is examined, so each port is tried once per visit and
        // the walk resumes at the next one after returning from a child.
        const Port& p = m_arrPorts[static_cast<size_t>(arrPorts[arrStack.back().second++])];
        if (IsUsed(p.nKey) || !p.bUp || p.nAddress == kNone)
            continue;
        auto it = m_mapLearnt.find(p.nAddress);
        // An address that LearnAddress left to nobody is not followed, since more than one port
        // could be the neighbour.
        if (it == m_mapLearnt.end() || !it->second.bPresent)
            continue;
        const Port& q = m_arrPorts[static_cast<size_t>(it->second.nPort)];
        // Port p is the parent's end and q, which saw p's address, becomes the child's uplink.
        // Only a device that Link accepts goes on the stack.
        if (IsKnownDevice(q.nDevice) && !IsPlaced(q.nDevice) && Link(q.nDevice, p.nKey, q.nKey))
            arrStack.emplace_back(q.nDevice, 0);
    }
}

// Works in two passes: the first gathers what placed devices learnt and which port of each device
// faces the placed set, the second matches the two. Progress is judged by the placed count,
// because links made here can also be taken back here.
bool CDownlinkResolver::LinkByLearntAddresses()
{
    const int nPlacedAtStart = m_nPlaced;
    // 1. What the free ports of the placed devices learnt, and the port by
    // which each device sees a placed device.
    std::unordered_map<int, Learnt> mapLocal;
    std::unordered_map<int, int> mapFacing; // device key id -> port index
    for (size_t i = 0; i < m_arrPorts.size(); ++i) {
        const Port& p = m_arrPorts[i];
        if (p.bRemoved || !p.bHasSwitchMacs)
            continue;
        // Used ports are left out, so an address also seen on a port that already has its link
        // does not become ambiguous through it. LearnAddress settles the rest: a port with one
        // neighbour beats one with three, and two ports with one neighbour each leave the address
        // without a port.
        if (p.nNeighbours > 0 && IsPlaced(p.nDevice) && !IsUsed(p.nKey))
            for (int nMac : Switch(p))
                LearnAddress(mapLocal, nMac, static_cast<int>(i), p.nNeighbours);
        for (int nMac : Switch(p)) {
            const int nOwner = AtAddress(m_arrPortOwner, nMac);
            // The address may itself be the key of a placed device or belong to a port of one. One
            // such address is enough; when several ports of a device qualify, the last in port
            // order stays in the map.
            if (IsPlaced(nMac) || (nOwner != kNone && IsPlaced(nOwner))) {
                mapFacing[p.nDevice] = static_cast<int>(i);
                break;
            }
        }
    }
    // 2. Link each unplaced device that faces a placed one under the port
    // that learnt its facing port's address, or its node MAC.
    auto learntBy = [&](int nAddress) {
        // Gives kNone both for an address that was not learnt and for an ambiguous one.
        auto it = nAddress == kNone ? mapLocal.end() : mapLocal.find(nAddress);
        return it != mapLocal.end() && it->second.bPresent ? it->second.nPort : kNone;
    };
    std::unordered_map<int, int> mapTaken; // parent port key id -> the device linked under it here
    for (const auto& [nMac, nDevice] : m_arrNodeDevices) {
        auto itFacing = mapFacing.find(nDevice);
        if (IsPlaced(nDevice) || itFacing == mapFacing.end())
            continue;
        const Port& f = m_arrPorts[static_cast<size_t>(itFacing->second)];
        // The parent port must be on another device, free, and not claimed earlier in this call.
        auto passes = [&](int nY) {
            if (nY == kNone)
                return false;
            const Port& y = m_arrPorts[static_cast<size_t>(nY)];
            return y.nDevice != f.nDevice && !IsUsed(y.nKey) && !mapTaken.contains(y.nKey);
        };
        int nY = learntBy(f.nAddress);
        // Remembers the port found even if it does not pass, so that the conflict check below can
        // see who holds it.
        int nLastFound = nY;
        if (!passes(nY)) {
            nY = learntBy(nMac);
            if (nY != kNone)
                nLastFound = nY;
        }
        if (passes(nY)) {
            const Port& y = m_arrPorts[static_cast<size_t>(nY)];
            if (Link(nDevice, y.nKey, f.nKey))
                mapTaken[y.nKey] = nDevice;
            continue;
        }
        // Two devices claim one parent port: the one linked first is taken back.
        if (nLastFound != kNone) {
            // If D1 was linked under port Y and D2 then finds Y as well, D1 is unlinked and D2
            // gets nothing. Y stays in mapTaken, so no later device in this call receives it
            // either.
            auto itTaken = mapTaken.find(m_arrPorts[static_cast<size_t>(nLastFound)].nKey);
            if (itTaken != mapTaken.end() && itTaken->second != nDevice)
                Unlink(itTaken->second);
        }
    }
    return m_nPlaced > nPlacedAtStart;
}

// Links two ports that see each other: p lists the address of q, and q, the uplink candidate of an
// unplaced device, lists the address of p.
void CDownlinkResolver::LinkByMutualPorts()
{
    // A port that is some device's uplink candidate points upward and is not used here as a parent
    // port.
    std::unordered_set<int> setCandidates; // port key ids
    for (const auto& [nId, st] : m_mapStates)
        if (st.nUplinkCandidate != kNone)
            setCandidates.insert(m_arrPorts[static_cast<size_t>(st.nUplinkCandidate)].nKey);
    for (const Port& p : m_arrPorts) {
        if (p.bRemoved || !p.bHasSwitchMacs || p.nAddress == kNone || setCandidates.contains(p.nKey))
            continue;
        for (int nMac : Switch(p)) {
            const int nUnique = AtAddress(m_arrUniquePort, nMac);
            if (nUnique == kNone)
                continue;
            const Port& q = m_arrPorts[static_cast<size_t>(nUnique)];
            if (!IsKnownDevice(q.nDevice) || IsPlaced(q.nDevice) || State(q.nDevice).nUplinkCandidate != nUnique
                || !Holds(Switch(q), p.nAddress))
                continue;
            Link(q.nDevice, p.nKey, q.nKey);
        }
    }
}

void CDownlinkResolver::LinkByPointToPoint()
{
    for (const DownlinkInput::Device& device : m_input.arrDevices) {
        const int nDevice = FindId(m_input.View(device.strMac));
        if (IsPlaced(nDevice))
            continue;
        // 1. The addresses the device's ports see, and the ports' own addresses.
        std::unordered_map<int, int> mapSeen; // address -> the device's port index that saw it
        std::unordered_set<int> setOwn;       // the device's port addresses
        bool bHasPorts = false;
        for (int nPort : State(nDevice).arrPorts) {
            const Port& p = m_arrPorts[static_cast<size_t>(nPort)];
            if (p.bRemoved)
                continue;
            bHasPorts = true;
            // An address seen on several ports keeps the last of them.
            for (int nMac : Switch(p))
                mapSeen[nMac] = nPort;
            if (p.nAddress != kNone)
                setOwn.insert(p.nAddress);
        }
        if (!bHasPorts || mapSeen.empty())
            continue;
        // 2. A port P2 of another device fits when the device saw P2's own
        // address (through the candidate port) while P2 did not, and P2 sees
        // exactly one address the device did not see, one of the device's own.
        // Only the ports that own a seen address can fit; they are tried in
        // the ports' order.
        std::vector<int> arrTry;
        for (const auto& [nMac, nSeenBy] : mapSeen) {
            const int nUnique = AtAddress(m_arrUniquePort, nMac);
            if (nUnique != kNone)
                arrTry.push_back(nUnique);
        }
        // The hash map has no fixed order; sorting by port index makes the outcome repeatable, and
        // the duplicates go with it.
        std::sort(arrTry.begin(), arrTry.end());
        arrTry.erase(std::unique(arrTry.begin(), arrTry.end()), arrTry.end());
        for (int nP2 : arrTry) {
            const Port& p2 = m_arrPorts[static_cast<size_t>(nP2)];
            if (p2.nDevice == nDevice || p2.bRemoved || !p2.bHasSwitchMacs || IsUsed(p2.nKey)
                || Holds(Switch(p2), p2.nAddress))
                continue;
            // The lookup cannot fail: P2 was found as the unique port of a seen address, and that
            // address is its own.
            const int nCandidate = mapSeen.at(p2.nAddress);
            int nLeft = kNone;
            bool bFits = true;
            for (int nMac : Switch(p2)) {
                // If the device saw A and P2's address and owns X, a P2 that sees A and X leaves
                // just X and fits. With a further Z it fails, and with A alone nothing is left and
                // no link is made. Repeats of the leftover address are skipped.
                if (mapSeen.contains(nMac) || nMac == nLeft)
                    continue;
                if (nLeft != kNone || !setOwn.contains(nMac)) {
                    bFits = false;
                    break;
                }
                nLeft = nMac;
            }
            if (bFits && nLeft != kNone)
                Link(nDevice, p2.nKey, m_arrPorts[static_cast<size_t>(nCandidate)].nKey);
        }
    }
}

// For each free port of a placed device, chooses the unplaced neighbour with the most switch
// address entries and links it through its uplink candidate. A port whose best choice is tied gets
// no link.
bool CDownlinkResolver::LinkByLargestNeighbour()
{
    const int nPlacedAtStart = m_nPlaced;
    auto scoredDevice = [this](int nDevice) {
        const DeviceState* p = FindState(nDevice);
        return p && p->bHasSwitchText && !p->bPlaced;
    };
    for (const Port& p : m_arrPorts) {
        if (p.bRemoved || !p.bHasSwitchMacs || !IsPlaced(p.nDevice) || IsUsed(p.nKey))
            continue;
        int nChoice = kNone;
        int nBest = 0;
        bool bTie = false;
        for (int nMac : Switch(p)) {
            int nScored = kNone;
            // The node map is asked first; the owner of the unique port counts only when the node
            // gives no scored device.
            auto itNode = m_mapNodeDevice.find(nMac);
            if (itNode != m_mapNodeDevice.end() && scoredDevice(itNode->second))
                nScored = itNode->second;
            const int nUnique = AtAddress(m_arrUniquePort, nMac);
            const int nUniqueDevice = nUnique == kNone ? kNone : m_arrPorts[static_cast<size_t>(nUnique)].nDevice;
            if (nScored == kNone && nUniqueDevice != kNone && scoredDevice(nUniqueDevice))
                nScored = nUniqueDevice;
            if (nScored != kNone) {
                const int nScore = State(nScored).nSwitchEntries;
                // Scores 5, 8, 8 from three devices end in a tie, but a later 9 clears it. A
                // scored device has at least one entry, so it also displaces a choice made without
                // a score.
                if (nScore > nBest) {
                    nChoice = nScored;
                    nBest = nScore;
                    bTie = false;
                } else if (nScore == nBest && nScored != nChoice) {
                    bTie = true;
                }
                continue;
            }
            // A device without switch addresses can be chosen only while there is no other choice;
            // if it differs from the current one, it makes a tie, even against a scored device.
            auto itLearnt = m_mapLearnt.find(nMac);
            if (itLearnt != m_mapLearnt.end() && itLearnt->second.bPresent && nUniqueDevice != kNone
                && !IsPlaced(nUniqueDevice)) {
                if (nChoice == kNone)
                    nChoice = nUniqueDevice;
                else if (nChoice != nUniqueDevice)
                    bTie = true;
            }
        }
        if (nChoice == kNone || bTie || IsPlaced(nChoice))
            continue;
        int nUplink = State(nChoice).nUplinkCandidate;
        // Without a candidate, a port that sees a single address falls back on the port owning it.
        // The size test protects front(), since a zero MAC has text but leaves no id in the list.
        if (nUplink == kNone && p.bOneMacText && Switch(p).size() == 1) {
            nUplink = AtAddress(m_arrUniquePort, Switch(p).front());
        }
        if (nUplink != kNone) {
            const Port& u = m_arrPorts[static_cast<size_t>(nUplink)];
            Link(u.nDevice, p.nKey, u.nKey);
        }
    }
    return m_nPlaced > nPlacedAtStart;
}

// Starts from the child: the addresses seen by an unplaced device's uplink candidate lead to free
// ports of placed devices. The scan goes on after a link, because a second fitting port has to
// undo it.
void CDownlinkResolver::LinkByUplinkCandidates()
{
    std::unordered_set<int> setTaken; // uplink port key ids linked in this call
    for (const auto& [nMac, nDevice] : m_arrNodeDevices) {
        const DeviceState* pState = FindState(nDevice);
        if (!pState || pState->bPlaced || pState->nUplinkCandidate == kNone)
            continue;
        const Port& u = m_arrPorts[static_cast<size_t>(pState->nUplinkCandidate)];
        // The candidate may be an address port, which has no switch addresses to follow.
        if (!u.bHasSwitchMacs)
            continue;
        for (int nSeen : Switch(u)) {
            const int nUnique = AtAddress(m_arrUniquePort, nSeen);
            if (nUnique == kNone)
                continue;
            const Port& w = m_arrPorts[static_cast<size_t>(nUnique)];
            if (w.nDevice == u.nDevice || !IsPlaced(w.nDevice) || IsUsed(w.nKey))
                continue;
            // A parent port with switch addresses must confirm the link by listing the uplink
            // port's address or the node MAC; one without a list cannot be checked and is
            // accepted.
            if (w.bHasSwitchMacs && !(u.nAddress != kNone && Holds(Switch(w), u.nAddress)) && !Holds(Switch(w), nMac))
                continue;
            if (!setTaken.contains(u.nKey)) {
                // The uplink is marked only on success, so a refused link leaves the next port its
                // chance. The mark outlives an unlink, which keeps a third fitting port from
                // linking the device again.
                if (Link(nDevice, w.nKey, u.nKey))
                    setTaken.insert(u.nKey);
            } else {
                Unlink(nDevice); // more than one parent port fits: none is taken
            }
        }
    }
}
