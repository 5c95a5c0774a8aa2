// The content of the alert log "Zandrel.log" and of the daily alert
// archives ("%Y%m%d_AutoArchive.log"): one map of alert keys to alerts.
#pragma once

#include "common/records/AlertItem.h"
#include "common/datafiles/DataFilePart.h"
#include "common/archive/ObMap.h"

template <template <class> class Part = OwnedPart>
struct TAlertsFile {
    Part<CObMap<CAlertItem>> m_mapAlerts; // "seconds.sequence" to alert

    template <class Self, class F>
    static void ForEachPart(Self& self, F&& fn)
    {
        fn("alerts", self.m_mapAlerts);
    }

    void Serialize(CArchive& ar)
    {
        ForEachPart(*this, [&ar](const char*, auto& part) { SerializePart(ar, part); });
    }
};

using CAlertsFile = TAlertsFile<>;
