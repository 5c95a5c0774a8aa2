/*
 * Turns alert records into the texts the viewer shows. An alert's type and current value choose a
 * template slot, and that slot gives both title and description, which are joined into one alert
 * text for the list row. The details of a selected row are cut back out of that joined text, while
 * the pop-up is built from the record itself. Nothing is stored between calls.
 */
#include "viewer/core/hub/AlertRows.h"

#include "common/records/AlertKey.h"
#include "common/settings/AlertSlots.h"
#include "common/text/AlertTokens.h"
#include "common/text/DateTimeText.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"

namespace {

// Slot 14 (the test message) has no template in the alert pages.
constexpr int kTemplateSlots = 14;

// Title and description use the same slot on different first ids, so both runs of strings must
// keep the same order: slot 3 loads nFirstId + 3 in either run.
std::string Expanded(const CAlertItem& alert, unsigned nFirstId)
{
    const int nSlot = AlertTemplateSlot(alert.m_strType.View(), alert.m_strCurrent.View());
    if (nSlot < 0 || nSlot >= kTemplateSlots)
        return {};
    return ExpandAlertTokensOnce(LoadString(nFirstId + unsigned(nSlot)), alert.m_strPort.View(),
                                 alert.m_strBefore.View(), alert.m_strCurrent.View(),
                                 AlertSeverityWord(alert.m_nSeverity));
}

} // namespace

std::string AlertSeverityWord(int nSeverity)
{
    // Severity 2 loads IDS_SEVERITY_FIRST + 2; -1 or 6 would reach an unrelated string, hence the
    // range check.
    return nSeverity >= 0 && nSeverity <= 5 ? LoadString(IDS_SEVERITY_FIRST + unsigned(nSeverity)) : std::string();
}

std::string AlertTitle(const CAlertItem& alert)
{
    return Expanded(alert, IDS_ALERT_TITLE_FIRST);
}

std::string AlertDescription(const CAlertItem& alert)
{
    return Expanded(alert, IDS_ALERT_DESCRIPTION_FIRST);
}

std::string AlertText(const CAlertItem& alert)
{
    // Without a template both parts are empty and the text is " ()", which AlertDetails splits
    // into a blank title and an empty description.
    return AlertTitle(alert) + " (" + AlertDescription(alert) + ")";
}

std::string AlertDateText(std::string_view strKey)
{
    return FormatDateTimeText(AlertKeySeconds(strKey));
}

bool IsAlertOfPage(const CAlertItem& alert, unsigned nPageMode)
{
    if (alert.m_bRemoved)
        return false;
    return (nPageMode == ID_STATE_ALERTS && alert.m_strKind == "State")
        || (nPageMode == ID_THRESHOLD_ALERTS && alert.m_strKind == "Threshold");
}

std::vector<std::string> BuildAlertRow(std::string_view strKey, const CAlertItem& alert)
{
    // The order must match AlertColumn, whose values index this row.
    return {AlertDateText(strKey), alert.m_strMac.str(), alert.m_strIp.str(), AlertText(alert), std::string(strKey)};
}

std::vector<std::vector<std::string>> BuildAlertRows(const CObMap<CAlertItem>& alerts, unsigned nPageMode)
{
    std::vector<std::vector<std::string>> arrRows;
    for (const auto& [strKey, pAlert] : alerts) {
        if (IsAlertOfPage(*pAlert, nPageMode))
            arrRows.push_back(BuildAlertRow(strKey, *pAlert));
    }
    return arrRows;
}

std::vector<AlertDetailPart> AlertDetails(std::string_view strAlertText, std::string_view strDate,
                                          std::string_view strMac, std::string_view strIp, std::string_view strName)
{
    // The first "(" ends the title, so a title template or a value put into it must not contain
    // one. "Link down (Port 3 (uplink) is down)" gives the title "Link down ", its trailing space
    // kept, and the description "Port 3 (uplink) is down". Without "(" the whole text is the
    // title.
    const size_t nOpen = strAlertText.find('(');
    const std::string_view strTitle = strAlertText.substr(0, nOpen);
    std::string_view strDescription;
    if (nOpen != std::string_view::npos) {
        // Searching from the end keeps brackets inside the description; a text whose last ")" is
        // missing or stands before the "(" is taken to its end.
        const size_t nClose = strAlertText.rfind(')');
        if (nClose != std::string_view::npos && nClose > nOpen)
            strDescription = strAlertText.substr(nOpen + 1, nClose - nOpen - 1);
        else
            strDescription = strAlertText.substr(nOpen + 1);
    }
    std::vector<AlertDetailPart> arrParts {{std::string(strTitle), true}};
    const auto Add = [&arrParts](const char* pszLabel, std::string_view strValue) {
        arrParts.push_back({std::string("\n\n") + pszLabel, true});
        arrParts.push_back({std::string(strValue), false});
    };
    Add("Occurred on: ", strDate);
    Add("Source mac: ", strMac);
    // A name without an address still gets this label, with an empty value after it.
    if (!strName.empty() || !strIp.empty())
        Add("Source ip: ", strIp);
    if (!strName.empty())
        Add("Source name: ", strName);
    Add("Description: ", strDescription);
    return arrParts;
}

std::string JoinDetails(const std::vector<AlertDetailPart>& arrParts)
{
    std::string str;
    for (const AlertDetailPart& part : arrParts)
        str += part.strText;
    return str;
}

std::string AlertPopupText(std::string_view strKey, const CAlertItem& alert)
{
    std::string str = "Source mac: " + alert.m_strMac.str();
    if (!alert.m_strName.empty() || !alert.m_strIp.empty())
        str += "\r\nSource ip: " + alert.m_strIp.str();
    if (!alert.m_strName.empty())
        str += "\r\nSource name: " + alert.m_strName.str();
    return str + "\r\n\r\nOccurred on: " + AlertDateText(strKey) + "\r\n\r\nDescription: " + AlertDescription(alert);
}

AlertTone AlertPopupTone(const CAlertItem& alert)
{
    // Tested first, so a threshold alert at severity 0 is Good whatever its current value, and
    // "up" is Good at any severity.
    if (alert.m_strCurrent == "up" || (alert.m_strKind == "Threshold" && alert.m_nSeverity == 0))
        return AlertTone::Good;
    return alert.m_strCurrent == "down" ? AlertTone::Down : AlertTone::Warning;
}

unsigned AlertHelpId(const CAlertItem& alert)
{
    // Must come before the table: a "Receive Threshold" alert at severity 0 gets the
    // normal-threshold page, not the page of its type.
    if (alert.m_strKind == "Threshold" && alert.m_nSeverity == 0)
        return IDS_HELP_NORMAL_THRESHOLD;
    static constexpr struct {
        const char* pszType;
        unsigned nId;
    } kPages[] = {
        {"Device Discover", IDS_HELP_DEVICE_DISCOVER},
        {"Device State", IDS_HELP_DEVICE_STATE},
        {"Port State", IDS_HELP_PORT_STATE},
        {"Node Discover", IDS_HELP_NODE_DISCOVER},
        {"Node Ip", IDS_HELP_NODE_CHANGED},
        {"Node Name", IDS_HELP_NODE_CHANGED},
        {"Node Users", IDS_HELP_NODE_CHANGED},
        {"Node Location", IDS_HELP_NODE_CHANGED},
        {"Receive Threshold", IDS_HELP_RECEIVE_THRESHOLD},
        {"Transmit Threshold", IDS_HELP_TRANSMIT_THRESHOLD},
        {"Errors Threshold", IDS_HELP_ERRORS_THRESHOLD},
        {"Broadcasts Threshold", IDS_HELP_BROADCASTS_THRESHOLD},
    };
    for (const auto& page : kPages) {
        // The match is exact, including case and spaces, so a type spelled differently falls
        // through to 0.
        if (alert.m_strType == page.pszType)
            return page.nId;
    }
    return 0;
}
