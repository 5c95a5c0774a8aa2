/*
 * Looks up one switch's entry in the scan file by its MAC, and turns an entry's done flag and step
 * into a status line.
 */
#include "viewer/core/scan/SwitchScanRequest.h"

#include "viewer/core/hub/DataFileReads.h"
#include "viewer/resources/StringTable.h"

ScanLook FindSwitchScan(const std::string& strFolder, const std::string& strMac, CScanSwitchItem& out)
{
    CObMap<CScanSwitchItem> scans;
    return LookUpScan(ReadSwitchScansFile(strFolder, scans), scans, strMac, out);
}

std::string SwitchScanStatus(const CScanSwitchItem& item)
{
    // A step of -1 means no response only once the entry is done; on a running one it yields the
    // empty default.
    if (item.m_bDone)
        return LoadString(item.m_nStep == -1 ? IDS_RESCAN_NO_RESPONSE : IDS_RESCAN_FINISHED);
    switch (item.m_nStep) {
    case 0:
        return LoadString(IDS_RESCAN_DEVICE);
    case 1:
        return LoadString(IDS_RESCAN_PORTS);
    case 2:
        return LoadString(IDS_RESCAN_MACS);
    default:
        return {};
    }
}
