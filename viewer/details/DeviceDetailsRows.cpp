/*
 * Turns the hub's port, node and device records into rows of text cells for one device, and
 * compares such rows by a column. Each row starts in StartRow, which fixes its state image,
 * interface index and first cells; the two builders then push the remaining cells in the order of
 * the captions. CompareDetailsRows finds a column by its position, so captions, pushed cells and
 * the column numbers there must change together. A row also carries its state, interface index and
 * last-seen time as numbers, which are compared directly instead of being read back from the
 * cells.
 */
#include "viewer/details/DeviceDetailsRows.h"

#include "common/text/DateTimeText.h"
#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/text/IpToNumber.h"
#include "common/settings/PreferredAddress.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/core/text/PortSpeedText.h"
#include "viewer/resources/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool Contains(const std::vector<std::string>& arr, std::string_view str)
{
    return std::find(arr.begin(), arr.end(), str) != arr.end();
}

// Current rate, then maximum: "0.004" and "1.5" give "0 - 1.5".
std::string RatePair(std::string_view strRate, std::string_view strMax)
{
    return DetailsRateText(strRate) + " - " + DetailsRateText(strMax);
}

// A row of the port with its first cells: the interface index (the
// dialog's, beside its state icon) or the state word (the report's), the
// description and (when shown) the VLANs.
DetailsRow StartRow(const CDbItem& port, const DetailsContext& context, DetailsRowsFor nFor)
{
    DetailsRow row;
    // Set before the cells, because the report's column 0 is the word for this image.
    row.nImage = DetailsPortImage(port, context);
    row.nIfIndex = ReadDecimal(port.m_strPortIfIndex);
    char szIndex[32];
    std::snprintf(szIndex, sizeof szIndex, "%7lld", static_cast<long long>(row.nIfIndex));
    row.arrCells = {nFor == DetailsRowsFor::Dialog ? std::string(szIndex) : DetailsStateWord(row.nImage),
                    DetailsPortLabel(port)};
    // This optional cell moves the later columns right by one, which CompareDetailsRows makes up
    // for with nShift.
    if (context.bVlans)
        row.arrCells.push_back(port.m_strPortVlans.str());
    return row;
}

// Several nodes can share a port and so an index; the stable sort leaves them in the order they
// were built.
void SortByIfIndex(std::vector<DetailsRow>& arrRows)
{
    std::stable_sort(arrRows.begin(), arrRows.end(),
                     [](const DetailsRow& a, const DetailsRow& b) { return a.nIfIndex < b.nIfIndex; });
}

} // namespace

std::string DetailsPortLabel(const CDbItem& port)
{
    std::string str = port.m_strPortDescr.str();
    if (!port.m_strPortAlias.empty())
        str += " (" + port.m_strPortAlias.str() + ")";
    return str;
}

// Adds exactly two cells on either path and sets nLastSeen from the same record the label came
// from, so the shown text and the sort value agree.
void AppendDetailsFarEnd(DetailsRow& row, const CDbItem& device, std::string_view strPortKey, const HubPorts& ports)
{
    const CDbItem* pPort = strPortKey.find('/') != std::string_view::npos ? ports.m_map.Lookup(strPortKey) : nullptr;
    if (pPort) {
        row.arrCells.push_back(DetailsPortLabel(*pPort));
        row.nLastSeen = ReadDecimal(pPort->m_strPortLastSeen);
    } else {
        row.arrCells.push_back(device.m_strName.empty() ? device.m_strSysName.str() : device.m_strName.str());
        row.nLastSeen = ReadDecimal(device.m_strLastSeen);
    }
    row.arrCells.push_back(FormatDateTimeText(row.nLastSeen));
}

std::vector<std::string> PortsColumns(bool bVlans)
{
    std::vector<std::string> arr;
    // Walks the string ids as numbers, so the ids from status to errors have to be consecutive and
    // in the order BuildPortsRows pushes its cells.
    for (unsigned nId = IDS_PORTS_COLUMN_STATUS; nId <= IDS_PORTS_COLUMN_ERRORS; ++nId) {
        if (nId != IDS_PORTS_COLUMN_VLANS || bVlans)
            arr.push_back(LoadString(nId));
    }
    return arr;
}

std::vector<std::string> ConnectivityColumns(bool bVlans)
{
    std::vector<std::string> arr;
    for (unsigned nId = IDS_LINKS_COLUMN_STATUS; nId <= IDS_LINKS_COLUMN_LAST_SEEN; ++nId) {
        if (nId != IDS_LINKS_COLUMN_VLANS || bVlans)
            arr.push_back(LoadString(nId));
    }
    return arr;
}

std::string DetailsSpeedText(std::string_view strSpeed)
{
    // PortSpeedText returns an empty text for up to three digits, so such a speed is passed
    // through whole: "100" stays "100", while "100000000" becomes "100 Mb".
    return SpeedDigits(strSpeed).size() <= 3 ? std::string(strSpeed) : PortSpeedText(strSpeed);
}

std::string DetailsRateText(std::string_view strRate)
{
    return ReadNumber(strRate) >= 0.01 ? std::string(strRate) : std::string("0");
}

int DetailsPortImage(const CDbItem& port, const DetailsContext& context)
{
    // The device's state goes before the port's own: m_bPortUp counts only when the device is
    // active and managed and "device/index" is not among the unmanaged ports.
    if (!context.bDeviceActive || !context.bDeviceManaged
        || Contains(context.pSettings->m_arrUnmanagedPorts,
                    port.m_strPortDevice.str() + "/" + port.m_strPortIfIndex.str()))
        return DETAILS_UNKNOWN;
    return port.m_bPortUp == 0 ? DETAILS_DOWN : DETAILS_UP;
}

std::vector<DetailsRow> BuildPortsRows(const DetailsContext& context, const HubPorts& ports, DetailsRowsFor nFor)
{
    std::vector<DetailsRow> arrRows;
    for (const CDbItem* pPort : ports.PortsOf(context.strMac)) {
        const CDbItem& port = *pPort;
        DetailsRow row = StartRow(port, context, nFor);
        row.arrCells.push_back(DetailsSpeedText(port.m_strPortSpeed));
        row.arrCells.push_back(port.m_strPortAdminStatus.str());
        row.arrCells.push_back(RatePair(port.m_strRcvRate, port.m_strMaxRcvRate));
        row.arrCells.push_back(RatePair(port.m_strXmtRate, port.m_strMaxXmtRate));
        row.arrCells.push_back(RatePair(port.m_strBcastRate, port.m_strMaxBcastRate));
        row.arrCells.push_back(RatePair(port.m_strErrRate, port.m_strMaxErrRate));
        arrRows.push_back(std::move(row));
    }
    if (nFor == DetailsRowsFor::Dialog)
        SortByIfIndex(arrRows);
    return arrRows;
}

std::vector<DetailsRow> BuildConnectivityRows(const DetailsContext& context, const HubDevices& devices,
                                              const HubPorts& ports, const HubNodes& nodes, DetailsRowsFor nFor)
{
    const std::vector<std::string>& arrPreferred = context.pSettings->m_arrPreferredAddresses;
    std::vector<DetailsRow> arrRows;

    // Nodes learned on the device's ports.
    for (const CDbItem* pNode : nodes.NodesOn(context.strMac)) {
        // A node record names its port in two parts, device and interface index, joined here into
        // the key of the port map. Without that port the node gets no row, since the first cells
        // come from the port.
        const CDbItem* pPort = ports.m_map.Lookup(pNode->m_strNodeDevice.str() + "/" + pNode->m_strNodeIfIndex.str());
        if (!pPort)
            continue;
        DetailsRow row = StartRow(*pPort, context, nFor);
        row.arrCells.push_back(
            LoadString(ReadDecimal(pNode->m_strNodeConnection) == 1 ? IDS_CONNECTION_DIRECT : IDS_CONNECTION_INDIRECT));
        row.arrCells.push_back(pNode->m_strNodeMac.str());
        row.arrCells.push_back(pNode->m_strNodeIp.str());
        row.arrCells.push_back(pNode->m_strNodeName.str());
        row.nLastSeen = ReadDecimal(pNode->m_strNodeLastSeen);
        row.arrCells.push_back(FormatDateTimeText(row.nLastSeen));
        arrRows.push_back(std::move(row));
    }

    // Devices hanging on its ports (the row's port is this device's).
    for (const CDbItem* pDevice : devices.DevicesBelow(context.strMac)) {
        // m_strDownlinkPort of a device below is the key of the port it hangs on, which belongs to
        // the device shown. Its m_strUplinkPort is the port at its own end and goes to
        // AppendDetailsFarEnd.
        const CDbItem* pPort = ports.m_map.Lookup(pDevice->m_strDownlinkPort);
        if (!pPort)
            continue;
        // The report shows the row in the state of the device below (one
        // that is down makes it "unmanaged"); the dialog shows every row in
        // the state of the device whose details it gives.
        DetailsContext rowContext = context;
        if (nFor == DetailsRowsFor::Report)
            rowContext.bDeviceActive = pDevice->m_bActive != 0;
        DetailsRow row = StartRow(*pPort, rowContext, nFor);
        row.arrCells.push_back(LoadString(IDS_CONNECTION_DOWNLINK));
        row.arrCells.push_back(pDevice->m_strMac.str());
        row.arrCells.push_back(PreferredAddress(pDevice->m_strMac, pDevice->m_strIpList, arrPreferred));
        AppendDetailsFarEnd(row, *pDevice, pDevice->m_strUplinkPort, ports);
        arrRows.push_back(std::move(row));
    }

    // Its own link to its parent switch (the row's port is its own).
    if (const CDbItem* pSelf = devices.m_map.Lookup(context.strMac)) {
        if (const CDbItem* pPort = ports.m_map.Lookup(pSelf->m_strUplinkPort)) {
            DetailsRow row = StartRow(*pPort, context, nFor);
            row.arrCells.push_back(LoadString(IDS_CONNECTION_UPLINK));
            const std::string_view strDownlink = pSelf->m_strDownlinkPort;
            // The parent's key is the part before "/"; a key without one is taken whole, and the
            // far end then shows the parent's name instead of a port.
            const std::string_view strParent = strDownlink.substr(0, strDownlink.find('/'));
            const CDbItem* pParent = strParent.empty() ? nullptr : devices.m_map.Lookup(strParent);
            if (pParent) {
                row.arrCells.push_back(pParent->m_strMac.str());
                row.arrCells.push_back(PreferredAddress(pParent->m_strMac, pParent->m_strIpList, arrPreferred));
                AppendDetailsFarEnd(row, *pParent, strDownlink, ports);
            } else if (nFor == DetailsRowsFor::Dialog) {
                // The dialog's sort reads every column; the report's row
                // ends after its Connection cell.
                row.arrCells.resize(row.arrCells.size() + 4);
            }
            arrRows.push_back(std::move(row));
        }
    }
    if (nFor == DetailsRowsFor::Dialog)
        SortByIfIndex(arrRows);
    return arrRows;
}

uint64_t DetailsSpeedNumber(std::string_view strCell)
{
    // The unit is turned back into zeros appended to the digits: "100 Mb" gives "100", then
    // "100000000". A cell without a blank or unit is read as it stands.
    std::string strNumber(strCell.substr(0, strCell.find(' ')));
    if (strCell.find("Kb") != std::string_view::npos)
        strNumber += "000";
    else if (strCell.find("Mb") != std::string_view::npos)
        strNumber += "000000";
    else if (strCell.find("Gb") != std::string_view::npos)
        strNumber += "000000000";
    // A negative result becomes 0, since the cast would turn it into a huge number that sorts
    // last.
    const int64_t n = ReadDecimal(strNumber);
    return n < 0 ? 0 : static_cast<uint64_t>(n);
}

int CompareDetailsRows(const DetailsRow& a, const DetailsRow& b, int nColumn, bool bPortsTab, bool bVlans)
{
    auto Order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // Compared by the enum's values, so ascending order is up, down, unknown; the cell itself
    // holds the index or a word.
    if (nColumn == 0)
        return Order(a.nImage, b.nImage);
    auto Cell = [nColumn](const DetailsRow& row) -> std::string_view {
        return size_t(nColumn) < row.arrCells.size() ? std::string_view(row.arrCells[size_t(nColumn)])
                                                     : std::string_view();
    };
    // The column numbers below are those without VLANs: speed is 2 on the ports tab, address 4 and
    // last seen 6 on the other.
    const int nShift = bVlans ? 1 : 0;
    if (bPortsTab && nColumn == 2 + nShift)
        return Order(DetailsSpeedNumber(Cell(a)), DetailsSpeedNumber(Cell(b)));
    if (!bPortsTab && nColumn == 4 + nShift)
        return Order(IpToNumber(Cell(a)), IpToNumber(Cell(b)));
    if (!bPortsTab && nColumn == 6 + nShift)
        return Order(a.nLastSeen, b.nLastSeen);
    return Order(Cell(a), Cell(b)); // string_view compares the bytes as unsigned characters
}

std::string DetailsStateWord(int nImage)
{
    switch (nImage) {
    case DETAILS_UP:
        return "up";
    case DETAILS_DOWN:
        return "down";
    case DETAILS_UNKNOWN:
        return "unmanaged";
    default:
        return {};
    }
}
