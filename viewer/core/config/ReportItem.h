#pragma once
// A user-defined report of the viewer: its description and its columns in
// order. Kept in the viewer's own settings, never in an archive.
#include <cstdint>
#include <string>
#include <vector>

// One column of a report; the numbers' meanings belong to the report pages.
struct CReportPropertyItem {
    int32_t m_nVisibility = 0;
    int32_t m_nWidth = 0;
    int32_t m_nSource = 0;
    int32_t m_nField = 0;
    int32_t m_nCondition = 0;
    std::string m_strValue;

    bool operator==(const CReportPropertyItem&) const = default;
};

struct CReportItem {
    std::string m_strName;
    std::string m_strDescription;
    std::vector<CReportPropertyItem> m_arrProperties; // the columns, in order

    bool operator==(const CReportItem&) const = default;
};
