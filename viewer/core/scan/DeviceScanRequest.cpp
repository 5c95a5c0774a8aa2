/*
 * Requests a scan of one address, finds its entry in the scan file, and turns that entry into row
 * images and an outcome text. Images and text both use the step as limited by StepOf, so they
 * agree even on a step out of range.
 */
#include "viewer/core/scan/DeviceScanRequest.h"

#include "viewer/core/hub/DataFileReads.h"
#include "viewer/resources/StringTable.h"

#include <algorithm>

DeviceScanLook FindDeviceScan(const std::string& strFolder, const std::string& strAddress, CScanDeviceItem& out)
{
    CObMap<CScanDeviceItem> scans;
    // The read fills scans before LookUpScan's body runs; out is written only when the entry is
    // present.
    return LookUpScan(ReadDeviceScansFile(strFolder, scans), scans, strAddress, out);
}

CDataHub::SettingsChange RequestDeviceScan(CDataHub& hub, const std::string& strAddress)
{
    return CScanRequestFlow(hub, &CZandrelDoc::m_arrScanDeviceRequests).Request(strAddress);
}

namespace {

int StepOf(const CScanDeviceItem& item)
{
    return std::clamp<int>(item.m_nStep, 0, kScanSteps);
}

} // namespace

void ApplyDeviceScan(const CScanDeviceItem& item, ScanStepImages& arrImages)
{
    const int nStep = StepOf(item);
    for (int i = 0; i < nStep; ++i)
        arrImages[i] = SCAN_STEP_PASSED;
    // Step 5 has no row of its own: all five have passed, and arrImages[5] would lie past the end.
    if (nStep < kScanSteps)
        arrImages[nStep] = SCAN_STEP_CURRENT;
    // A finished entry at step 2 gives rows 0 and 1 passed and 2 to 4 failed. Unfinished, rows 3
    // and 4 keep the images the caller passed in.
    if (item.m_bDone)
        for (int i = nStep; i < kScanSteps; ++i)
            arrImages[i] = SCAN_STEP_FAILED;
}

std::string DeviceScanOutcome(const CScanDeviceItem& item)
{
    // The texts for steps 0 to 5 must have consecutive ids from IDS_SCAN_NO_SNMP on.
    std::string strText = LoadString(IDS_SCAN_NO_SNMP + unsigned(StepOf(item)));
    const std::string strToken = "$MAC";
    // The search goes on behind the inserted MAC, so inserted text is not searched again and the
    // loop ends.
    for (size_t nAt = strText.find(strToken); nAt != std::string::npos;
         nAt = strText.find(strToken, nAt + item.m_strMac.size()))
        strText.replace(nAt, strToken.size(), item.m_strMac);
    return strText;
}
