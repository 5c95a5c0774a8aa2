#pragma once
// A detail page of the tests: one narrow table holding a name, then the four
// history graphs of port 0050C2000001/3 in the given history.
#include "viewer/widgets/HistoryGraph.h"
#include "viewer/utils/PageBuilder.h"

#include <string>

inline std::string FourGraphPage(const CObList<CMapStringToOb>& history, const std::string& strName,
                                 const char* pszCaption, const char* pszKey)
{
    std::string strPage = BuildFourGraphPageHead();
    AppendReportHead(strPage, ReportHeading(strName, "", ""));
    AppendSectionCaption(strPage, pszCaption);
    AppendTableStart(strPage, PageTable::Narrow);
    AppendTableRow(strPage, pszKey, strName, RowAlign::Key);
    AppendTableEnd(strPage);
    BuildHistoryGraph(
        strPage, {"Node utilization history", "Node usage history", "Node broadcasts history", "Node errors history"},
        PortSamples(history, "0050C2000001/3"));
    AppendPageEnd(strPage);
    return strPage;
}
