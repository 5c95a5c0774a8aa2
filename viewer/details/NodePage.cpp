/*
 * Builds the HTML page of one node by appending to a single string: heading, node details,
 * connection and history graphs. The public function with the node map only looks the record up
 * and hands it to the other one, which decides what can be shown. The device key and interface
 * index of the node are joined to a port key, and that key finds the port record, the unmanaged
 * entry and the history samples.
 */
#include "viewer/details/NodePage.h"

#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/text/HtmlEscape.h"
#include "common/settings/PreferredAddress.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/widgets/HistoryGraph.h"
#include "viewer/utils/PageBuilder.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/details/PortStateRows.h"
#include "viewer/resources/StringTable.h"

#include <algorithm>

namespace {

// This is a linear search, run at most twice per page; the nodes list, which asks for many nodes,
// uses hash sets.
bool EntryListed(const std::vector<std::string>& arrEntries, std::string_view strEntry)
{
    return std::find(arrEntries.begin(), arrEntries.end(), strEntry) != arrEntries.end();
}

void AppendNodeRows(std::string& strPage, const CDbItem& node, std::string_view strMac, std::string_view strIp)
{
    AppendTableRow(strPage, "Mac address", strMac, RowAlign::Key);
    AppendTableRow(strPage, "Ip address", strIp, RowAlign::Key);
    // The name is the one in the record; the strName given to BuildNodePage goes into the heading
    // only.
    AppendTableRow(strPage, "Name", node.m_strNodeName, node.m_strNodeName.empty() ? RowAlign::Value : RowAlign::Key);
    if (node.m_strNodeType.empty())
        AppendTableRow(strPage, "Type", LoadString(IDS_TYPE_UNKNOWN), RowAlign::Value);
    else
        AppendTableRow(strPage, "Type", node.m_strNodeType, RowAlign::Key);
    if (!node.m_strNodeUsers.empty()) {
        // Only "; " breaks the line; users the service joined by ";" alone
        // stay on one.
        const std::string_view strUsers = node.m_strNodeUsers;
        std::string strHtml;
        size_t nStart = 0;
        // Each turn takes the text up to the next "; " and then skips both characters. "ann;
        // bob;cy" gives "ann<br>bob;cy", where the last piece is added after the loop.
        for (size_t nSep; (nSep = strUsers.find("; ", nStart)) != std::string_view::npos; nStart = nSep + 2) {
            // The pieces are escaped one by one, so that the <br> between them stays markup.
            AppendHtmlEscaped(strHtml, strUsers.substr(nStart, nSep - nStart));
            strHtml += "<br>";
        }
        AppendHtmlEscaped(strHtml, strUsers.substr(nStart));
        AppendTableRowHtml(strPage, "Logged users", strHtml, RowAlign::Key);
    }
}

// The connection section; the switch's shown address.
std::string AppendConnection(std::string& strPage, const CDbItem& node, const CDbItem& device, const CDbItem& port,
                             const std::string& strPortKey, const CZandrelDoc& settings)
{
    // The node's device field serves as the switch's MAC in the preferred-address entries.
    const std::string strAddress =
        PreferredAddress(node.m_strNodeDevice, device.m_strIpList, settings.m_arrPreferredAddresses);
    // The name comes first, then the system name, each followed by the address in brackets; with
    // neither, the address stands alone.
    const std::string strSwitch = !device.m_strName.empty() ? device.m_strName.str() + " (" + strAddress + ")"
        : !device.m_strSysName.empty()                      ? device.m_strSysName.str() + " (" + strAddress + ")"
                                                            : strAddress;
    // Either entry is enough to make the port unmanaged: its switch in the device list, or the
    // port key itself in the port list.
    const bool bManaged = !EntryListed(settings.m_arrUnmanagedDevices, node.m_strNodeDevice.View())
        && !EntryListed(settings.m_arrUnmanagedPorts, strPortKey);

    AppendSectionCaption(strPage, "Node Connection");
    AppendTableStart(strPage, PageTable::Wide);
    AppendTableRow(strPage, "Type", ReadDecimal(node.m_strNodeConnection) == 1 ? "Direct" : "Indirect", RowAlign::None);
    if (!port.m_strPortVlans.empty())
        AppendTableRow(strPage, "Vlans", port.m_strPortVlans, RowAlign::None);
    // A switch "core", a port "Port 3" and an alias "uplink" give "core (address) - Port 3
    // (uplink)"; without an alias the last brackets are left out.
    std::string strLocation = strSwitch + " - " + port.m_strPortDescr.str();
    if (!port.m_strPortAlias.empty())
        strLocation += " (" + port.m_strPortAlias.str() + ")";
    AppendTableRow(strPage, "Location", strLocation, RowAlign::None);
    AppendPortStateRows(strPage, port, bManaged && device.m_bActive == 1);
    AppendTableEnd(strPage);
    return strAddress;
}

} // namespace

NodePage BuildNodePage(std::string_view strMac, std::string_view strIp, std::string_view strName, const HubNodes& nodes,
                       const HubDevices& devices, const HubPorts& ports, const CZandrelDoc& settings,
                       const PortHistory* pHistory)
{
    // A node that is not in the map is passed on as null, which the other function handles.
    return BuildNodePage(nodes.m_map.Lookup(strMac), strMac, strIp, strName, devices, ports, settings, pHistory);
}

NodePage BuildNodePage(const CDbItem* pNode, std::string_view strMac, std::string_view strIp, std::string_view strName,
                       const HubDevices& devices, const HubPorts& ports, const CZandrelDoc& settings,
                       const PortHistory* pHistory)
{
    NodePage page;
    std::string& strPage = page.strPage;
    strPage = BuildFourGraphPageHead();
    AppendReportHead(strPage, ReportHeading(strName, strIp, strMac));
    AppendSectionCaption(strPage, "Node details");
    AppendTableStart(strPage, PageTable::Narrow);
    // Without a record the details table is still opened and closed, only with no rows.
    if (pNode)
        AppendNodeRows(strPage, *pNode, strMac, strIp);
    AppendTableEnd(strPage);

    // The null test must stay first, as the others read the record. Device and interface index are
    // needed for the port key, and the connection field for the type row.
    if (!pNode || pNode->m_strNodeDevice.empty() || pNode->m_strNodeIfIndex.empty()
        || pNode->m_strNodeConnection.empty()) {
        strPage += "<p>Node is currently not connected.</p>\r\n";
    } else {
        const std::string strPortKey = pNode->m_strNodeDevice.str() + "/" + pNode->m_strNodeIfIndex.str();
        const CDbItem* pDevice = devices.m_map.Lookup(pNode->m_strNodeDevice);
        const CDbItem* pPort = ports.m_map.Lookup(strPortKey);
        // AppendConnection takes references, so both records must exist. If one is missing the
        // section is left out and strAddress stays empty, but the graphs below can still appear,
        // as they need only the port key.
        if (pDevice && pPort)
            page.strAddress = AppendConnection(strPage, *pNode, *pDevice, *pPort, strPortKey, settings);
        if (pHistory) {
            BuildHistoryGraph(
                strPage,
                {"Node utilization history", "Node usage history", "Node broadcasts history", "Node errors history"},
                PortSamples(*pHistory, strPortKey));
        }
    }
    AppendPageEnd(strPage);
    return page;
}
