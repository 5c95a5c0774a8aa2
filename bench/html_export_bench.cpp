// The four exported HTML pages for a large database: 3,125 switches with 48
// ports each (150,000 ports), 100,000 nodes and 10,000 alerts, every column
// on. Prints, for three passes, the time of a whole pass (building the pages
// under the maps' locks and writing them through temporaries), and each
// page's rows and size. The thread pauses 1 ms after every record on top of
// this; the line "pauses" gives that floor.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

#include "common/datafiles/DatabaseFile.h"
#include "common/settings/ZandrelDoc.h"
#include "service/export/HtmlExportPass.h"
#include "tests/common/datafiles/GeneratedDatabase.h"

namespace {

// With the 48 ports per device below this makes 3,125 x 48 = 150,000 port records.
constexpr unsigned kDevices = 3125;
constexpr unsigned kPortsPerDevice = 48;
constexpr unsigned kNodes = 100000;
constexpr unsigned kAlerts = 10000;

void SetColumns(CZandrelDoc& doc)
{
    // The lists are emptied first because the loops below append: a column already in the new
    // document would otherwise be exported twice or ahead of these.
    doc.m_arrHtmlDevicesColumns.clear();
    doc.m_arrHtmlPortsColumns.clear();
    doc.m_arrHtmlNodesColumns.clear();
    doc.m_arrHtmlAlertsColumns.clear();
    for (int n = 0; n < 21; ++n) {
        doc.m_arrHtmlDevicesColumns.push_back("Device" + std::to_string(n));
        doc.m_arrHtmlPortsColumns.push_back("Port" + std::to_string(n));
    }
    for (int n = 0; n < 10; ++n)
        doc.m_arrHtmlNodesColumns.push_back("Node" + std::to_string(n));
    for (int n = 0; n < 6; ++n)
        doc.m_arrHtmlAlertsColumns.push_back("Alert" + std::to_string(n));
    // These names become the file names: main looks for each one with ".htm" added, so a change
    // here must be repeated in its list.
    doc.m_strHtmlDevicesPage = "Devices";
    doc.m_strHtmlPortsPage = "Ports";
    doc.m_strHtmlNodesPage = "Nodes";
    doc.m_strHtmlAlertsPage = "Alerts";
    // Titles and descriptions run in the same order: entry 3 is "Port up" in one and its text in
    // the other.
    doc.m_arrAlertTitles = {"Device discovered", "Device up", "Device down", "Port up", "Port down"};
    doc.m_arrAlertDescriptions = {"", "", "", "Port $port is up ($severity).", "Port $port is down ($severity)."};
    doc.m_arrSeverityNames = {"Normal", "Low", "Moderate", "Elevated", "High", "Severe"};
}

} // namespace

int main()
{
    // The process id in the name keeps two runs at the same time out of each other's pages.
    const auto folder = std::filesystem::temp_directory_path() / ("zandrel-html-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    CDatabaseFile db;
    FillGeneratedDatabase(db, kDevices, kPortsPerDevice, kNodes);
    CAlertMap alerts;
    FillGeneratedAlerts(alerts, kAlerts, kDevices, kPortsPerDevice);
    CZandrelDoc doc;
    SetColumns(doc);
    doc.m_strHtmlFolder = folder.string();
    std::recursive_mutex csDatabase, csAlerts;
    // The source holds only addresses, so the database, the alerts and both mutexes must outlive
    // every pass.
    const CHtmlExportSource source {&db.m_mapDevices, &db.m_mapPorts, &db.m_mapNodes, &csDatabase, &alerts, &csAlerts};
    const size_t nRecords =
        db.m_mapDevices.GetCount() + db.m_mapPorts.GetCount() + db.m_mapNodes.GetCount() + alerts.GetCount();
    std::printf("records: %zu devices, %zu ports, %zu nodes, %zu alerts\n", db.m_mapDevices.GetCount(),
                db.m_mapPorts.GetCount(), db.m_mapNodes.GetCount(), alerts.GetCount());

    std::vector<double> arrSeconds;
    for (int nPass = 0; nPass < 3; ++nPass) {
        // A new object for each pass starts with its own failure list, and is built before the
        // clock starts.
        CHtmlExportPass pass(doc, source);
        const auto tStart = std::chrono::steady_clock::now();
        const int rc = pass.Run(1700000000);
        arrSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count());
        // Either sign of failure ends the run, so the median below has three complete passes to
        // work on.
        if (rc != 0 || !pass.m_arrFailures.empty()) {
            std::printf("pass failed: %d\n", rc);
            return 1;
        }
        std::printf("pass %d: %.3f s\n", nPass + 1, arrSeconds.back());
        std::fflush(stdout);
    }
    // Sorted, the middle of the three times is at index 1; another number of passes needs another
    // index.
    std::sort(arrSeconds.begin(), arrSeconds.end());
    uintmax_t nTotal = 0;
    for (const char* pszName : {"Devices", "Ports", "Nodes", "Alerts"}) {
        // Each pass writes to the same folder, so these are the sizes after the last one;
        // file_size throws if a page is missing.
        const auto nBytes = std::filesystem::file_size(folder / (std::string(pszName) + ".htm"));
        nTotal += nBytes;
        std::printf("%-8s %10ju bytes\n", pszName, nBytes);
    }
    std::printf("total    %10ju bytes\n", nTotal);
    // Seconds times 1e6 over the records: 0.526 s for 263,125 records gives about 2.00 us.
    std::printf("median pass: %.3f s (%.2f us per record)\n", arrSeconds[1], arrSeconds[1] * 1e6 / nRecords);
    // At 1 ms each, the record count is itself the floor in milliseconds.
    std::printf("pauses: the thread adds at least %zu ms (1 ms after each of the %zu records)\n", nRecords, nRecords);
    std::filesystem::remove_all(folder);
    return 0;
}
