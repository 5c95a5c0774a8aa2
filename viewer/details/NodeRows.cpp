/*
 * Builds the rows of the nodes list by joining each node with its switch and port. For each node
 * the loop finds the switch part, then the port record, and from them the location text and the
 * state; Keeps then decides, and only a kept node is added. Name, address and managed flag of a
 * switch are worked out at its first node and reused for the rest, so the cost of that step grows
 * with the switches and not with the nodes.
 */
#include "viewer/details/MonitorRows.h"

#include "common/text/DecimalText.h"
#include "viewer/core/text/UpperText.h"
#include "viewer/resources/CommandIds.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

// What the location of a node takes from its switch, once per switch.
struct SwitchPart {
    const CDbItem* pDevice = nullptr; // none: the switch is not in the hub
    std::string strText;              // name (or system name) and " (address)", or the address alone
    // True only for a switch that is in the hub and not in the unmanaged list.
    bool bManaged = false;
};

// State and location must be final before this call, since several filters test them.
bool Keeps(const MonitorFilter& filter, const std::string& strUpperValue, int nState, const CDbItem& node,
           const std::string& strLocation)
{
    switch (filter.nCommand) {
    case ID_FILTER_ALL_NODES:
        return true;
    case ID_FILTER_ACTIVE_NODES:
        return nState == STATE_ACTIVE;
    case ID_FILTER_INACTIVE_NODES:
        return nState == STATE_INACTIVE;
    case ID_FILTER_LOCATED_NODES:
        // Located means that switch and port records were both found; a node on an unmanaged port
        // counts as located although its state is unknown.
        return !strLocation.empty();
    case ID_FILTER_UNLOCATED_NODES:
        return strLocation.empty();
    case ID_FILTER_DIRECT_NODES:
        return ReadDecimal(node.m_strNodeConnection) == 1;
    case ID_FILTER_INDIRECT_NODES:
        // A connection value below 1 passes neither the direct nor the indirect filter.
        return ReadDecimal(node.m_strNodeConnection) > 1;
    case ID_FILTER_USER_NODES:
        switch (filter.nField) {
        case 0:
            return ContainsUpper(node.m_strNodeMac, strUpperValue);
        case 1:
            return ContainsUpper(node.m_strNodeIp, strUpperValue);
        case 2:
            return ContainsUpper(node.m_strNodeName, strUpperValue);
        case 3:
            // The search covers the whole built text, so it can match the switch's name or address
            // and the port's description or alias.
            return ContainsUpper(strLocation, strUpperValue);
        default:
            return false;
        }
    default:
        return false;
    }
}

} // namespace

MonitorRows BuildNodeRows(const CObMap<CDbItem>& nodes, const CObMap<CDbItem>& devices, const CObMap<CDbItem>& ports,
                          const CZandrelDoc& settings, const MonitorFilter& filter)
{
    MonitorRows rows;
    rows.arrTexts = CReportRows(4);
    rows.nTotal = nodes.GetCount();
    // Room is made for the unfiltered count, the most rows there can be, so that the list need not
    // grow row by row.
    rows.arrTexts.Reserve(nodes.GetCount());
    rows.arrImages.reserve(nodes.GetCount());
    const std::unordered_set<std::string_view> unmanagedDevices(settings.m_arrUnmanagedDevices.begin(),
                                                                settings.m_arrUnmanagedDevices.end());
    const std::unordered_set<std::string_view> unmanagedPorts(settings.m_arrUnmanagedPorts.begin(),
                                                              settings.m_arrUnmanagedPorts.end());
    const std::string strUpperValue = UpperText(filter.strValue);
    // The keys are views into the node records, which stay in place as long as the nodes map does.
    std::unordered_map<std::string_view, SwitchPart> switches;
    std::string strPortKey;

    // The location is built in one buffer; only a row kept writes it into
    // the rows' texts.
    std::string strLocation;
    // The records lie apart in memory: each is asked for a few entries
    // ahead of its turn, so that the waits for them overlap.
    auto itAhead = nodes.begin();
    // With eight steps ahead, the turn of entry 0 asks for entry 8; the first eight entries are
    // not asked for, and a shorter map just ends the loop early. The request is a hint and does
    // not change the result.
    for (int i = 0; i < 8 && itAhead != nodes.end(); ++i)
        ++itAhead;
    for (const auto& [strKey, pNode] : nodes) {
        if (itAhead != nodes.end()) {
            __builtin_prefetch(itAhead.Value());
            ++itAhead;
        }
        const CDbItem& node = *pNode;
        // Without this, a node that has no known port would show the location of the node before
        // it.
        strLocation.clear();
        int nState = STATE_UNKNOWN;
        if (!node.m_strNodeDevice.empty() && !node.m_strNodeIfIndex.empty()) {
            // A switch missing from the hub is remembered too, with a null pDevice, so 300 nodes
            // that name it cost one lookup.
            auto [it, bAdded] = switches.try_emplace(node.m_strNodeDevice.View());
            SwitchPart& part = it->second;
            if (bAdded) {
                part.pDevice = devices.Lookup(node.m_strNodeDevice.View());
                if (part.pDevice) {
                    const CDbItem& device = *part.pDevice;
                    const std::string strAddress = GetPreferredAddress(device, settings);
                    const std::string_view strName =
                        !device.m_strName.empty() ? device.m_strName.View() : device.m_strSysName.View();
                    part.strText = strName.empty() ? strAddress : std::string(strName) + " (" + strAddress + ")";
                    part.bManaged = !unmanagedDevices.contains(node.m_strNodeDevice.View());
                }
            }
            // The port key has the form "device/index", the same as in the unmanaged port list;
            // the buffer is reused from node to node.
            strPortKey.assign(node.m_strNodeDevice.View()).append("/").append(node.m_strNodeIfIndex.View());
            const CDbItem* pPort = part.pDevice ? ports.Lookup(strPortKey) : nullptr;
            if (pPort) {
                strLocation.append(part.strText).append(" - ").append(pPort->m_strPortDescr.View());
                if (!pPort->m_strPortAlias.empty())
                    strLocation.append(" (").append(pPort->m_strPortAlias.View()).append(")");
                const bool bPortManaged = !unmanagedPorts.contains(strPortKey);
                // Switch active, port managed and switch managed must all hold before the port's
                // own state counts. Otherwise the row keeps its location but shows the unknown
                // icon.
                if (part.pDevice->m_bActive && bPortManaged && part.bManaged)
                    nState = pPort->m_bPortUp ? STATE_ACTIVE : STATE_INACTIVE;
            }
        }
        if (!Keeps(filter, strUpperValue, nState, node, strLocation))
            continue;
        // The location must be stored with AddText, because strLocation is overwritten at the next
        // node; the other three texts are views into the record.
        rows.arrTexts.AddRow({node.m_strNodeMac.View(), node.m_strNodeIp.View(), node.m_strNodeName.View(),
                              rows.arrTexts.AddText(strLocation)});
        // Nodes have only the state image and no tag entry in column 1.
        rows.arrImages.push_back({nState});
    }
    return rows;
}
