/*
 * Builds the texts of an alert and decides which destinations want it. FillAlertTexts comes first,
 * since its title and description feed FillMessageTokens and its description is what the filters
 * are matched against. Nothing is kept between calls.
 */
#include "service/alerts/common/AlertDelivery.h"

#include "common/records/AlertKey.h"
#include "common/text/AlertTokens.h"
#include "common/text/DateTimeText.h"
#include "common/text/GlobMatch.h"

AlertTexts FillAlertTexts(std::string_view strTitle, std::string_view strDescription, std::string_view strSeverity,
                          const CAlertItem& alert)
{
    AlertTexts texts;
    texts.strSeverity = strSeverity;
    texts.strTitle = ExpandAlertTokens(strTitle, alert.m_strPort, alert.m_strBefore, alert.m_strCurrent, strSeverity);
    texts.strDescription =
        ExpandAlertTokens(strDescription, alert.m_strPort, alert.m_strBefore, alert.m_strCurrent, strSeverity);
    return texts;
}

std::string FillMessageTokens(std::string_view strTemplate, std::string_view strDate, const CAlertItem& alert,
                              const AlertTexts& texts)
{
    // Each step searches the text left by the one before, so the order is part of the result. The
    // description goes in last, so a "$mac" inside it stays as written.
    std::string strText = ReplaceToken(strTemplate, "$date", strDate);
    strText = ReplaceToken(strText, "$mac", alert.m_strMac);
    strText = ReplaceToken(strText, "$ip", alert.m_strIp);
    strText = ReplaceToken(strText, "$name", alert.m_strName);
    strText = ReplaceToken(strText, "$alert", texts.strTitle);
    return ReplaceToken(strText, "$description", texts.strDescription);
}

std::string AlertTimeText(std::string_view strKey)
{
    return FormatDateTimeText(AlertKeySeconds(strKey));
}

bool DestinationAccepts(const AlertDestinationEntry& entry, const CAlertItem& alert, std::string_view strDescription)
{
    if (!entry.HasFilter())
        return true;
    // One matching term is enough: with a MAC term and a name term, an alert passes when either
    // fits.
    for (const AlertFilterTerm& term : ParseAlertFilter(entry.strFilter)) {
        // A type outside the cases below leaves this empty, and the pattern is then matched
        // against an empty text.
        std::string_view strField;
        switch (term.nType) {
        case ALERT_FILTER_MAC:
            strField = alert.m_strMac;
            break;
        case ALERT_FILTER_IP:
            strField = alert.m_strIp;
            break;
        case ALERT_FILTER_NAME:
            strField = alert.m_strName;
            break;
        case ALERT_FILTER_ALERT:
            strField = alert.m_strType;
            break;
        case ALERT_FILTER_DESCRIPTION:
            strField = strDescription;
            break;
        }
        if (MatchWildcard(strField, term.strPattern))
            return true;
    }
    // Reached also when the filter text yields no terms: such an entry accepts nothing, unlike one
    // without a filter.
    return false;
}
