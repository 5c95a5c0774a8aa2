#pragma once
// The database export thread: while the service runs, one export pass (when
// the export is on and a connection text is set: connect, the devices,
// ports, nodes and alerts tables, disconnect), then a pause of the
// configured minutes, at least one, read after the pass. A stop cuts the
// pause, and the pause after every batch of records of a pass, short.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "service/core/ServiceThread.h"
#include "service/export/ExportSource.h"

class CZandrelDoc;

class CScanExportSql : public CServiceThread {
public:
    // Set before Start(): the settings now in force and the maps with their
    // locks.
    std::function<std::shared_ptr<const CZandrelDoc>()> m_fnGetDoc;
    CExportSource m_source;
    // The event log (LogEvent when not set).
    std::function<void(const std::string&)> m_fnLog;

    // One pass with the settings now in force.
    void ExportOnce();

protected:
    void Run() override;

private:
    void Log(const std::string& strText) const;
};
