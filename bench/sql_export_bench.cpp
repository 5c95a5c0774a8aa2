// The database export for a large database: 3,125 switches with 48 ports
// each (150,000 ports), 100,000 nodes and 10,000 alerts, every column on,
// on each engine: SQLite through its ODBC driver, and a PostgreSQL server
// started here as the postgres user (root only; it listens on a socket in a
// private folder). Prints, per engine, the time of a first pass into empty
// tables (inserts), a second over the same records (updates), and a third
// after 1% of the ports and nodes went (updates and deletes); each pass
// connects, writes the four tables and disconnects. The thread pauses 1 ms
// after every batch of records on top of this; the line "pauses" gives that
// floor.
//
// Run it inside a network namespace of its own, like the tests:
//   unshare --net -- bash -c 'ip link set lo up; build/bench/sql_export_bench'
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "common/datafiles/DatabaseFile.h"
#include "common/settings/ZandrelDoc.h"
#include "service/export/ScanExportSql.h"
#include "service/export/SqlExportPass.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "tests/service/export/SqlTestEngines.h"

namespace {

constexpr unsigned kDevices = 3125;
constexpr unsigned kPortsPerDevice = 48;
constexpr unsigned kNodes = 100000;
constexpr unsigned kAlerts = 10000;

CZandrelDoc BenchDoc(const std::string& strConnection)
{
    CZandrelDoc doc;
    doc.m_bSqlExport = 1;
    doc.m_strSqlConnection = strConnection;
    doc.m_strSqlDevicesTable = "Devices";
    doc.m_strSqlPortsTable = "Ports";
    doc.m_strSqlNodesTable = "Nodes";
    doc.m_strSqlAlertsTable = "Alerts";
    for (int n = 0; n < 21; ++n) {
        doc.m_arrSqlDevicesColumns.push_back("Device" + std::to_string(n));
        doc.m_arrSqlPortsColumns.push_back("Port" + std::to_string(n));
    }
    for (int n = 0; n < 10; ++n)
        doc.m_arrSqlNodesColumns.push_back("Node" + std::to_string(n));
    for (int n = 0; n < 6; ++n)
        doc.m_arrSqlAlertsColumns.push_back("Alert" + std::to_string(n));
    doc.m_arrAlertTitles = {"Device discovered", "Device up", "Device down", "Port up", "Port down"};
    doc.m_arrAlertDescriptions = {"", "", "", "Port $port is up ($severity).", "Port $port is down ($severity)."};
    doc.m_arrSeverityNames = {"Normal", "Low", "Moderate", "Elevated", "High", "Severe"};
    return doc;
}

// Three passes on one engine; false when a pass logged a failure.
bool RunEngine(const char* pszEngine, const std::string& strConnection)
{
    CDatabaseFile db;
    FillGeneratedDatabase(db, kDevices, kPortsPerDevice, kNodes);
    CAlertMap alerts;
    FillGeneratedAlerts(alerts, kAlerts, kDevices, kPortsPerDevice);
    std::recursive_mutex csDatabase, csAlerts;
    const CZandrelDoc doc = BenchDoc(strConnection);
    std::vector<std::string> logs;
    CScanExportSql thread;
    thread.m_fnGetDoc = [pDoc = std::make_shared<const CZandrelDoc>(doc)] { return pDoc; };
    thread.m_source = {&db.m_mapDevices, &db.m_mapPorts, &db.m_mapNodes, &csDatabase, &alerts, &csAlerts};
    thread.m_fnLog = [&logs](const std::string& str) { logs.push_back(str); };
    const size_t nRecords =
        db.m_mapDevices.GetCount() + db.m_mapPorts.GetCount() + db.m_mapNodes.GetCount() + alerts.GetCount();
    const char* const passes[] = {"inserts", "updates", "updates and 1% deletes"};
    for (int nPass = 0; nPass < 3; ++nPass) {
        if (nPass == 2) {
            std::vector<std::string> gone;
            for (const auto& [strKey, pPort] : db.m_mapPorts)
                if (gone.size() < db.m_mapPorts.GetCount() / 100)
                    gone.emplace_back(strKey);
            for (const auto& strKey : gone)
                db.m_mapPorts.RemoveKey(strKey);
            gone.clear();
            for (const auto& [strKey, pNode] : db.m_mapNodes)
                if (gone.size() < db.m_mapNodes.GetCount() / 100)
                    gone.emplace_back(strKey);
            for (const auto& strKey : gone)
                db.m_mapNodes.RemoveKey(strKey);
        }
        const auto tStart = std::chrono::steady_clock::now();
        thread.ExportOnce();
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        std::printf("%-10s pass %d (%s): %.2f s\n", pszEngine, nPass + 1, passes[nPass], dSeconds);
        std::fflush(stdout);
        for (const auto& str : logs)
            std::printf("  failure: %s\n", str.c_str());
        if (!logs.empty())
            return false;
    }
    std::printf("%-10s records: %zu; pauses: the thread adds at least %zu ms (1 ms after each batch of %zu)\n",
                pszEngine, nRecords, nRecords / kSqlExportBatch + 4, kSqlExportBatch);
    return true;
}

} // namespace

int main()
{
    ztest::CTempFolder folder("zandrel-sql-bench");
    if (const std::string strReason = UseTestOdbcDrivers(folder.Str()); !strReason.empty()) {
        std::printf("skipped: %s\n", strReason.c_str());
        return 0;
    }
    bool bOk = RunEngine("SQLite", "DATABASE=" + folder.Str() + "/export.db;");
    CPostgresTestServer server;
    if (const std::string strReason = server.Start(); !strReason.empty())
        std::printf("PostgreSQL skipped: %s\n", strReason.c_str());
    else
        bOk = RunEngine("PostgreSQL", server.ConnectionText()) && bOk;
    return bOk ? 0 : 1;
}
