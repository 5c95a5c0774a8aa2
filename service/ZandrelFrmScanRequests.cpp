// The threads that scan requests start: scan-now of one switch and the
// checks of one address.
#include "service/ZandrelFrm.h"

#include "platform/EventLog.h"

void CZandrelFrm::StartScanNowThread(const std::string& strKey, const std::string& strMac)
{
    (void)strMac;
    LogEvent("Scan-now of %s is not available in this build", strKey.c_str());
}

void CZandrelFrm::StartScanDeviceThread(const std::string& strAddress)
{
    LogEvent("Address scan of %s is not available in this build", strAddress.c_str());
}
