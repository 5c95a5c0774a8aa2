// The content of the report store "Zandrel.eml": the alerts mailed since the
// last report mails, then the times of the next daily and weekly report.
#pragma once

#include <string>

#include "common/records/AlertItem.h"
#include "common/datafiles/DataFilePart.h"
#include "common/archive/ObMap.h"

// The times of the next report mails, "%ld" seconds since 1970 (empty: not
// set yet), daily first.
struct CReportTimes {
    std::string m_strNextDailyReport;
    std::string m_strNextWeeklyReport;

    void Serialize(CArchive& ar)
    {
        ar.Io(m_strNextDailyReport);
        ar.Io(m_strNextWeeklyReport);
    }
};

template <template <class> class Part = OwnedPart>
struct TReportAlertsFile {
    Part<CObMap<CAlertItem>> m_mapReportAlerts; // alert key to mailed alert
    Part<CReportTimes> m_times;

    template <class Self, class F>
    static void ForEachPart(Self& self, F&& fn)
    {
        fn("report alerts", self.m_mapReportAlerts);
        fn("report times", self.m_times);
    }

    void Serialize(CArchive& ar)
    {
        ForEachPart(*this, [&ar](const char*, auto& part) { SerializePart(ar, part); });
    }
};

using CReportAlertsFile = TReportAlertsFile<>;
