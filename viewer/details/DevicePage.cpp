/*
 * Assembles an HTML page about one device as a single string, with each piece appended in page
 * order. BuildDevicePage writes the heading and the details table, then gathers one finished
 * section per port, sorts the sections and appends them. AppendDeviceRows adds rows alone, so its
 * caller has to open the table before it and close it after. The state rows of a port depend on
 * one flag, set when the port is managed and its device active.
 */
#include "viewer/details/DevicePage.h"

#include "common/text/DateTimeText.h"
#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/text/HtmlEscape.h"
#include "common/settings/PreferredAddress.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/utils/PageBuilder.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/details/PortStateRows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

bool ListHas(const std::vector<std::string>& arrEntries, std::string_view strEntry)
{
    return std::find(arrEntries.begin(), arrEntries.end(), strEntry) != arrEntries.end();
}

// The text after the first "/" of a port key (its interface index); the
// whole key without one.
std::string_view AfterSlash(std::string_view strKey)
{
    const size_t nSlash = strKey.find('/');
    return nSlash == std::string_view::npos ? strKey : strKey.substr(nSlash + 1);
}

// A port's description, with its alias in brackets when it has one.
std::string PortLabel(const CDbItem& port)
{
    std::string strLabel = port.m_strPortDescr.str();
    if (!port.m_strPortAlias.empty())
        strLabel += " (" + port.m_strPortAlias.str() + ")";
    return strLabel;
}

// The port of the key, or its interface index when the hub does not hold it.
std::string PortOrIndex(const HubPorts& ports, std::string_view strPortKey)
{
    // The index alone still tells the user which port it is: a key ending in "/3" gives "3".
    const CDbItem* pPort = ports.m_map.Lookup(strPortKey);
    return pPort ? PortLabel(*pPort) : std::string(AfterSlash(strPortKey));
}

// Returns a whole table, caption included, so BuildDevicePage can sort the sections as finished
// texts.
std::string PortSection(const CDbItem& port, bool bDeviceActive, const CZandrelDoc& settings)
{
    const bool bManaged =
        !ListHas(settings.m_arrUnmanagedPorts, port.m_strPortDevice.str() + "/" + port.m_strPortIfIndex.str());
    std::string strSection;
    AppendSectionCaption(strSection, PortLabel(port), true);
    AppendTableStart(strSection, PageTable::FullWidth);
    AppendTableRow(strSection, "Last seen", FormatDateTimeText(ReadDecimal(port.m_strPortLastSeen)), RowAlign::None);
    AppendTableRow(strSection, "First seen", FormatDateTimeText(ReadDecimal(port.m_strPortFirstSeen)), RowAlign::None);
    if (!port.m_strPortVlans.empty())
        AppendTableRow(strSection, "Vlans", port.m_strPortVlans, RowAlign::None);
    // One flag stands for both conditions: an unmanaged port and a port of an inactive device are
    // passed on alike.
    AppendPortStateRows(strSection, port, bManaged && bDeviceActive);
    AppendTableEnd(strSection, true);
    return strSection;
}

} // namespace

void AppendDeviceRows(std::string& strPage, const CDbItem& device, std::string_view strMac, std::string_view strIp,
                      const HubDevices& devices, const HubPorts& ports, const CZandrelDoc& settings,
                      bool bEscapeSysValues)
{
    // Works on a copy, so the record stays as it is; with bEscapeSysValues false the value goes to
    // AppendTableRow unchanged.
    const auto sys = [bEscapeSysValues](std::string_view strValue) {
        std::string strShown(strValue);
        if (bEscapeSysValues)
            EscapeHtmlValue(strShown);
        return strShown;
    };
    AppendTableRow(strPage, "Mac address", strMac, RowAlign::Key);
    AppendTableRow(strPage, "Ip address", strIp, RowAlign::Key);
    const std::string_view strIpList = device.m_strIpList;
    if (strIpList.find(';') != std::string_view::npos) {
        std::string strMore;
        for (size_t nStart = 0, nEnd; (nEnd = strIpList.find(';', nStart)) != std::string_view::npos;
             nStart = nEnd + 1) {
            const std::string_view strEntry = strIpList.substr(nStart, nEnd - nStart);
            if (strEntry != strIp) {
                // Escaped here entry by entry, because the joined text contains line-break tags
                // and is added as ready HTML below.
                AppendHtmlEscaped(strMore, strEntry);
                strMore += "<br>";
            }
        }
        AppendTableRowHtml(strPage, "More Ip addresses", strMore, RowAlign::Key);
    }
    AppendTableRow(strPage, "Dns name", device.m_strName, device.m_strName.empty() ? RowAlign::Value : RowAlign::Key);
    AppendTableRow(strPage, "Sys name", sys(device.m_strSysName), RowAlign::Key);
    AppendTableRow(strPage, "Sys id", device.m_strSysObjectId, RowAlign::Key);
    // An empty availability stays empty instead of showing a lone "%".
    AppendTableRow(strPage, "Availability",
                   device.m_strAvailability.empty() ? std::string() : device.m_strAvailability.str() + "%",
                   RowAlign::Key);
    AppendTableRow(strPage, "Sys uptime",
                   device.m_strSysUpTime.empty() ? std::string() : UptimeText(device.m_strSysUpTime), RowAlign::Key);
    AppendTableRow(strPage, "Sys contact", sys(device.m_strSysContact), RowAlign::Key);
    AppendTableRow(strPage, "Sys location", sys(device.m_strSysLocation), RowAlign::Key);
    AppendTableRow(strPage, "Sys description", sys(device.m_strSysDescr), RowAlign::Key);
    if (!device.m_strUplinkPort.empty())
        AppendTableRow(strPage, "Switch uplink", PortOrIndex(ports, device.m_strUplinkPort), RowAlign::Key);
    if (!device.m_strDownlinkPort.empty()) {
        const std::string_view strDownlink = device.m_strDownlinkPort;
        // The key's part before "/" is the parent's MAC. It finds the address to show, and
        // PortOrIndex names the parent's port; a parent the hub does not hold gives no row.
        const std::string_view strParentMac = strDownlink.substr(0, strDownlink.find('/'));
        if (const CDbItem* pParent = devices.m_map.Lookup(strParentMac)) {
            AppendTableRow(strPage, "Switch downlink",
                           PreferredAddress(strParentMac, pParent->m_strIpList, settings.m_arrPreferredAddresses)
                               + " - " + PortOrIndex(ports, strDownlink),
                           RowAlign::Key);
        }
    }
}

std::string UptimeText(std::string_view strHundredths)
{
    // The checks below keep the cast to long long defined: NaN and infinity fail isfinite, and
    // 9.2e18 lies just under the type's maximum.
    const double dSeconds = ReadNumber(strHundredths) / 100;
    // Rounded to the nearest second; a negative or unreadable uptime counts
    // as none.
    const long long nTotal = std::isfinite(dSeconds) && dSeconds > 0 && dSeconds < 9.2e18
        ? static_cast<long long>(std::floor(dSeconds + 0.5))
        : 0;
    char szText[48];
    // 104806500 hundredths are 1048065 seconds: 12 days, 291 % 24 = 3 hours, 17467 % 60 = 7
    // minutes and 45 seconds, so "12:03:07:45".
    std::snprintf(szText, sizeof szText, "%lld:%02lld:%02lld:%02lld", nTotal / 86400, nTotal / 3600 % 24,
                  nTotal / 60 % 60, nTotal % 60);
    return szText;
}

std::string BuildDevicePage(std::string_view strMac, std::string_view strIp, std::string_view strName,
                            const HubDevices& devices, const HubPorts& ports, const CZandrelDoc& settings)
{
    std::string strShownName(strName);
    EscapeHtmlValue(strShownName);

    std::string strPage;
    AppendReportHead(strPage, ReportHeading(strShownName, strIp, strMac));
    AppendSectionCaption(strPage, "Device details", true);
    AppendTableStart(strPage, PageTable::Narrow);
    // A device the hub does not hold leaves the table without rows, and bActive below is then
    // false for its ports.
    const CDbItem* pDevice = devices.m_map.Lookup(strMac);
    if (pDevice)
        AppendDeviceRows(strPage, *pDevice, strMac, strIp, devices, ports, settings);
    AppendTableEnd(strPage);

    // The device's port sections by interface index; equal indexes keep
    // the order of the hub's map.
    struct Section {
        int64_t nIfIndex;
        std::string strHtml;
    };
    std::vector<Section> arrSections;
    // An unmanaged device gets no port sections at all, so its page ends with the line about no
    // available ports.
    if (!ListHas(settings.m_arrUnmanagedDevices, strMac)) {
        const bool bActive = pDevice && pDevice->m_bActive == 1;
        for (const CDbItem* pPort : ports.PortsOf(std::string(strMac)))
            arrSections.push_back({ReadDecimal(pPort->m_strPortIfIndex), PortSection(*pPort, bActive, settings)});
    }
    // Sorted by the index as a number, so port 10 follows port 9 rather than port 1.
    std::stable_sort(arrSections.begin(), arrSections.end(),
                     [](const Section& a, const Section& b) { return a.nIfIndex < b.nIfIndex; });
    for (const Section& section : arrSections)
        strPage += section.strHtml;
    if (arrSections.empty())
        strPage += "<p>There are currently no available ports.</p>\r\n";

    AppendPageEnd(strPage);
    return strPage;
}
