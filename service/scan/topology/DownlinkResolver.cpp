/*
 * Turns one set of records into the link fields to write: Resolve has the working maps built,
 * grows the tree from a root and lets WriteOut check the outcome against the stored links. Texts
 * are handled as integer ids, which NumberPortKeys gives to the port keys and Id or KeepId to the
 * rest. The port keys must be numbered first, because the other ids are counted on from them. Link
 * and Unlink keep the device states, the used-port flags and the placed count in step.
 */
#include "service/scan/topology/DownlinkResolver.h"

#include <algorithm>

// The input is held by reference and views into its text buffer are kept, so it must outlive the
// resolver and stay unchanged meanwhile.
CDownlinkResolver::CDownlinkResolver(const DownlinkInput& input)
    : m_input(input)
{
}

// Sorts port indexes by key text and gives equal texts one id, so ids follow text order.
// m_arrKeyPorts must be empty on entry. For ports with the keys "b/1", "a/2" and "a/2", the sorted
// texts are "a/2", "a/2", "b/1": "a/2" becomes id 0 and "b/1" id 1, and the ports get the ids 1, 0
// and 0.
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
    // Pointers to the map's own keys can be kept, since its nodes stay in place when it rehashes.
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
    // Port keys have no entry in m_mapIds, so they are found by binary search, which relies on the
    // order set by NumberPortKeys.
    auto itKey = std::lower_bound(m_arrKeyPorts.begin(), m_arrKeyPorts.end(), str, [this](uint32_t nPort, auto s) {
        return m_input.View(m_input.arrPorts[nPort].strKey) < s;
    });
    return itKey != m_arrKeyPorts.end() && m_input.View(m_input.arrPorts[*itKey].strKey) == str
        ? static_cast<int>(itKey - m_arrKeyPorts.begin())
        : kNone;
}

CDownlinkResolver::DeviceState& CDownlinkResolver::State(int nId)
{
    // Creates a blank state for a new id, so use FindState for a mere question. IsKnownDevice
    // tells such blanks from the input's devices by nDevice.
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
    // Id keeps a view of the device part, so strLink must be a text that lasts, not a temporary.
    return strLink.empty() ? kNone : Id(DevicePart(strLink));
}

// ---------------------------------------------------------------- links

bool CDownlinkResolver::ClosesLoop(int nDevice, int nParent) const
{
    // Walks up from the proposed parent. With A under B and B under C, linking C under A visits A,
    // B and C, so the link would close a loop. A chain without repeats has at most one step per
    // stored state, which gives the limit.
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
    // Tested before anything changes, so a refused link leaves the state, the flags and the count
    // as they were.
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
    // The ids are cleared last, since the used flags above are found through them. Devices hanging
    // below this one keep their own links.
    st.nUplink = st.nDownlink = st.nParent = kNone;
}

// ---------------------------------------------------------------- steps 8 and 9

void CDownlinkResolver::Grow()
{
    // The port survey chooses the root only when there are no route counts or they yield no root.
    std::string strRoot;
    bool bFromRoutes = false;
    if (!m_arrRouteCounts.empty()) {
        strRoot = FindRootByRoutes();
        bFromRoutes = !strRoot.empty();
    }
    if (!bFromRoutes)
        strRoot = FindRootByPorts();

    auto placeRoot = [this](const std::string& strKey) {
        // The root's text is local to Grow, so KeepId has to copy it. A link with empty ids marks
        // the root as settled: if it is active and has no permanent entry, WriteOut asks for empty
        // fields.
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
        // Each round can build on the devices placed by the one before; the loop ends with the
        // first round that reports none.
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
        // Devices the rules gave no link get no write here and so keep their stored fields, unless
        // a permanent connection names them.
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
            // The entry "A1/3;B2/7" gives device A1 the uplink "A1/3" and the downlink "B2/7"; one
            // without ";" empties both.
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
    // Writes are judged in order, each against the parents left by those taken before it.
    // Permanent connections come last and pass the same test. A write with an empty downlink is
    // never refused, as there is no parent to walk from.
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
        // The walk ends at a device without a parent, at one finished by an earlier walk (2) or at
        // one already met on this walk (1); only the last is a loop. With A under B, B under C and
        // C under B, the walk from A comes back to B, so B loses its links while A and C keep
        // theirs.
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
    // Growth and WriteOut both add refusals, so the list is moved out only after them.
    result.arrRefused = std::move(m_arrRefused);
    return result;
}
