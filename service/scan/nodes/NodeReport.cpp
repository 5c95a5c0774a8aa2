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
    std::transform(strMac.begin(), strMac.end(), strMac.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return strMac.size() == 12 && strMac != "000000000000" && strMac != "FFFFFFFFFFFF";
}

} // namespace

void ReportNode(IScanHost& host, const CZandrelDoc& doc, std::string strMac, const std::string& strIp)
{
    if (!NormaliseMac(strMac))
        return;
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
        return;
    }
    if (bExcluded)
        return;
    auto pNode = std::make_unique<CDbItem>();
    pNode->m_strNodeIp = strIp;
    pNode->m_strNodeMac = strMac;
    pNode->m_strNodeLastSeen = strNow;
    pNode->m_strNodeFirstSeen = strNow;
    host.Database().AddNode(strMac, std::move(pNode));
}

void ReportNodeLocation(IScanHost& host, const CZandrelDoc& doc, const std::string& strDevice, std::string strMac,
                        const std::string& strInterface, int64_t nMacsOnPort)
{
    if (!NormaliseMac(strMac))
        return;
    const std::string strNow = FormatDecimal(host.Now());
    const std::string strCount = FormatDecimal(nMacsOnPort);
    const bool bExcluded = IsMacExcluded(doc, strMac);
    std::lock_guard lock(host.Database().m_csDatabase);
    if (CDbItem* pNode = host.Database().m_pmapNodes->Lookup(strMac)) {
        if (bExcluded) {
            if (pNode->m_bNodeRemoved == 0)
                host.Database().UpdateNode(pNode, true, {}, {}, {}, {}, {});
        } else if (pNode->m_strNodeDevice.empty() || pNode->m_strNodeDevice == strDevice
                   || nMacsOnPort <= ReadDecimal(pNode->m_strNodeConnection)) {
            host.Database().UpdateNode(pNode, false, strNow, {}, strDevice, strInterface, strCount);
        } else {
            host.Database().UpdateNode(pNode, false, strNow, {}, {}, {}, {});
        }
        return;
    }
    if (bExcluded)
        return;
    auto pNode = std::make_unique<CDbItem>();
    pNode->m_strNodeMac = strMac;
    pNode->m_strNodeIfIndex = strInterface;
    pNode->m_strNodeLastSeen = strNow;
    pNode->m_strNodeFirstSeen = strNow;
    pNode->m_strNodeDevice = strDevice;
    pNode->m_strNodeConnection = strCount;
    host.Database().AddNode(strMac, std::move(pNode));
}
