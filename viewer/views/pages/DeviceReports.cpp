#include "viewer/views/pages/DeviceReports.h"

#include "common/records/DbItem.h"
#include "common/text/DateTimeText.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/dialogs/ReportDlg.h"
#include "viewer/details/DeviceDetailsRows.h"
#include "viewer/details/MonitorRows.h"
#include "viewer/resources/StringTable.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<std::string>& arr, std::string_view str)
{
    return std::find(arr.begin(), arr.end(), str) != arr.end();
}

std::string Heading(unsigned nReportFor, std::string_view strIp, std::string_view strName)
{
    std::string strHeading = "Zandrel - " + LoadString(nReportFor) + " ";
    if (strName.empty())
        strHeading += strIp;
    else
        strHeading.append(strName).append(" (").append(strIp).append(")");
    return strHeading;
}

// The state flags of the reported device: active unless the hub holds it
// inactive (a device it no longer holds counts as active), and managed.
DetailsContext DeviceContext(std::string_view strMac, const HubDevices& devices, const CZandrelDoc& settings)
{
    const CDbItem* pDevice = devices.m_map.Lookup(strMac);
    DetailsContext context {std::string(strMac), !pDevice || pDevice->m_bActive != 0,
                            !Contains(settings.m_arrUnmanagedDevices, strMac), settings.m_bScanVlans != 0, &settings};
    return context;
}

// The first cells of a row about a port: the state word, the description
// and (when shown) the VLANs.
std::vector<std::string> PortCells(const CDbItem& port, const DetailsContext& context)
{
    std::vector<std::string> arrCells = {DetailsStateWord(DetailsPortImage(port, context)), DetailsPortLabel(port)};
    if (context.bVlans)
        arrCells.push_back(port.m_strPortVlans.str());
    return arrCells;
}

std::string RatePair(std::string_view strRate, std::string_view strMax)
{
    return DetailsRateText(strRate) + " - " + DetailsRateText(strMax);
}

} // namespace

DeviceReport BuildDevicePortsReport(std::string_view strMac, std::string_view strIp, std::string_view strName,
                                    const HubDevices& devices, const HubPorts& ports, const CZandrelDoc& settings)
{
    const DetailsContext context = DeviceContext(strMac, devices, settings);
    DeviceReport report;
    report.strHeading = Heading(IDS_PORTS_REPORT_FOR, strIp, strName);
    report.arrColumns = PortsColumns(context.bVlans);
    report.arrWidths = context.bVlans ? std::vector<int> {8, 12, 8, 8, 8, 14, 14, 14, 14}
                                      : std::vector<int> {8, 12, 10, 10, 15, 15, 15, 15};
    for (const CDbItem* pPort : ports.PortsOf(context.strMac)) {
        const CDbItem& port = *pPort;
        std::vector<std::string> arrCells = PortCells(port, context);
        arrCells.push_back(DetailsSpeedText(port.m_strPortSpeed));
        arrCells.push_back(port.m_strPortAdminStatus.str());
        arrCells.push_back(RatePair(port.m_strRcvRate, port.m_strMaxRcvRate));
        arrCells.push_back(RatePair(port.m_strXmtRate, port.m_strMaxXmtRate));
        arrCells.push_back(RatePair(port.m_strBcastRate, port.m_strMaxBcastRate));
        arrCells.push_back(RatePair(port.m_strErrRate, port.m_strMaxErrRate));
        report.arrRows.push_back(std::move(arrCells));
    }
    return report;
}

DeviceReport BuildDeviceConnectivityReport(std::string_view strMac, std::string_view strIp, std::string_view strName,
                                           const HubDevices& devices, const HubPorts& ports, const HubNodes& nodes,
                                           const CZandrelDoc& settings)
{
    const DetailsContext context = DeviceContext(strMac, devices, settings);
    DeviceReport report;
    report.strHeading = Heading(IDS_CONNECTIVITY_REPORT_FOR, strIp, strName);
    report.arrColumns = ConnectivityColumns(context.bVlans);
    report.arrWidths = context.bVlans ? std::vector<int> {8, 12, 12, 12, 12, 12, 12, 20}
                                      : std::vector<int> {10, 14, 14, 14, 14, 14, 20};
    const auto takeRow = [&report](DetailsRow& row) { report.arrRows.push_back(std::move(row.arrCells)); };

    // Endpoints learned on the device's ports.
    for (const CDbItem* pNode : nodes.NodesOn(context.strMac)) {
        const CDbItem& node = *pNode;
        const CDbItem* pPort = ports.m_map.Lookup(node.m_strNodeDevice.str() + "/" + node.m_strNodeIfIndex.str());
        if (!pPort)
            continue;
        DetailsRow row;
        row.arrCells = PortCells(*pPort, context);
        row.arrCells.push_back(
            LoadString(ReadDecimal(node.m_strNodeConnection) == 1 ? IDS_CONNECTION_DIRECT : IDS_CONNECTION_INDIRECT));
        row.arrCells.push_back(node.m_strNodeMac.str());
        row.arrCells.push_back(node.m_strNodeIp.str());
        row.arrCells.push_back(node.m_strNodeName.str());
        row.arrCells.push_back(FormatDateTimeText(ReadDecimal(node.m_strNodeLastSeen)));
        takeRow(row);
    }

    // Devices hanging on its ports, each with its own activity.
    for (const CDbItem* pBelow : devices.DevicesBelow(context.strMac)) {
        const CDbItem& below = *pBelow;
        const CDbItem* pPort = ports.m_map.Lookup(below.m_strDownlinkPort);
        if (!pPort)
            continue;
        DetailsContext belowContext = context;
        belowContext.bDeviceActive = below.m_bActive != 0;
        belowContext.bDeviceManaged = !Contains(settings.m_arrUnmanagedDevices, pPort->m_strPortDevice.View());
        DetailsRow row;
        row.arrCells = PortCells(*pPort, belowContext);
        row.arrCells.push_back(LoadString(IDS_CONNECTION_DOWNLINK));
        row.arrCells.push_back(below.m_strMac.str());
        row.arrCells.push_back(GetPreferredAddress(below, settings));
        AppendDetailsFarEnd(row, below, below.m_strUplinkPort, ports);
        takeRow(row);
    }

    // Its own link to its parent switch.
    const CDbItem* pSelf = devices.m_map.Lookup(strMac);
    const CDbItem* pUplink = pSelf ? ports.m_map.Lookup(pSelf->m_strUplinkPort) : nullptr;
    if (pUplink) {
        DetailsContext selfContext = context;
        selfContext.bDeviceActive = pSelf->m_bActive != 0;
        selfContext.bDeviceManaged = !Contains(settings.m_arrUnmanagedDevices, pUplink->m_strPortDevice.View());
        DetailsRow row;
        row.arrCells = PortCells(*pUplink, selfContext);
        row.arrCells.push_back(LoadString(IDS_CONNECTION_UPLINK));
        const std::string_view strDownlink = pSelf->m_strDownlinkPort;
        const std::string_view strParent = strDownlink.substr(0, strDownlink.find('/'));
        if (const CDbItem* pParent = strParent.empty() ? nullptr : devices.m_map.Lookup(strParent)) {
            row.arrCells.push_back(pParent->m_strMac.str());
            row.arrCells.push_back(GetPreferredAddress(*pParent, settings));
            AppendDetailsFarEnd(row, *pParent, strDownlink, ports);
        }
        takeRow(row);
    }
    return report;
}

CReportDlg* MakeDeviceReportDlg(const QString& strTitle, DeviceReport report, const std::string& strAddress)
{
    auto* pReport = new CReportDlg(strTitle, QString::fromStdString(report.strHeading), strAddress, strAddress);
    for (size_t c = 0; c < report.arrColumns.size(); ++c)
        pReport->Results().InsertColumn(int(c), report.arrColumns[c]);
    pReport->m_arrColumnWidths = std::move(report.arrWidths);
    pReport->Results().AppendRows(std::move(report.arrRows));
    return pReport;
}
