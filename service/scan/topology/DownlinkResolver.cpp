#include "service/scan/topology/DownlinkResolver.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {

constexpr std::string_view kZeroMac = "000000000000";
constexpr std::string_view kEthernet = "ethernet-csmacd";
constexpr std::string_view kChassisPrefix = "1.3.6.1.4.1.9";

// The text before the first "/" (the whole text when there is none).
std::string_view DevicePart(std::string_view str)
{
    return str.substr(0, str.find('/'));
}

bool Holds(std::span<const int> arr, int n)
{
    return std::find(arr.begin(), arr.end(), n) != arr.end();
}

uint64_t PairKey(int a, int b)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

} // namespace

CDownlinkResolver::CDownlinkResolver(const DownlinkInput& input)
    : m_input(input)
{
}

void CDownlinkResolver::NumberPortKeys()
{
    const auto& arrIn = m_input.arrPorts;
    std::vector<uint32_t> arrOrder(arrIn.size());
    for (size_t i = 0; i < arrOrder.size(); ++i)
        arrOrder[i] = static_cast<uint32_t>(i);
    std::sort(arrOrder.begin(), arrOrder.end(),
              [&](uint32_t a, uint32_t b) { return m_input.View(arrIn[a].strKey) < m_input.View(arrIn[b].strKey); });
    m_arrPorts.resize(arrIn.size());
    for (uint32_t nPort : arrOrder) {
        if (m_arrKeyPorts.empty() || KeyText(m_arrKeyPorts.size() - 1) != m_input.View(arrIn[nPort].strKey))
            m_arrKeyPorts.push_back(nPort);
        m_arrPorts[nPort].nKey = static_cast<int>(m_arrKeyPorts.size()) - 1;
    }
    m_arrKeyPorts.shrink_to_fit();
}

int CDownlinkResolver::Id(std::string_view str)
{
    const int nFound = FindId(str);
    if (nFound != kNone)
        return nFound;
    const int nId = static_cast<int>(TextCount());
    m_arrTexts.push_back(&m_mapIds.emplace(str, nId).first->first);
    return nId;
}

int CDownlinkResolver::KeepId(std::string str)
{
    const int nId = FindId(str);
    return nId != kNone ? nId : Id(m_arrKept.emplace_back(std::move(str)));
}

int CDownlinkResolver::At(const std::vector<int>& arr, int nId)
{
    return nId >= 0 && static_cast<size_t>(nId) < arr.size() ? arr[static_cast<size_t>(nId)] : kNone;
}

int CDownlinkResolver::FindId(std::string_view str) const
{
    auto it = m_mapIds.find(str);
    if (it != m_mapIds.end())
        return it->second;
    auto itKey = std::lower_bound(m_arrKeyPorts.begin(), m_arrKeyPorts.end(), str, [this](uint32_t nPort, auto s) {
        return m_input.View(m_input.arrPorts[nPort].strKey) < s;
    });
    return itKey != m_arrKeyPorts.end() && m_input.View(m_input.arrPorts[*itKey].strKey) == str
        ? static_cast<int>(itKey - m_arrKeyPorts.begin())
        : kNone;
}

CDownlinkResolver::DeviceState& CDownlinkResolver::State(int nId)
{
    return m_mapStates[nId];
}

const CDownlinkResolver::DeviceState* CDownlinkResolver::FindState(int nId) const
{
    auto it = m_mapStates.find(nId);
    return it == m_mapStates.end() ? nullptr : &it->second;
}

bool CDownlinkResolver::IsKnownDevice(int nId) const
{
    const DeviceState* p = FindState(nId);
    return p && p->nDevice != kNone;
}

bool CDownlinkResolver::IsPlaced(int nId) const
{
    const DeviceState* p = FindState(nId);
    return p && p->bPlaced;
}

bool CDownlinkResolver::IsUsed(int nKey) const
{
    return nKey >= 0 && static_cast<size_t>(nKey) < m_arrUsed.size() && m_arrUsed[static_cast<size_t>(nKey)];
}

void CDownlinkResolver::SetUsed(int nKey, bool bUsed)
{
    if (nKey < 0)
        return;
    if (static_cast<size_t>(nKey) >= m_arrUsed.size())
        m_arrUsed.resize(std::max(TextCount(), static_cast<size_t>(nKey) + 1), 0);
    m_arrUsed[static_cast<size_t>(nKey)] = bUsed;
}

int CDownlinkResolver::DeviceIdOfLink(std::string_view strLink)
{
    return strLink.empty() ? kNone : Id(DevicePart(strLink));
}

// ---------------------------------------------------------------- links

bool CDownlinkResolver::ClosesLoop(int nDevice, int nParent) const
{
    int nCurrent = nParent;
    for (size_t nSteps = 0; nSteps <= m_mapStates.size(); ++nSteps) {
        if (nCurrent == nDevice)
            return true;
        const DeviceState* p = FindState(nCurrent);
        if (!p || !p->bHasLink || p->nParent == kNone)
            return false;
        nCurrent = p->nParent;
    }
    return true; // longer than every device: already a loop
}

void CDownlinkResolver::Refuse(int nDevice, std::string_view strUplink, std::string_view strDownlink)
{
    std::string strText = std::string("Refused the link of device ")
                              .append(Text(nDevice))
                              .append(" through ")
                              .append(strUplink.empty() ? "(none)" : strUplink)
                              .append(" under ")
                              .append(strDownlink)
                              .append(": it would make the device its own ancestor");
    if (m_mapRefusedSeen.emplace(strText, true).second)
        m_arrRefused.push_back(std::move(strText));
}

bool CDownlinkResolver::Link(int nDevice, int nParentKey, int nUplinkKey)
{
    const int nParent = DeviceIdOfLink(Text(nParentKey));
    if (ClosesLoop(nDevice, nParent)) {
        Refuse(nDevice, Text(nUplinkKey), Text(nParentKey));
        return false;
    }
    DeviceState& st = State(nDevice);
    if (!st.bPlaced) {
        st.bPlaced = true;
        ++m_nPlaced;
    }
    st.bHasLink = true;
    st.nUplink = nUplinkKey;
    st.nDownlink = nParentKey;
    st.nParent = nParent;
    SetUsed(nUplinkKey, true);
    SetUsed(nParentKey, true);
    return true;
}

void CDownlinkResolver::Unlink(int nDevice)
{
    DeviceState& st = State(nDevice);
    if (st.bPlaced) {
        st.bPlaced = false;
        --m_nPlaced;
    }
    if (st.bHasLink) {
        // The ports of the link taken back are free again.
        SetUsed(st.nUplink, false);
        SetUsed(st.nDownlink, false);
    }
    st.bHasLink = false;
    st.nUplink = st.nDownlink = st.nParent = kNone;
}

// ---------------------------------------------------------------- steps 1 to 7

void CDownlinkResolver::LearnAddress(std::unordered_map<int, Learnt>& mapLearnt, int nAddress, int nPort,
                                     int nNeighbours) const
{
    Learnt& e = mapLearnt[nAddress];
    if (!e.bSeen) {
        e = {nPort, nNeighbours, true, true};
        return;
    }
    // A port facing one neighbour alone is preferred; two such ports, or
    // two facing several, leave the address to nobody. The neighbour count
    // stays for the ports that come later.
    const bool bStoredOne = e.nNeighbours == 1;
    const bool bOne = nNeighbours == 1;
    if (!bStoredOne && bOne) {
        e.nPort = nPort;
        e.nNeighbours = nNeighbours;
        e.bPresent = true;
    } else if (!bStoredOne || bOne) {
        e.bPresent = false;
    }
}

void CDownlinkResolver::BuildWorkingMaps()
{
    NumberKeysAndDevices();
    MapDeviceAddresses();
    MapNodeDevices();
    CountRoutes();
    ReadPorts();
    MapPortOwners();
    CountNeighbours();
    SurveyPorts();
    TakeAddressPortsAsCandidates();
}

void CDownlinkResolver::NumberKeysAndDevices()
{
    // Most texts get their ids here: the ports' keys and the devices.
    NumberPortKeys();
    m_arrTexts.reserve(m_input.arrDevices.size());
    m_mapIds.reserve(m_arrTexts.capacity());
    for (size_t i = 0; i < m_input.arrDevices.size(); ++i)
        State(Id(m_input.View(m_input.arrDevices[i].strMac))).nDevice = static_cast<int>(i);
}

// 1. Address map.
void CDownlinkResolver::MapDeviceAddresses()
{
    const std::unordered_set<std::string_view> setUnmanaged(m_input.arrUnmanagedDevices.begin(),
                                                            m_input.arrUnmanagedDevices.end());
    for (const DownlinkInput::Device& device : m_input.arrDevices) {
        if (m_fnPause)
            m_fnPause();
        const std::string_view strMac = m_input.View(device.strMac);
        if (device.bRemoved || setUnmanaged.contains(strMac))
            continue;
        const int nDevice = Id(strMac);
        const std::string_view strList = m_input.View(device.strIpList);
        if (strList.find(';') == std::string_view::npos) {
            if (!strList.empty())
                m_mapAddresses[std::string(strList)] = nDevice;
            continue;
        }
        for (size_t pos = 0, end; (end = strList.find(';', pos)) != std::string_view::npos; pos = end + 1)
            if (end > pos)
                m_mapAddresses[std::string(strList.substr(pos, end - pos))] = nDevice;
    }
}

// 2. Node-device map (readers take a node's address up to any ";").
void CDownlinkResolver::MapNodeDevices()
{
    for (const DownlinkInput::Node& node : m_input.arrNodes) {
        if (node.bRemoved)
            continue;
        const std::string_view strIpList = m_input.View(node.strIp);
        const std::string strIp(strIpList.substr(0, strIpList.find(';')));
        auto it = strIp.empty() ? m_mapAddresses.end() : m_mapAddresses.find(strIp);
        if (it == m_mapAddresses.end())
            continue;
        const int nMac = Id(m_input.View(node.strMac));
        if (m_mapNodeDevice.emplace(nMac, it->second).second)
            m_arrNodeDevices.emplace_back(nMac, it->second);
    }
}

// 3. Route counts, and the routes between known addresses.
void CDownlinkResolver::CountRoutes()
{
    std::unordered_map<int, size_t> mapCountIndex;
    for (const DownlinkInput::Route& route : m_input.arrRoutes) {
        if (route.bStale)
            continue;
        auto itRouter = m_mapAddresses.find(std::string(DevicePart(m_input.View(route.strKey))));
        auto itNext = m_mapAddresses.find(std::string(m_input.View(route.strNextHop)));
        if (itRouter == m_mapAddresses.end() || itNext == m_mapAddresses.end())
            continue;
        const int nRouter = itRouter->second;
        auto [itCount, bNew] = mapCountIndex.emplace(nRouter, m_arrRouteCounts.size());
        if (bNew)
            m_arrRouteCounts.push_back({nRouter, {0, 0}});
        auto& counts = m_arrRouteCounts[itCount->second].second;
        const std::string_view strType = m_input.View(route.strType);
        if (strType == "3")
            ++counts.first;
        else if (strType == "4")
            ++counts.second;
        m_mapRoutesByPair[PairKey(nRouter, itNext->second)].push_back(static_cast<int>(m_arrRoutes.size()));
        m_arrRoutes.push_back({nRouter, itNext->second, m_input.View(route.strIfIndex)});
    }
}

// The ports, with the ids of their switch addresses. The switch address
// lists hold one entry more than their "; " separators.
void CDownlinkResolver::ReadPorts()
{
    size_t nSwitchEntries = 0;
    for (const DownlinkInput::Port& in : m_input.arrPorts) {
        const std::string_view strMacs = m_input.PortSwitchMacs(in);
        nSwitchEntries += !strMacs.empty();
        for (size_t pos = strMacs.find("; "); pos != std::string_view::npos; pos = strMacs.find("; ", pos + 2))
            ++nSwitchEntries;
    }
    m_arrSwitchIds.reserve(nSwitchEntries);
    for (size_t i = 0; i < m_input.arrPorts.size(); ++i) {
        const DownlinkInput::Port& in = m_input.arrPorts[i];
        Port& p = m_arrPorts[i];
        p.nDevice = Id(m_input.PortDevice(in));
        p.bEthernet = m_input.PortType(in) == kEthernet;
        p.bUp = in.bUp;
        p.bRemoved = in.bRemoved;
        p.bHasSwitchMacs = in.nSwitchMacsSize > 0;
        p.bOneMacText = in.nSwitchMacsSize == 12;
        p.nSwitchFirst = static_cast<uint32_t>(m_arrSwitchIds.size());
        DeviceState& device = State(p.nDevice);
        if (p.bHasSwitchMacs) {
            const std::string_view strMacs = m_input.PortSwitchMacs(in);
            for (size_t pos = 0;;) {
                const size_t end = strMacs.find("; ", pos);
                const std::string_view strMac = strMacs.substr(pos, end == std::string_view::npos ? end : end - pos);
                device.nSwitchEntries += !p.bRemoved;
                if (!strMac.empty() && strMac != kZeroMac)
                    m_arrSwitchIds.push_back(Id(strMac));
                if (end == std::string_view::npos)
                    break;
                pos = end + 2;
            }
        }
        p.nSwitchCount = static_cast<uint32_t>(m_arrSwitchIds.size() - p.nSwitchFirst);
        device.arrPorts.push_back(static_cast<int>(i));
    }
}

// 4. Port-owner map. A port's own address is only ever compared with the
// switch addresses and the nodes' MACs (and found by their ids): it takes
// the id of the same text where there is one, and most addresses, which
// name nothing else, stay out of the table. The tables by address id start
// at the first such id (after the port keys, but for odd texts).
void CDownlinkResolver::MapPortOwners()
{
    m_nFirstAddress = static_cast<int>(TextCount());
    for (size_t i = 0; i < m_input.arrPorts.size(); ++i) {
        const std::string_view strAddress = m_input.PortPhysAddress(m_input.arrPorts[i]);
        Port& p = m_arrPorts[i];
        if (strAddress.empty())
            continue;
        p.nAddress = FindId(strAddress);
        if (p.nAddress == kNone)
            p.nAddress = kUnshared;
        else
            m_nFirstAddress = std::min(m_nFirstAddress, p.nAddress);
    }
    m_arrPortOwner.assign(TextCount() - static_cast<size_t>(m_nFirstAddress), kNone);
    for (const Port& p : m_arrPorts)
        if (p.nAddress >= 0 && !p.bRemoved)
            m_arrPortOwner[AddressIndex(p.nAddress)] = p.nDevice;
}

// 5. Neighbour lists: the distinct devices owning a port's switch
// addresses. A device counts once per port: its mark holds the port.
void CDownlinkResolver::CountNeighbours()
{
    std::vector<int> arrCountedFor(TextCount(), kNone);
    for (size_t i = 0; i < m_arrPorts.size(); ++i) {
        Port& p = m_arrPorts[i];
        if (p.bRemoved || !p.bHasSwitchMacs)
            continue;
        for (int nMac : Switch(p)) {
            const int nOwner = AtAddress(m_arrPortOwner, nMac);
            if (nOwner == kNone || arrCountedFor[static_cast<size_t>(nOwner)] == static_cast<int>(i))
                continue;
            arrCountedFor[static_cast<size_t>(nOwner)] = static_cast<int>(i);
            if (p.nNeighbours < std::numeric_limits<uint16_t>::max())
                ++p.nNeighbours;
        }
    }
}

// 6. First and unique ports, learnt addresses, uplink candidates, switch
// port counts and address ports.
void CDownlinkResolver::SurveyPorts()
{
    std::vector<int> arrFirstPort(m_arrPortOwner.size(), kNone);
    m_arrUniquePort.assign(m_arrPortOwner.size(), kNone);
    for (size_t i = 0; i < m_arrPorts.size(); ++i) {
        if (m_arrPorts[i].bRemoved)
            continue;
        NoteUniquePort(arrFirstPort, i);
        NoteDevicePort(i);
    }
}

// The first port of each address, and the port that holds it alone: a later
// port with switch addresses or of Ethernet type, where the first has none or
// is not, takes its place; one of the same kind (switch addresses and type)
// makes the address ambiguous.
void CDownlinkResolver::NoteUniquePort(std::vector<int>& arrFirstPort, size_t i)
{
    const Port& p = m_arrPorts[i];
    if (p.nAddress < 0 || Text(p.nDevice) == kZeroMac || Text(p.nAddress) == kZeroMac)
        return;
    const int nPort = static_cast<int>(i);
    int& nFirst = arrFirstPort[AddressIndex(p.nAddress)];
    if (nFirst == kNone) {
        nFirst = nPort;
        m_arrUniquePort[AddressIndex(p.nAddress)] = nPort;
        return;
    }
    const Port& q = m_arrPorts[static_cast<size_t>(nFirst)];
    if ((p.bHasSwitchMacs && !q.bHasSwitchMacs) || (p.bEthernet && !q.bEthernet)) {
        nFirst = nPort;
        m_arrUniquePort[AddressIndex(p.nAddress)] = nPort;
    } else if (p.bHasSwitchMacs == q.bHasSwitchMacs
               && m_input.arrPorts[i].nType == m_input.arrPorts[static_cast<size_t>(nFirst)].nType) {
        m_arrUniquePort[AddressIndex(p.nAddress)] = kNone; // the address is ambiguous
    }
}

// What the port tells of its device: the addresses it learnt, whether it
// is the device's uplink candidate, its switch port count and its address
// port.
void CDownlinkResolver::NoteDevicePort(size_t i)
{
    const Port& p = m_arrPorts[i];
    const int nPort = static_cast<int>(i);
    DeviceState& device = State(p.nDevice);
    if (p.bHasSwitchMacs) {
        device.bHasSwitchText = true;
        for (int nMac : Switch(p))
            if (p.nNeighbours > 0)
                LearnAddress(m_mapLearnt, nMac, nPort, p.nNeighbours);
        if (p.nSwitchCount > 0) {
            // The longer switch address text wins, then the larger MAC count.
            const DownlinkInput::Port& in = m_input.arrPorts[i];
            const DownlinkInput::Port* pIn = device.nUplinkCandidate == kNone
                ? nullptr
                : &m_input.arrPorts[static_cast<size_t>(device.nUplinkCandidate)];
            if (!pIn || in.nSwitchMacsSize > pIn->nSwitchMacsSize
                || (in.nSwitchMacsSize == pIn->nSwitchMacsSize && in.nMacCount > pIn->nMacCount))
                device.nUplinkCandidate = nPort;
        }
        if (device.nSwitchPorts++ == 0)
            m_arrSwitchPortOrder.push_back(p.nDevice);
    } else if (p.nAddress != kNone && m_mapNodeDevice.contains(p.nAddress)) {
        if (device.nAddressPort == kNone
            || (!m_arrPorts[static_cast<size_t>(device.nAddressPort)].bEthernet && p.bEthernet))
            device.nAddressPort = nPort;
    }
}

// 7. A device without an uplink candidate takes its address port.
void CDownlinkResolver::TakeAddressPortsAsCandidates()
{
    for (auto& [nId, st] : m_mapStates)
        if (st.nUplinkCandidate == kNone && st.nAddressPort != kNone)
            st.nUplinkCandidate = st.nAddressPort;
}

// ---------------------------------------------------------------- roots

std::string CDownlinkResolver::FindRootByRoutes()
{
    uint32_t nBestDirect = std::numeric_limits<uint32_t>::max();
    uint32_t nBestIndirect = 0;
    bool bPinned = false;
    int nBest = kNone;
    auto isPermanentRoot = [this](std::string_view strKey) {
        if (!m_input.bPermanentConnections)
            return false;
        return std::any_of(
            m_input.arrPermanentConnections.begin(), m_input.arrPermanentConnections.end(),
            [&](const std::string& e) { return DevicePart(e) == strKey && e.find(';') == std::string::npos; });
    };
    for (const auto& [nDevice, counts] : m_arrRouteCounts) {
        const uint32_t nDirect = static_cast<uint32_t>(counts.first);
        const uint32_t nIndirect = static_cast<uint32_t>(counts.second);
        bool bTake;
        if (isPermanentRoot(Text(nDevice))) {
            bTake = !bPinned || (nIndirect > nBestIndirect && nDirect <= nBestDirect);
            bPinned = true;
        } else {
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
            if (st.bHasLink && !(st.nUplink != kNone && Text(st.nUplink) == std::string(Text(b)) + "/0"))
                continue;
            const int nParentKey = KeepId(std::string(Text(a)).append("/").append(r1.strIfIndex));
            const int nUplinkKey = KeepId(std::string(Text(b)).append("/").append(r2.strIfIndex));
            const int nParent = a;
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
        if (!st.bPlaced) {
            st.bPlaced = true;
            ++m_nPlaced;
            bPlaced = true;
        }
    }
    return bPlaced;
}

void CDownlinkResolver::LinkByAddressBlock()
{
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
        const std::string_view strAddress = m_input.PortPhysAddress(m_input.arrPorts[i]);
        const std::string strBlock(strAddress.substr(0, 11));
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
        const Port& p = m_arrPorts[static_cast<size_t>(arrPorts[arrStack.back().second++])];
        if (IsUsed(p.nKey) || !p.bUp || p.nAddress == kNone)
            continue;
        auto it = m_mapLearnt.find(p.nAddress);
        if (it == m_mapLearnt.end() || !it->second.bPresent)
            continue;
        const Port& q = m_arrPorts[static_cast<size_t>(it->second.nPort)];
        if (IsKnownDevice(q.nDevice) && !IsPlaced(q.nDevice) && Link(q.nDevice, p.nKey, q.nKey))
            arrStack.emplace_back(q.nDevice, 0);
    }
}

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
        if (p.nNeighbours > 0 && IsPlaced(p.nDevice) && !IsUsed(p.nKey))
            for (int nMac : Switch(p))
                LearnAddress(mapLocal, nMac, static_cast<int>(i), p.nNeighbours);
        for (int nMac : Switch(p)) {
            const int nOwner = AtAddress(m_arrPortOwner, nMac);
            if (IsPlaced(nMac) || (nOwner != kNone && IsPlaced(nOwner))) {
                mapFacing[p.nDevice] = static_cast<int>(i);
                break;
            }
        }
    }
    // 2. Link each unplaced device that faces a placed one under the port
    // that learnt its facing port's address, or its node MAC.
    auto learntBy = [&](int nAddress) {
        auto it = nAddress == kNone ? mapLocal.end() : mapLocal.find(nAddress);
        return it != mapLocal.end() && it->second.bPresent ? it->second.nPort : kNone;
    };
    std::unordered_map<int, int> mapTaken; // parent port key id -> the device linked under it here
    for (const auto& [nMac, nDevice] : m_arrNodeDevices) {
        auto itFacing = mapFacing.find(nDevice);
        if (IsPlaced(nDevice) || itFacing == mapFacing.end())
            continue;
        const Port& f = m_arrPorts[static_cast<size_t>(itFacing->second)];
        auto passes = [&](int nY) {
            if (nY == kNone)
                return false;
            const Port& y = m_arrPorts[static_cast<size_t>(nY)];
            return y.nDevice != f.nDevice && !IsUsed(y.nKey) && !mapTaken.contains(y.nKey);
        };
        int nY = learntBy(f.nAddress);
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
            auto itTaken = mapTaken.find(m_arrPorts[static_cast<size_t>(nLastFound)].nKey);
            if (itTaken != mapTaken.end() && itTaken->second != nDevice)
                Unlink(itTaken->second);
        }
    }
    return m_nPlaced > nPlacedAtStart;
}

void CDownlinkResolver::LinkByMutualPorts()
{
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
        std::sort(arrTry.begin(), arrTry.end());
        arrTry.erase(std::unique(arrTry.begin(), arrTry.end()), arrTry.end());
        for (int nP2 : arrTry) {
            const Port& p2 = m_arrPorts[static_cast<size_t>(nP2)];
            if (p2.nDevice == nDevice || p2.bRemoved || !p2.bHasSwitchMacs || IsUsed(p2.nKey)
                || Holds(Switch(p2), p2.nAddress))
                continue;
            const int nCandidate = mapSeen.at(p2.nAddress);
            int nLeft = kNone;
            bool bFits = true;
            for (int nMac : Switch(p2)) {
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
            auto itNode = m_mapNodeDevice.find(nMac);
            if (itNode != m_mapNodeDevice.end() && scoredDevice(itNode->second))
                nScored = itNode->second;
            const int nUnique = AtAddress(m_arrUniquePort, nMac);
            const int nUniqueDevice = nUnique == kNone ? kNone : m_arrPorts[static_cast<size_t>(nUnique)].nDevice;
            if (nScored == kNone && nUniqueDevice != kNone && scoredDevice(nUniqueDevice))
                nScored = nUniqueDevice;
            if (nScored != kNone) {
                const int nScore = State(nScored).nSwitchEntries;
                if (nScore > nBest) {
                    nChoice = nScored;
                    nBest = nScore;
                    bTie = false;
                } else if (nScore == nBest && nScored != nChoice) {
                    bTie = true;
                }
                continue;
            }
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

void CDownlinkResolver::LinkByUplinkCandidates()
{
    std::unordered_set<int> setTaken; // uplink port key ids linked in this call
    for (const auto& [nMac, nDevice] : m_arrNodeDevices) {
        const DeviceState* pState = FindState(nDevice);
        if (!pState || pState->bPlaced || pState->nUplinkCandidate == kNone)
            continue;
        const Port& u = m_arrPorts[static_cast<size_t>(pState->nUplinkCandidate)];
        if (!u.bHasSwitchMacs)
            continue;
        for (int nSeen : Switch(u)) {
            const int nUnique = AtAddress(m_arrUniquePort, nSeen);
            if (nUnique == kNone)
                continue;
            const Port& w = m_arrPorts[static_cast<size_t>(nUnique)];
            if (w.nDevice == u.nDevice || !IsPlaced(w.nDevice) || IsUsed(w.nKey))
                continue;
            if (w.bHasSwitchMacs && !(u.nAddress != kNone && Holds(Switch(w), u.nAddress)) && !Holds(Switch(w), nMac))
                continue;
            if (!setTaken.contains(u.nKey)) {
                if (Link(nDevice, w.nKey, u.nKey))
                    setTaken.insert(u.nKey);
            } else {
                Unlink(nDevice); // more than one parent port fits: none is taken
            }
        }
    }
}

// ---------------------------------------------------------------- steps 8 and 9

void CDownlinkResolver::Grow()
{
    std::string strRoot;
    bool bFromRoutes = false;
    if (!m_arrRouteCounts.empty()) {
        strRoot = FindRootByRoutes();
        bFromRoutes = !strRoot.empty();
    }
    if (!bFromRoutes)
        strRoot = FindRootByPorts();

    auto placeRoot = [this](const std::string& strKey) {
        DeviceState& st = State(KeepId(strKey));
        if (!st.bPlaced) {
            st.bPlaced = true;
            ++m_nPlaced;
        }
        st.bHasLink = true;
        st.nUplink = st.nDownlink = st.nParent = kNone;
    };
    if (bFromRoutes) {
        placeRoot(strRoot);
        while (LinkByRoutes()) { }
        LinkByAddressBlock();
        for (size_t i = 0; i < m_arrRouteCounts.size(); ++i)
            PlaceBelow(Text(m_arrRouteCounts[i].first));
    } else if (!strRoot.empty() && !IsPlaced(FindId(strRoot))) {
        placeRoot(strRoot);
        PlaceBelow(strRoot);
    }
    while (LinkByLearntAddresses()) { }
    LinkByMutualPorts();
    LinkByPointToPoint();
    while (LinkByLargestNeighbour()) { }
    LinkByUplinkCandidates();
    while (LinkByRoutes()) { }
}

std::vector<DownlinkWrite> CDownlinkResolver::WriteOut()
{
    const auto& arrPermanent = m_input.arrPermanentConnections;
    const bool bPermanent = m_input.bPermanentConnections;
    std::vector<DownlinkWrite> arrWanted;
    for (const DownlinkInput::Device& device : m_input.arrDevices) {
        const std::string_view strMac = m_input.View(device.strMac);
        const DeviceState* p = FindState(FindId(strMac));
        if (!p || !p->bHasLink || device.bActive != 1)
            continue;
        if (bPermanent && std::any_of(arrPermanent.begin(), arrPermanent.end(), [&](const std::string& e) {
                return e.starts_with(strMac);
            }))
            continue;
        arrWanted.push_back({std::string(strMac), std::string(p->nUplink == kNone ? "" : Text(p->nUplink)),
                             std::string(p->nDownlink == kNone ? "" : Text(p->nDownlink))});
    }
    if (bPermanent)
        for (const std::string& e : arrPermanent) {
            const std::string strDevice(DevicePart(e));
            if (!IsKnownDevice(FindId(strDevice)))
                continue;
            const size_t nSemicolon = e.find(';');
            if (nSemicolon == std::string::npos)
                arrWanted.push_back({strDevice, "", ""});
            else
                arrWanted.push_back({strDevice, e.substr(0, nSemicolon), e.substr(nSemicolon + 1)});
        }

    // The parents as stored, changed by each write taken. A write that would
    // make its device its own ancestor is refused; the device keeps its links.
    std::unordered_map<std::string, std::string> mapParent;
    for (const DownlinkInput::Device& device : m_input.arrDevices)
        if (device.strDownlinkPort.nSize > 0)
            mapParent[std::string(m_input.View(device.strMac))] =
                std::string(DevicePart(m_input.View(device.strDownlinkPort)));
    auto ancestorOf = [&](const std::string& strDevice, std::string strCurrent) {
        for (size_t nSteps = 0; !strCurrent.empty() && nSteps <= mapParent.size(); ++nSteps) {
            if (strCurrent == strDevice)
                return true;
            auto it = mapParent.find(strCurrent);
            if (it == mapParent.end())
                return false;
            strCurrent = it->second;
        }
        return false; // a loop of older links that does not pass the device: broken below
    };
    std::vector<DownlinkWrite> arrWrites;
    for (DownlinkWrite& w : arrWanted) {
        const std::string strParent(DevicePart(w.strDownlinkPort));
        if (ancestorOf(w.strDevice, strParent)) {
            Refuse(KeepId(w.strDevice), w.strUplinkPort, w.strDownlinkPort);
            continue;
        }
        if (strParent.empty())
            mapParent.erase(w.strDevice);
        else
            mapParent[w.strDevice] = strParent;
        arrWrites.push_back(std::move(w));
    }

    // Links kept from earlier passes can still form a loop: the device where
    // a walk up the parents comes back loses its links.
    std::unordered_map<std::string, int> mapMark; // 1 on the current walk, 2 done
    for (const DownlinkInput::Device& device : m_input.arrDevices) {
        std::vector<std::string> arrWalk;
        std::string strCurrent(m_input.View(device.strMac));
        while (!strCurrent.empty() && mapMark[strCurrent] == 0) {
            mapMark[strCurrent] = 1;
            arrWalk.push_back(strCurrent);
            auto it = mapParent.find(strCurrent);
            strCurrent = it == mapParent.end() ? std::string() : it->second;
        }
        if (!strCurrent.empty() && mapMark[strCurrent] == 1) {
            std::string strText = "Cleared the links of device " + strCurrent + ": they made it its own ancestor";
            if (m_mapRefusedSeen.emplace(strText, true).second)
                m_arrRefused.push_back(std::move(strText));
            mapParent.erase(strCurrent);
            arrWrites.push_back({strCurrent, "", ""});
        }
        for (const std::string& str : arrWalk)
            mapMark[str] = 2;
    }
    return arrWrites;
}

DownlinkResult CDownlinkResolver::Resolve()
{
    BuildWorkingMaps();
    Grow();
    DownlinkResult result;
    result.arrWrites = WriteOut();
    result.arrRefused = std::move(m_arrRefused);
    return result;
}
