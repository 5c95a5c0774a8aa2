#include "service/scan/forwarding/ScanIpRouter.h"

#include <memory>

#include "common/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/scan/nodes/NodeReport.h"
#include "service/scan/forwarding/RouterCommunities.h"
#include "service/scan/SnmpColumnWalk.h"

namespace {

constexpr const char* kPhysAddressColumn = "1.3.6.1.2.1.4.22.1.2"; // ipNetToMediaPhysAddress
constexpr const char* kNetAddressColumn = "1.3.6.1.2.1.4.22.1.3";  // ipNetToMediaNetAddress

} // namespace

void CScanIpRouter::Run()
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    for (const std::string& strCommunity : BuildRouterCommunities(m_ctx.Host(), *pDoc, m_strAddress)) {
        if (!CRunState::IsRunning())
            return;
        CSnmpColumnWalk walk(*m_ctx.m_pSnmp, m_strAddress, strCommunity, pDoc->m_nSnmpTimeout, pDoc->m_nSnmpRetries,
                             pDoc->m_nIpScanRate);
        const bool bWorked = walk.Walk({kPhysAddressColumn, kNetAddressColumn}, {true, false},
                                       [&](const SnmpWalkRow& row) {
                                           if (!row.arrOids[0].empty() && !row.arrOids[1].empty())
                                               ReportNode(m_ctx.Host(), *pDoc, row.arrValues[0], row.arrValues[1]);
                                       });
        if (bWorked)
            return;
    }
}
