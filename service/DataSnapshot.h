// What one data file will hold, taken from the worker's collections under
// their locks and written out after the locks are released. The file's name
// selects the content (common/DataFiles.h).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "service/core/Collections.h"
#include "service/FrozenMap.h"
#include "service/core/ScanStatus.h"

struct CDataSnapshot {
    std::string m_strFileName;

    CFrozenMap m_devices, m_ports, m_nodes, m_routes; // ".db"
    CFrozenMap m_alerts;                              // ".log"
    CFrozenMap m_reportAlerts;                        // ".eml", with the two times
    std::string m_strNextDailyReport;
    std::string m_strNextWeeklyReport;
    CFrozenMap m_switchScans;                         // ".sdl"
    CFrozenMap m_deviceScans;                         // ".dsm"
    std::array<ScannerStatus, CScanStatusBoard::kGroups> m_status; // ".stf"
    // ".hps": the live list, stored as it is; its only writer is the thread
    // that saves it.
    CPortHistoryList* m_pPortHistory = nullptr;

    // The hash of the content; none for content that is not copied (the port
    // history), which is therefore always written.
    std::optional<size_t> Hash() const;

    // The file's bytes.
    std::string Store() const;
};
