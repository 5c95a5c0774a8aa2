/*
 * Appends three table rows that describe a port: speed and type, status, and traffic rates. The
 * caller must have opened the table and must close it.
 */
#include "viewer/details/PortStateRows.h"

#include "common/records/DbItem.h"
#include "viewer/utils/PageBuilder.h"
#include "viewer/core/text/PortSpeedText.h"

void AppendPortStateRows(std::string& strPage, const CDbItem& port, bool bLive)
{
    const std::string strSpeed = PortSpeedText(port.m_strPortSpeed);
    if (strSpeed.empty())
        AppendTableRow(strPage, "Parameters", "speed is unknown, type is " + port.m_strPortType.str(), RowAlign::None,
                       true);
    else
        AppendTableRow(strPage, "Parameters", "speed is " + strSpeed + ", type is " + port.m_strPortType.str(),
                       RowAlign::None);

    // A port that is not live is never marked as down, whatever its flag says. For a live port
    // only the value 1 counts as up.
    const bool bDown = bLive && port.m_bPortUp != 1;
    const char* pszStatus = !bLive ? "operation status is unmanaged, admin status is "
        : bDown                    ? "operation status is down, admin status is "
                                   : "operation status is up, admin status is ";
    AppendTableRow(strPage, "Status", pszStatus + port.m_strPortAdminStatus.str(), RowAlign::None, bDown);

    // The rates are shown as the record holds them, with only the units added, and also for a port
    // that is not live.
    AppendTableRow(strPage, "Statistics",
                   "receive rate is " + port.m_strRcvRate.str() + "%, transmit rate is " + port.m_strXmtRate.str()
                       + "%, broadcasts rate is " + port.m_strBcastRate.str() + "/sec, errors rate is "
                       + port.m_strErrRate.str() + "/sec",
                   RowAlign::None);
}
