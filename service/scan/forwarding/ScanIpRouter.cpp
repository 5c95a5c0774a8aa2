/*
 * Reads one router's ARP table by SNMP, trying the communities in turn until a walk reports
 * success. Run hands each row to ReportRow, whose result tells the walk whether to go on. The
 * query object in m_ctx must be set before Run is called.
 */
#include "service/scan/forwarding/ScanIpRouter.h"

#include <memory>

#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/scan/nodes/NodeReport.h"
#include "service/scan/forwarding/RouterCommunities.h"
#include "service/scan/SnmpColumnWalk.h"
#include "service/scan/StandardOids.h"

void CScanIpRouter::Run()
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    for (const std::string& strCommunity : BuildRouterCommunities(m_ctx.Host(), *pDoc, m_strAddress)) {
        if (!CRunState::IsRunning())
            return;
        CSnmpColumnWalk walk(*m_ctx.m_pSnmp, m_strAddress, strCommunity, pDoc->m_nSnmpTimeout, pDoc->m_nSnmpRetries,
                             pDoc->m_nIpScanRate);
        // The column order fixes the row indexes: ReportRow takes value 0 as the hardware address
        // and value 1 as the network address.
        const bool bWorked =
            walk.WalkWhile({kIpNetToMediaPhysAddressColumn, kIpNetToMediaNetAddressColumn}, {true, false},
                           [&](const SnmpWalkRow& row) { return ReportRow(m_ctx.Host(), *pDoc, row, m_pRoom); });
        if (bWorked)
            return;
    }
}

bool CScanIpRouter::ReportRow(IScanHost& host, const CZandrelDoc& doc, const SnmpWalkRow& row, CNodeRoom* pRoom)
{
    // A row that lacks either column is skipped with true, since false would end the whole walk.
    if (row.arrOids.size() < 2 || row.arrValues.size() < 2 || row.arrOids[0].empty() || row.arrOids[1].empty())
        return true;
    return ReportNode(host, doc, row.arrValues[0], row.arrValues[1], pRoom);
}
