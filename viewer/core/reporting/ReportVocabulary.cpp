/*
 * Answers which report ids belong together and what they are called, working from fixed id ranges.
 * The lists are built from those ranges on first use and handed out by reference, while a field's
 * source and whether it is a date are looked up in constant tables. Names and descriptions share
 * one string per id, cut at its first line break. The lists are static and not changed once built,
 * so a caller may hold on to the reference.
 */
#include "viewer/core/reporting/ReportVocabulary.h"

#include "viewer/resources/StringTable.h"

#include <algorithm>
#include <array>

namespace {

// The first field of each source; a source's fields run up to the next
// source's first field.
struct SourceFields {
    int nSource;
    int nFirst;
    int nLast;
};

// Both ends are inclusive and the ranges must not overlap, since ReportFieldSource returns the
// first that fits: 10112 is still a device field, 10113 already a port field.
constexpr std::array<SourceFields, 3> kSourceFields {{
    {REPORT_SOURCE_DEVICES, IDS_REPORT_FIELD_FIRST, 10112},
    {REPORT_SOURCE_PORTS, 10113, 10133},
    {REPORT_SOURCE_NODES, 10134, IDS_REPORT_FIELD_LAST},
}};

constexpr std::array<int, 6> kDateFields {REPORT_FIELD_DEVICE_FIRST_SEEN, REPORT_FIELD_DEVICE_LAST_SEEN,
                                          REPORT_FIELD_PORT_FIRST_SEEN,   REPORT_FIELD_PORT_LAST_SEEN,
                                          REPORT_FIELD_NODE_FIRST_SEEN,   REPORT_FIELD_NODE_LAST_SEEN};

std::vector<int> Range(int nFirst, int nLast)
{
    std::vector<int> arrIds;
    for (int n = nFirst; n <= nLast; ++n)
        arrIds.push_back(n);
    return arrIds;
}

bool IsVocabularyId(int nId)
{
    return nId >= int(IDS_REPORT_SOURCE_FIRST) && nId <= int(IDS_REPORT_CONDITION_LAST);
}

} // namespace

const std::vector<int>& ReportSources()
{
    static const std::vector<int> arrSources = Range(REPORT_SOURCE_DEVICES, REPORT_SOURCE_NODES);
    return arrSources;
}

const std::vector<int>& ReportConditions()
{
    static const std::vector<int> arrConditions = Range(IDS_REPORT_CONDITION_FIRST, IDS_REPORT_CONDITION_LAST);
    return arrConditions;
}

const std::vector<int>& ReportFieldsOf(int nSource)
{
    // Entry i holds the fields of kSourceFields[i]; the loop below uses one index for both, so a
    // new source needs a row in each.
    static const std::array<std::vector<int>, 3> arrFields {Range(kSourceFields[0].nFirst, kSourceFields[0].nLast),
                                                            Range(kSourceFields[1].nFirst, kSourceFields[1].nLast),
                                                            Range(kSourceFields[2].nFirst, kSourceFields[2].nLast)};
    static const std::vector<int> arrNone;
    for (size_t i = 0; i < kSourceFields.size(); ++i) {
        if (kSourceFields[i].nSource == nSource)
            return arrFields[i];
    }
    return arrNone;
}

int ReportFieldSource(int nField)
{
    for (const SourceFields& source : kSourceFields) {
        if (nField >= source.nFirst && nField <= source.nLast)
            return source.nSource;
    }
    return 0;
}

bool IsReportDateField(int nField)
{
    return std::find(kDateFields.begin(), kDateFields.end(), nField) != kDateFields.end();
}

std::string ReportTermName(int nId)
{
    if (!IsVocabularyId(nId))
        return {};
    const std::string strText = LoadString(unsigned(nId));
    // Without a break, find gives npos and substr returns the whole text as the name.
    return strText.substr(0, strText.find('\n'));
}

std::string ReportTermDescription(int nId)
{
    if (!IsVocabularyId(nId))
        return {};
    const std::string strText = LoadString(unsigned(nId));
    const size_t nBreak = strText.find('\n');
    // The npos test matters: npos + 1 wraps to 0, which would return the name as the description.
    return nBreak == std::string::npos ? std::string() : strText.substr(nBreak + 1);
}
