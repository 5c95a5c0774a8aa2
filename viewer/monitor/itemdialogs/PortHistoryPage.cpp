/*
 * Builds the HTML page for one port: a head, a table of its details and, when history is given, a
 * graph of one rate. The clicked column's caption selects an entry of a constant table, and that
 * entry carries the title, unit, colours and sampling function through to the graph builder. The
 * port's device and interface index are joined into one key, which serves both the unmanaged ports
 * lookup and the history lookup. Nothing is kept between calls; the page grows in one string, in
 * document order.
 */
#include "viewer/monitor/itemdialogs/PortHistoryPage.h"

#include "common/text/DateTimeText.h"
#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/text/PortSpeedText.h"
#include "viewer/widgets/HistoryGraph.h"
#include "viewer/utils/PageBuilder.h"

#include <algorithm>

namespace {

// One kind of graph: the caption is the lookup key, the title and graph go to BuildHistoryGraph.
struct PageKind {
    const char* pszCaption;
    const char* pszTitle;
    GraphKind graph;
};

const PageKind kKinds[] = {
    {"Rcv% - Max%",
     "Port receive history",
     {"", " %", "#7896BE", "rgba(120,150,190,0.8)", [](const CPortStatItem& s) { return s.m_strRcvRate.str(); }}},
    {"Xmt% - Max%",
     "Port transmit history",
     {"", " %", "#96BE6E", "rgba(150,190,110,0.8)", [](const CPortStatItem& s) { return s.m_strXmtRate.str(); }}},
    {"Brd/s - Max/s",
     "Port broadcasts history",
     {"", " /s", "#FABE28", "rgba(250,190,40,0.8)", [](const CPortStatItem& s) { return s.m_strBcastRate.str(); }}},
    {"Err/s - Max/s",
     "Port errors history",
     {"", " /s", "#FA465A", "rgba(250,70,90,0.8)", [](const CPortStatItem& s) { return s.m_strErrRate.str(); }}},
};

// Stands in for an unknown caption. Its sampler returns "0" for each sample, so the graph code
// still has a function to call.
const PageKind kNoKind = {"", "", {"", "", "", "", [](const CPortStatItem&) { return std::string("0"); }}};

// Compares the whole caption exactly, so a changed column header must be changed in kKinds too, or
// its page falls back to kNoKind. The returned reference points at constant data and stays valid.
const PageKind& KindOf(std::string_view strCaption)
{
    for (const PageKind& kind : kKinds) {
        if (strCaption == kind.pszCaption)
            return kind;
    }
    return kNoKind;
}

bool Contains(const std::vector<std::string>& arr, std::string_view str)
{
    return std::find(arr.begin(), arr.end(), str) != arr.end();
}

// The speed with its unit (and the service's note after it); three digits
// or fewer as bits per second, none as unknown.
std::string SpeedRowText(std::string_view strSpeed)
{
    const std::string_view strDigits = SpeedDigits(strSpeed);
    if (strDigits.empty())
        return "unknown";
    // With digits "100" the row reads "100 Bps"; with "1000", four digits, the whole original text
    // goes to PortSpeedText.
    if (strDigits.size() <= 3)
        return std::string(strDigits) + " Bps";
    return PortSpeedText(strSpeed);
}

} // namespace

std::string BuildPortHistoryPage(std::string_view strCaption, const CDbItem* pPort, std::string_view strName,
                                 std::string_view strAddress, const CZandrelDoc& settings, const PortHistory* pHistory)
{
    std::string strPage;
    if (pPort) {
        const CDbItem& port = *pPort;
        const PageKind& kind = KindOf(strCaption);
        const std::string strKey = port.m_strPortDevice.str() + "/" + port.m_strPortIfIndex.str();
        strPage = BuildGraphPageHead(kind.graph.pszHoverColour);
        // The name is preferred and the address stands in for it; with both empty the report head
        // is left out.
        const std::string_view strWho = strName.empty() ? strAddress : strName;
        if (!strWho.empty())
            AppendReportHead(strPage, "Zandrel - report for " + std::string(strWho) + "/" + port.m_strPortDescr.str());

        AppendSectionCaption(strPage, "Port details");
        AppendTableStart(strPage, PageTable::Narrow);
        if (!port.m_strPortAlias.empty())
            AppendTableRow(strPage, "Alias", port.m_strPortAlias, RowAlign::Key);
        if (!port.m_strPortVlans.empty())
            AppendTableRow(strPage, "Vlans", port.m_strPortVlans, RowAlign::Key);
        AppendTableRow(strPage, "Speed", SpeedRowText(port.m_strPortSpeed), RowAlign::Key);
        // A port counts as managed only if neither its device nor the port itself is listed as
        // unmanaged. Being unmanaged outranks the link state in the row below, so an unmanaged
        // port that is up still shows "unmanaged".
        const bool bManaged = !Contains(settings.m_arrUnmanagedDevices, port.m_strPortDevice.View())
            && !Contains(settings.m_arrUnmanagedPorts, strKey);
        AppendTableRow(strPage, "Operation", !bManaged ? "unmanaged" : (port.m_bPortUp ? "up" : "down"), RowAlign::Key);
        AppendTableRow(strPage, "Admin", port.m_strPortAdminStatus, RowAlign::Key);
        AppendTableRow(strPage, "Last seen", FormatDateTimeText(ReadDecimal(port.m_strPortLastSeen)), RowAlign::Key);
        AppendTableEnd(strPage);
        strPage += "\r\n";

        if (pHistory)
            BuildHistoryGraph(strPage, kind.graph, kind.pszTitle, PortSamples(*pHistory, strKey));
    }
    AppendPageEnd(strPage);
    return strPage;
}
