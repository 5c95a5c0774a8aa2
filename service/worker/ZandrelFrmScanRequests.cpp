// The threads that scan requests start: scan-now of one switch and the
// checks of one address.
#include "service/worker/ZandrelFrm.h"

#include "service/scan/discovery/ScanDeviceThread.h"
#include "service/scan/discovery/ScanNowThread.h"

void CZandrelFrm::StartScanNowThread(const std::string& strKey, const std::string& strMac)
{
    (void)strKey; // the device's key and its MAC are one text
    auto pThread = std::make_unique<CScanNowThread>();
    pThread->m_strDevice = strMac;
    AddRequestThread(std::move(pThread));
}

void CZandrelFrm::StartScanDeviceThread(const std::string& strAddress)
{
    auto pThread = std::make_unique<CScanDeviceThread>();
    pThread->m_strAddress = strAddress;
    AddRequestThread(std::move(pThread));
}
