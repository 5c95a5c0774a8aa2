#include "viewer/core/service/ServerStateText.h"

#include "viewer/resources/StringTable.h"

bool ServerStateNeedsService(const std::string& strDocTitle)
{
    return strDocTitle != LoadString(IDS_NOT_CONNECTED);
}

unsigned ServerStateText(const std::string& strDocTitle, int nServiceState, const CZandrelDoc& doc)
{
    if (!ServerStateNeedsService(strDocTitle))
        return IDS_NOT_CONNECTED;
    // A state that cannot be read (a remote server's, say) counts as running.
    if (nServiceState == 0)
        return IDS_STATE_STOPPED;
    const bool bAll = doc.m_bScanPorts && doc.m_bScanMac && doc.m_bScanIp && doc.m_bScanNames;
    return bAll ? IDS_STATE_RUNNING_NORMALLY : IDS_STATE_RUNNING_PARTIALLY;
}
