/*
 * Renders the alerts of a time span as an HTML table, appended piece by piece to one string. The
 * list kColumns drives both the heading and the rows, so a column that is switched off disappears
 * from both alike. Alerts are first picked by the time in their keys, then sorted, then written
 * out; when none is left, a single row says so.
 */
#include "service/alerts/email/ReportMail.h"

#include <algorithm>
#include <vector>

#include "common/records/AlertKey.h"
#include "common/text/DateTimeText.h"
#include "common/text/HtmlEscape.h"
#include "common/settings/ZandrelDoc.h"

namespace {

struct Column {
    // A pointer to a member rather than a value, so that the constant list can be applied to
    // whichever document is passed in.
    int32_t CZandrelDoc::*pSwitch;
    const char* pszHeading;
};

// The order is shared with arrValues in BuildReportHtml: a column added or moved here needs the
// same change there.
constexpr Column kColumns[] = {
    {&CZandrelDoc::m_bReportDate, "Date"},
    {&CZandrelDoc::m_bReportMac, "Mac"},
    {&CZandrelDoc::m_bReportIp, "Ip"},
    {&CZandrelDoc::m_bReportName, "Name"},
    {&CZandrelDoc::m_bReportDescription, "Description"},
};

} // namespace

std::string BuildReportHtml(const CZandrelDoc& doc, const CAlertMap& store, const ReportSpan& span,
                            const std::function<std::string(const CAlertItem&)>& fnDescription)
{
    std::string strHtml = "<p><font size=\"5\" color=\"#EB2800\" face=\"arial\"><b>Zandrel</b></font><br>"
                          "<font size=\"1\" color=\"#535353\" face=\"arial\"><b>";
    // The date is taken from tEnd, the first second after the span, not from a second inside it.
    AppendHtmlEscaped(strHtml, span.strName + " for " + FormatDateText(span.tEnd));
    strHtml += "</b></font></p>\r\n";

    strHtml += "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r\n<tr>";
    // Counts the columns shown, for the colspan of the row that stands in for an empty report.
    int nColumns = 0;
    for (const Column& column : kColumns) {
        if (doc.*column.pSwitch == 0)
            continue;
        ++nColumns;
        strHtml += "<td bgcolor=\"#DDDDDD\" style=\"border:1px solid #C1C1C1\">"
                   "<font size=\"2\" color=\"#535353\" face=\"arial\">&nbsp;";
        strHtml += column.pszHeading;
        strHtml += "</font></td>";
    }
    strHtml += "</tr>\r\n";

    // The alerts of the span, newest first (seconds, then number).
    std::vector<std::pair<std::string, const CAlertItem*>> arrRows;
    // The rows keep pointers into the store instead of copies, so the store must not change until
    // the text is done; SendReport holds its lock for the whole call.
    for (const auto& [strKey, pAlert] : store) {
        // An alert on tStart is in and one on tEnd is out, so two spans that meet at a midnight do
        // not both count the same alert.
        const int64_t t = AlertKeySeconds(strKey);
        if (t >= span.tStart && t < span.tEnd)
            arrRows.emplace_back(strKey, pAlert);
    }
    // The arguments are swapped to turn the ascending AlertKeyLess into a descending order.
    std::sort(arrRows.begin(), arrRows.end(),
              [](const auto& a, const auto& b) { return AlertKeyLess(b.first, a.first); });

    for (size_t i = 0; i < arrRows.size(); ++i) {
        const auto& [strKey, pAlert] = arrRows[i];
        // Values for hidden columns are made too, so that index c means the same column here and
        // in kColumns.
        const std::string arrValues[] = {FormatDateTimeText(AlertKeySeconds(strKey)), pAlert->m_strMac, pAlert->m_strIp,
                                         pAlert->m_strName, fnDescription(*pAlert)};
        strHtml += i % 2 == 0 ? "<tr bgcolor=\"#FFFFFF\">" : "<tr bgcolor=\"#F1F1F1\">";
        for (size_t c = 0; c < std::size(kColumns); ++c) {
            if (doc.*kColumns[c].pSwitch == 0)
                continue;
            strHtml += "<td><font size=\"2\" color=\"#535353\" face=\"arial\">&nbsp;";
            AppendHtmlEscaped(strHtml, arrValues[c]);
            strHtml += "</font></td>";
        }
        strHtml += "</tr>\r\n";
    }
    if (arrRows.empty())
        strHtml += "<tr><td align=\"center\" colspan=\"" + std::to_string(nColumns)
            + "\"><font size=\"2\" color=\"#535353\" face=\"arial\">No alerts found for the selected "
              "report.</font></td></tr>";
    strHtml += "</font></table>\r\n";
    return strHtml;
}
