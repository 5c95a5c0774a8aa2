/*
 * Lays runs of consecutive string table entries over the start of three document lists and reports
 * any change.
 */
#include "viewer/settings/alerts/AlertTexts.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/resources/StringTable.h"

#include <string>
#include <vector>

namespace {

bool BringInLine(std::vector<std::string>& arrList, unsigned nFirst, unsigned nCount)
{
    bool bChanged = false;
    for (unsigned i = 0; i < nCount; ++i) {
        std::string strDefault = LoadString(nFirst + i);
        // The list holds at least i entries here, since a shorter one grew on the way; equality
        // means entry i is absent.
        if (arrList.size() == i) {
            arrList.push_back(std::move(strDefault));
            bChanged = true;
        } else if (arrList[i] != strDefault) {
            arrList[i] = std::move(strDefault);
            bChanged = true;
        }
    }
    return bChanged;
}

} // namespace

bool BringAlertTextsInLine(CZandrelDoc& doc)
{
    bool bChanged = BringInLine(doc.m_arrSeverityNames, IDS_SEVERITY_FIRST, 6);
    // The call stands left of || so that an earlier true can't skip it.
    bChanged = BringInLine(doc.m_arrAlertTitles, IDS_ALERT_TITLE_FIRST, 15) || bChanged;
    bChanged = BringInLine(doc.m_arrAlertDescriptions, IDS_ALERT_DESCRIPTION_FIRST, 15) || bChanged;
    return bChanged;
}
