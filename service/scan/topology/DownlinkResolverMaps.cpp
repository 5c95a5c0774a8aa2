// The resolver's steps 1 to 7: the working maps that the growth rules read.
#include "service/scan/topology/DownlinkResolver.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {

constexpr std::string_view kEthernet = "ethernet-csmacd";

} // namespace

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
