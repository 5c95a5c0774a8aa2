#pragma once
// The history graphs of the detail pages: the document head with the chart
// style lines, the graph boxes, and the script that fills them from the
// port history of one port key with the vendored chart scripts
// ("d3.v3.min.js" and "rickshaw.js" beside the page). Once drawn, the
// script widens each y-axis box to its tick labels as the browser's font
// draws them, so that no digit is cut off.
#include "common/records/MapStringToOb.h"
#include "common/archive/ObList.h"
#include "common/records/PortStatItem.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What one graph shows: its value of a sample, the unit after tick labels
// and hover values, the area's colour and the hover box's border colour.
struct GraphKind {
    const char* pszName; // the key word of the four-graph block's ids and variables
    const char* pszUnit;
    const char* pszColour;
    const char* pszHoverColour;
    std::string (*pfnValue)(const CPortStatItem& sample);
};

// The four history metrics, in the order of the four-graph block's boxes.
enum HistoryMetric {
    HM_UTILIZATION,
    HM_USAGE,
    HM_BROADCASTS,
    HM_ERRORS,
    HM_COUNT
};
const GraphKind& HistoryMetricKind(HistoryMetric metric);

// The page start of a page with one graph whose hover boxes are framed in
// the colour, and of a page with the four-graph block: the doctype, the
// compatibility line and the chart style lines. The heading follows.
std::string BuildGraphPageHead(std::string_view strHoverColour);
std::string BuildFourGraphPageHead();

// The samples of a port key ("<device MAC>/<ifIndex>") in the history
// (snapshots newest first), newest first; snapshots without it add none.
std::vector<const CPortStatItem*> PortSamples(const CObList<CMapStringToOb>& history, std::string_view strPortKey);

// The label of a sample time: local date and time; a sample at exactly
// local midnight is shown one second later, so that the label has a time.
std::string GraphTimeLabel(int64_t nSeconds);

// A value as the script gets it: a plain decimal number as it stands,
// anything else as the number it reads as ("%g"; 0 for an empty text, or
// one that reads as infinite or not a number).
std::string GraphScriptValue(std::string_view strValue);

// The single-graph block: the captioned box with the plain element names
// and the script with the plain variable names, from the samples (newest
// first, x 0 the newest).
void BuildHistoryGraph(std::string& strPage, const GraphKind& kind, std::string_view strTitle,
                       const std::vector<const CPortStatItem*>& arrSamples);
// The four-graph block: one captioned box per metric, titles in metric
// order, then one script for the four.
void BuildHistoryGraph(std::string& strPage, const std::array<std::string, HM_COUNT>& arrTitles,
                       const std::vector<const CPortStatItem*>& arrSamples);
