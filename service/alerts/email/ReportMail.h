#pragma once
// The HTML of a daily or weekly report mail: a heading with the report's
// name and date, and a table of the stored alerts of the report's days,
// newest first, with the columns the settings switch on. Every value is
// HTML-escaped.
#include <cstdint>
#include <functional>
#include <string>

#include "service/core/Collections.h"

class CZandrelDoc;

struct ReportSpan {
    std::string strName; // "daily report", "weekly report"
    int64_t tStart = 0;  // the first second in the report
    int64_t tEnd = 0;    // the first second after it
};

// fnDescription gives an alert's description with its tokens replaced.
std::string BuildReportHtml(const CZandrelDoc& doc, const CAlertMap& store, const ReportSpan& span,
                            const std::function<std::string(const CAlertItem&)>& fnDescription);
