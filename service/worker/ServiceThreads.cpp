/*
 * Builds the list of long-running threads that the worker then walks front to back, giving each
 * its context and starting it, so the order of the push_back calls is the start order. The
 * scanners and alert channels are made without arguments and get the host only later, through that
 * context. The two exports are also handed callbacks and pointers into the host's collections
 * here, so the host must outlive them.
 */
#include "service/worker/ServiceThreads.h"

#include "service/alerts/email/ScanAlertsEmail.h"
#include "service/alerts/command/ScanAlertsRun.h"
#include "service/alerts/trap/ScanAlertsSnmp.h"
#include "service/alerts/syslog/ScanAlertsSyslog.h"
#include "service/export/ScanExportHtml.h"
#include "service/export/ScanExportSql.h"
#include "service/scan/interfaces/ScanAliasThread.h"
#include "service/scan/forwarding/ScanArpThread.h"
#include "service/scan/forwarding/ScanDhcpThread.h"
#include "service/scan/topology/ScanDownlinksThread.h"
#include "service/scan/forwarding/ScanIpThread.h"
#include "service/scan/forwarding/ScanMacThread.h"
#include "service/scan/nodes/ScanNamesThread.h"
#include "service/scan/interfaces/ScanPortsThread.h"
#include "service/scan/discovery/ScanSwitchesActivity.h"
#include "service/scan/discovery/ScanSwitchesThread.h"
#include "service/scan/nodes/ScanTypesThread.h"
#include "service/scan/nodes/ScanUsersThread.h"
#include "service/scan/interfaces/ScanVlansThread.h"

std::vector<std::unique_ptr<CServiceThread>> CreateServiceThreads(IScanHost& host)
{
    std::vector<std::unique_ptr<CServiceThread>> threads;
    // 1 availability, 2 discovery.
    threads.push_back(std::make_unique<CScanSwitchesActivity>());
    threads.push_back(std::make_unique<CScanSwitchesThread>());
    // 3 ports, 4 aliases, 5 VLANs.
    threads.push_back(std::make_unique<CScanPortsThread>());
    threads.push_back(std::make_unique<CScanAliasThread>());
    threads.push_back(std::make_unique<CScanVlansThread>());
    // 6 forwarding tables, 7 uplinks and downlinks, 8 routers.
    threads.push_back(std::make_unique<CScanMacThread>());
    threads.push_back(std::make_unique<CScanDownlinksThread>());
    threads.push_back(std::make_unique<CScanIpThread>());
    // 9 local ARP, 10 DHCP leases.
    threads.push_back(std::make_unique<CScanArpThread>());
    threads.push_back(std::make_unique<CScanDhcpThread>());
    // 11 names, 12 types, 13 users.
    threads.push_back(std::make_unique<CScanNamesThread>());
    threads.push_back(std::make_unique<CScanTypesThread>());
    threads.push_back(std::make_unique<CScanUsersThread>());
    // The four alert channels: e-mail, traps, syslog, commands.
    threads.push_back(std::make_unique<CScanAlertsEmail>());
    threads.push_back(std::make_unique<CScanAlertsSnmp>());
    threads.push_back(std::make_unique<CScanAlertsSyslog>());
    threads.push_back(std::make_unique<CScanAlertsRun>());
    // The HTML export: the settings, the clock, and the devices, ports,
    // nodes and alert log with their locks.
    auto pExportHtml = std::make_unique<CScanExportHtml>();
    // Asks the host at each call instead of keeping one document, so a call after a settings
    // reload gets the new snapshot; the shared pointer keeps the returned one alive while it is in
    // use.
    pExportHtml->m_fnGetDoc = [&host] { return host.GetDoc(); };
    pExportHtml->m_fnNow = [&host] { return host.Now(); };
    CServiceDatabase& db = host.Database();
    CAlertLog& alerts = host.Alerts();
    // Plain pointers without ownership: they stay good because the host creates these maps once
    // and never replaces them. Each lock follows the maps it guards: m_csDatabase the devices,
    // ports and nodes, m_csAlerts the alert log.
    const CExportSource source = {db.m_pmapDevices.get(), db.m_pmapPorts.get(),      db.m_pmapNodes.get(),
                                  &db.m_csDatabase,       alerts.m_pmapAlerts.get(), &alerts.m_csAlerts};
    pExportHtml->m_source = source;
    threads.push_back(std::move(pExportHtml));
    // The database export: the settings and the same maps and locks.
    auto pExportSql = std::make_unique<CScanExportSql>();
    pExportSql->m_fnGetDoc = [&host] { return host.GetDoc(); };
    // A copy of the same pointers, so both exports lock the host's own mutexes and read its live
    // maps.
    pExportSql->m_source = source;
    threads.push_back(std::move(pExportSql));
    return threads;
}
