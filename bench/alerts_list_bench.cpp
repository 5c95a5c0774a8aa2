// The state alerts page over many alerts in the data hub: 10,000 and then
// 100,000 generated alerts of four types, all of them on the page. Times the
// rows alone, then on the page the fill with its sort (newest first) and
// the sorts by address and by alert text, each with the view laid out and
// painted after it.
// Target: 10,000 alerts filled and sorted in well under a second.
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/core/hub/AlertRows.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/reports/alertlog/AlertsWnd.h"
#include "viewer/resources/CommandIds.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

void Report(const char* pszWhat, unsigned nAlerts, QElapsedTimer& timer, CAlertsWnd& wnd)
{
    QApplication::processEvents();
    wnd.m_ctlList.grab();
    std::printf("%7u alerts: %-32s %6lld ms%s  (%d rows, count %s)\n", nAlerts, pszWhat,
                static_cast<long long>(timer.restart()), nAlerts <= 10000 ? " (target < 1000 ms)" : "",
                wnd.m_ctlList.List().GetItemCount(), wnd.m_wndHeader.CountText().toStdString().c_str());
}

void Run(unsigned nAlerts)
{
    CObMap<CAlertItem> alerts;
    FillGeneratedAlerts(alerts, nAlerts, 5000, 20);
    for (const auto& entry : alerts)
        entry.second->m_strKind = "State"; // every alert on the page, whatever its type
    CDataHub hub;
    hub.AdoptAlerts(MakeHubAlerts(std::move(alerts), ""));

    {
        QElapsedTimer rowsTimer;
        rowsTimer.start();
        const auto rows = BuildAlertRows(hub.CopyAlerts()->m_map, ID_STATE_ALERTS);
        std::printf("%7u alerts: %-32s %6lld ms  (%zu rows)\n", nAlerts, "rows alone",
                    static_cast<long long>(rowsTimer.elapsed()), rows.size());
    }

    CAlertsWnd wnd(hub);
    wnd.resize(1280, 800);
    wnd.SetPageMode(ID_STATE_ALERTS);
    wnd.show();
    QApplication::processEvents(); // the show's own fill

    QElapsedTimer timer;
    timer.start();
    wnd.FillList();
    Report("fill, sorted newest first", nAlerts, timer, wnd);
    wnd.OnHeaderClick(kAlertIpColumn);
    Report("sort by address", nAlerts, timer, wnd);
    wnd.OnHeaderClick(kAlertTextColumn);
    Report("sort by alert text", nAlerts, timer, wnd);
    wnd.OnHeaderClick(kAlertDateColumn);
    Report("sort by date", nAlerts, timer, wnd);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Run(10000);
    Run(100000);

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %ld MiB\n", usage.ru_maxrss / 1024);
    return 0;
}
