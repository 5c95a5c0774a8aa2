/*
 * Merges what scanners learn about nodes into the shared node map, keyed by upper-case MAC. Both
 * report functions normalise the MAC, work out the exclusion, then take the database lock and
 * either update the record found or add a new one. CNodeRoom limits how many nodes a source may
 * bring in; it has no lock of its own and relies on the caller holding the database lock.
 */
#include "service/scan/nodes/NodeReport.h"
#include "service/core/ScanHost.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "common/text/DecimalText.h"
#include "service/scan/NodeFilters.h"

namespace {

// Upper-cases the MAC; false when it is not a node's MAC.
bool NormaliseMac(std::string& strMac)
{
    // Upper-casing comes first because the result is the map key: "00aa..." and "00AA..." must
    // reach the same record. Punctuation is not removed, so a MAC with colons fails the length
    // test.
    std::transform(strMac.begin(), strMac.end(), strMac.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return strMac.size() == 12 && strMac.find_first_not_of("0123456789ABCDEF") == std::string::npos
        && strMac != "000000000000" && strMac != "FFFFFFFFFFFF";
}

} // namespace

CNodeRoom::CNodeRoom(std::string strDevice, int64_t nMax)
    : m_strDevice(std::move(strDevice)),
      m_nMax(nMax)
{
}

CNodeRoom CNodeRoom::ForNewNodes(int64_t nMax)
{
    CNodeRoom room({}, nMax);
    // Setting the free count now keeps Take from counting records; with the empty device name it
    // would count the nodes that have no device.
    room.m_nFree = std::max<int64_t>(nMax, 0);
    return room;
}

bool CNodeRoom::Take(const CDbMap& mapNodes)
{
    // The count is made once, and later calls only subtract from it. With nMax 100 and 98 nodes on
    // the device, two calls succeed and the third is refused.
    if (!m_nFree) {
        int64_t nCount = 0;
        for (const auto& [strKey, pNode] : mapNodes)
            if (pNode->m_strNodeDevice == m_strDevice)
                ++nCount;
        // A device may already hold more than nMax; the floor of zero then makes it full.
        m_nFree = std::max<int64_t>(m_nMax - nCount, 0);
    }
    if (*m_nFree == 0) {
        m_bRefused = true;
        return false;
    }
    --*m_nFree;
    return true;
}

bool CNodeRoom::Admit(const CDbMap& mapNodes, const std::string& strMac)
{
    const CDbItem* pNode = mapNodes.Lookup(strMac);
    // A node already on the device passes without using up a place, because Take is not reached.
    return (pNode != nullptr && pNode->m_strNodeDevice == m_strDevice) || Take(mapNodes);
}

bool ReportNode(IScanHost& host, const CZandrelDoc& doc, std::string strMac, const std::string& strIp, CNodeRoom* pRoom)
{
    if (!NormaliseMac(strMac))
        return true;
    const std::string strNow = FormatDecimal(host.Now());
    const bool bExcluded = IsNodeExcluded(doc, strMac, strIp);
    // The look-up, the decision and the insert happen under one lock, so two
    // scanners reporting the same new node add it once.
    std::lock_guard lock(host.Database().m_csDatabase);
    if (CDbItem* pNode = host.Database().m_pmapNodes->Lookup(strMac)) {
        if (!bExcluded)
            host.Database().UpdateNode(pNode, false, strNow, strIp, {}, {}, {});
        else if (pNode->m_bNodeRemoved == 0)
            host.Database().UpdateNode(pNode, true, {}, {}, {}, {}, {});
        return true;
    }
    if (bExcluded)
        return true;
    // This test comes last, so known and excluded nodes never use up a place.
    if (pRoom != nullptr && !pRoom->Take(*host.Database().m_pmapNodes))
        return false;
    auto pNode = std::make_unique<CDbItem>();
    pNode->m_strNodeIp = strIp;
    pNode->m_strNodeMac = strMac;
    pNode->m_strNodeLastSeen = strNow;
    pNode->m_strNodeFirstSeen = strNow;
    host.Database().AddNode(strMac, std::move(pNode));
    return true;
}

void ReportNodeLocation(IScanHost& host, const CZandrelDoc& doc, const std::string& strDevice, std::string strMac,
                        const std::string& strInterface, int64_t nMacsOnPort, CNodeRoom* pRoom)
{
    if (!NormaliseMac(strMac))
        return;
    const std::string strNow = FormatDecimal(host.Now());
    const std::string strCount = FormatDecimal(nMacsOnPort);
    const bool bExcluded = IsMacExcluded(doc, strMac);
    std::lock_guard lock(host.Database().m_csDatabase);
    const CDbMap& mapNodes = *host.Database().m_pmapNodes;
    // A node that is not the device's yet needs a place on it.
    auto hasPlace = [&] { return pRoom == nullptr || pRoom->Take(mapNodes); };
    if (CDbItem* pNode = host.Database().m_pmapNodes->Lookup(strMac)) {
        // A node held by another device moves here only if this port has no more MACs than its
        // stored count: with 3 stored, a report of 3 moves it and one of 24 does not. hasPlace
        // stands last in the condition because asking it takes a place.
        const bool bOnDevice = pNode->m_strNodeDevice == strDevice;
        if (bExcluded) {
            if (pNode->m_bNodeRemoved == 0)
                host.Database().UpdateNode(pNode, true, {}, {}, {}, {}, {});
        } else if ((bOnDevice || pNode->m_strNodeDevice.empty()
                    || nMacsOnPort <= ReadDecimal(pNode->m_strNodeConnection))
                   && (bOnDevice || hasPlace())) {
            host.Database().UpdateNode(pNode, false, strNow, {}, strDevice, strInterface, strCount);
        } else {
            // The node stays where it is: its present port has fewer MACs, or this device is full.
            host.Database().UpdateNode(pNode, false, strNow, {}, {}, {}, {});
        }
        return;
    }
    // Exclusion is tested first so that an excluded MAC takes no place.
    if (bExcluded || !hasPlace())
        return;
    auto pNode = std::make_unique<CDbItem>();
    pNode->m_strNodeMac = strMac;
    pNode->m_strNodeIfIndex = strInterface;
    pNode->m_strNodeLastSeen = strNow;
    pNode->m_strNodeFirstSeen = strNow;
    pNode->m_strNodeDevice = strDevice;
    // Later reports from other devices are compared with this count.
    pNode->m_strNodeConnection = strCount;
    host.Database().AddNode(strMac, std::move(pNode));
}
