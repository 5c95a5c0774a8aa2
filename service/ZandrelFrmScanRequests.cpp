// The threads that scan requests start: scan-now of one switch and the
// checks of one address.
#include "service/ZandrelFrm.h"

#include "service/scan/ScanDeviceThread.h"
#include "service/scan/ScanNowThread.h"

void CZandrelFrm::StartScanNowThread(const std::string& strKey, const std::string& strMac)
{
    (void)strKey; // the device's key and its MAC are one text
    auto pThread = std::make_unique<CScanNowThread>();
    pThread->m_strDevice = strMac;
    pThread->m_pmapPorts = m_pmapPorts.get();
    pThread->m_pmapNodes = m_pmapNodes.get();
    pThread->m_pmapDevices = m_pmapDevices.get();
    pThread->m_pmapPortsByMac = m_pmapPortsByMac.get();
    AddRequestThread(std::move(pThread));
}

void CZandrelFrm::StartScanDeviceThread(const std::string& strAddress)
{
    auto pThread = std::make_unique<CScanDeviceThread>();
    pThread->m_strAddress = strAddress;
    pThread->m_pmapDevices = m_pmapDevices.get();
    AddRequestThread(std::move(pThread));
}
