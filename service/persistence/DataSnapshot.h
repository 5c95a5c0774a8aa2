// What one data file will hold, taken from the worker's collections. The
// file's name selects the content (common/datafiles/DataFiles.h); each
// content is the data file's own content type over its parts, so the layout
// is the one that type states. The small collections are copied under their
// locks and written out after the locks are released. The database is not
// copied: the snapshot holds the database's lock from the time it is taken
// until Store has written the records, which it reads where they are and
// ages as it goes.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "common/datafiles/AlertsFile.h"
#include "common/datafiles/DataFiles.h"
#include "common/datafiles/DatabaseFile.h"
#include "common/datafiles/DeviceScansFile.h"
#include "common/datafiles/PortHistoryFile.h"
#include "common/datafiles/ReportAlertsFile.h"
#include "common/datafiles/ScanStatusFile.h"
#include "common/datafiles/SwitchScansFile.h"
#include "service/persistence/DatabaseAgeing.h"
#include "service/persistence/FrozenMap.h"
#include "service/core/Collections.h"

// How a snapshot holds a part: a map as its captured bytes, texts as copies,
// and the port history as the live list, stored as it is (its only writer is
// the thread that saves it).
template <class T>
struct FrozenOf {
    using type = T;
};
template <class T>
struct FrozenOf<CObMap<T>> {
    using type = CFrozenMap;
};
template <>
struct FrozenOf<CPortHistoryList> {
    using type = CPortHistoryList*;
};
template <class T>
using FrozenPart = typename FrozenOf<T>::type;

struct CDataSnapshot {
    std::string m_strFileName;

    // ".db": the live maps, while m_lockDatabase holds their lock, and the
    // ageing that Store applies to each record just before writing it.
    std::unique_lock<std::recursive_mutex> m_lockDatabase;
    std::optional<TDatabaseFile<RefPart>> m_database;
    std::optional<CDatabaseAgeing> m_ageing;
    TAlertsFile<FrozenPart> m_alerts {};                             // ".log"
    TReportAlertsFile<FrozenPart> m_reportAlerts {};                 // ".eml"
    TSwitchScansFile<FrozenPart> m_switchScans {};                   // ".sdl"
    TDeviceScansFile<FrozenPart> m_deviceScans {};                   // ".dsm"
    TScanStatusFile<FrozenPart> m_status {};                         // ".stf"
    TPortHistoryFile<FrozenPart, CPortHistoryList> m_portHistory {}; // ".hps"

    // The hash of the content; none for content that is not copied (the
    // database and the port history), which is written out and compared by
    // its bytes (DataFile.h).
    std::optional<size_t> Hash() const;

    // Writes the file's content to ar (a file archive streams it out in
    // bounded buffers), then lets the database's lock go.
    void Store(CArchive& ar);

private:
    void StoreDatabase(CArchive& ar, TDatabaseFile<RefPart>& database);

    // Calls fn(content) for each content the file's name selects, in order.
    template <class Self, class F>
    static void ForEachContent(Self& self, F&& fn)
    {
        for (DataContent content : SelectDataContent(self.m_strFileName)) {
            switch (content) {
            case DataContent::Database:
                fn(*self.m_database);
                break;
            case DataContent::Alerts:
                fn(self.m_alerts);
                break;
            case DataContent::ReportAlerts:
                fn(self.m_reportAlerts);
                break;
            case DataContent::SwitchScans:
                fn(self.m_switchScans);
                break;
            case DataContent::DeviceScans:
                fn(self.m_deviceScans);
                break;
            case DataContent::ScanStatus:
                fn(self.m_status);
                break;
            case DataContent::PortHistory:
                fn(self.m_portHistory);
                break;
            }
        }
    }
};
