#pragma once
// The HTML export thread: while the service runs, one export pass (when the
// export is on and a folder is set: the devices, ports, nodes and alerts
// pages), then a pause of the configured minutes, at least one, read after
// the pass. A stop cuts the pause, and the pause of 1 ms after every record
// of a pass, short.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/EventLog.h"
#include "service/core/ServiceThread.h"
#include "service/export/HtmlExportPass.h"

class CZandrelDoc;

class CScanExportHtml : public CServiceThread {
public:
    // Set before Start(): the settings now in force, the service's clock,
    // and the maps with their locks.
    std::function<std::shared_ptr<const CZandrelDoc>()> m_fnGetDoc;
    std::function<int64_t()> m_fnNow;
    CHtmlExportSource m_source;

    // One pass with the settings now in force.
    void ExportOnce();
    // The pause after a pass for the configured minutes.
    static std::chrono::milliseconds Period(int nMinutes);

protected:
    void Run() override;

private:
    // A refused folder or page, or a failed write, is logged once.
    CLogOnce m_logOnce;
};
