#pragma once
// What the scanners, the alert channels and the exports use of the service:
// the settings snapshot, the clock, the database and its lock, the alert log
// with the channel queues and the report store, alert raising and texts, the
// scan states and the saves. The worker (CZandrelFrm) implements it; tests
// may put their own in.
//
// Each of those threads gets one CScanContext: the host and the query
// object.
#include <cstdint>
#include <memory>
#include <string>

#include "service/core/AlertLog.h"
#include "service/core/Collections.h"
#include "service/core/ScanStatus.h"
#include "service/core/ServiceDatabase.h"

class CSnmpRequester;
class CZandrelDoc;

class IScanHost {
public:
    virtual ~IScanHost() = default;

    // --- Settings, clock, run ----------------------------------------------
    // The settings now in force: an immutable snapshot, swapped on reload.
    virtual std::shared_ptr<const CZandrelDoc> GetDoc() const = 0;
    // The service's clock, seconds since 1970.
    virtual int64_t Now() const = 0;
    // True once start-up has finished (data files loaded, threads started).
    virtual bool IsReady() const = 0;
    // The one SNMP query object of the process; none before IsReady().
    virtual CSnmpRequester* Snmp() = 0;
    // The run flag and stop are process-wide: CRunState (service/core/RunState.h).

    // --- Database -----------------------------------------------------------
    // The maps, their lock (m_csDatabase) and the update operations.
    virtual CServiceDatabase& Database() = 0;
    // The port history, newest first; its one writer is the ports scanner.
    virtual CPortHistoryList& PortHistory() = 0;

    // --- Alerts -------------------------------------------------------------
    // The alert log, the channel queues, their lock (m_csAlerts), the test
    // flags and TakeQueuedAlert.
    virtual CAlertLog& Alerts() = 0;
    // The report store of the e-mail channel and its lock (m_csReport).
    virtual CReportStore& ReportStore() = 0;
    // Raises an alert from a device (MAC) or port (MAC "/" ifIndex) source:
    // alert log, channel queues, and the day's archive when one is set.
    virtual void RaiseAlert(int nSeverity, const std::string& strKind, const std::string& strType,
                            const std::string& strSource, const std::string& strBefore,
                            const std::string& strCurrent) = 0;
    // The settings' texts for an alert (empty when the list is too short).
    virtual std::string GetAlertTitle(const std::string& strType, const std::string& strCurrent) const = 0;
    virtual std::string GetAlertDescription(const std::string& strType, const std::string& strCurrent) const = 0;
    virtual std::string GetSeverityText(int nSeverity) const = 0;

    // --- Scan states ----------------------------------------------------------
    // The scanners' status groups.
    virtual CScanStatusBoard& ScanStatus() = 0;
    // Progress of a scan-now request (one switch) and of an address scan;
    // false when no request item is there. Each saves its file.
    virtual bool SetSwitchScanState(const std::string& strKey, bool bDone, int nStep) = 0;
    virtual bool SetDeviceScanState(const std::string& strAddress, bool bDone, int nStep,
                                    const std::string& strMac) = 0;

    // --- Saves ----------------------------------------------------------------
    virtual void SaveDatabase() = 0;
    virtual void SavePortHistory() = 0;
    virtual void SaveReportAlerts() = 0;
};

// What a scanner, channel or export thread is given: the host and the query
// object (none: no SNMP passes run).
struct CScanContext {
    IScanHost* m_pHost = nullptr;
    CSnmpRequester* m_pSnmp = nullptr;

    IScanHost& Host() const { return *m_pHost; }
    CServiceDatabase& Db() const { return m_pHost->Database(); }
    // The database maps (under Db().m_csDatabase).
    CDbMap* Devices() const { return Db().m_pmapDevices.get(); }
    CDbMap* Ports() const { return Db().m_pmapPorts.get(); }
    CDbMap* Nodes() const { return Db().m_pmapNodes.get(); }
    CRouteMap* Routes() const { return Db().m_pmapRoutes.get(); }
    CPortMacSet* PortsByMac() const { return Db().m_pmapPortsByMac.get(); }
    CPortHistoryList* PortHistory() const { return &m_pHost->PortHistory(); }
};
