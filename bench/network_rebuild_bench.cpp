// The network view's whole-network rebuild over 5,000 devices, 150,000
// ports and 100,000 nodes of the generated database (or the number of
// devices given, with 30 ports and 20 nodes each; downlinks and uplinks
// pointed at real ports, device d on a port of device d / 10), through the
// page itself, offscreen at 1920 x 1080. Targets: the build off the GUI
// thread under a second; the hand-over and the first paint on it under
// 100 ms. A 1 ms timer on the GUI thread measures how long the thread is
// kept from its events. Three runs of "1;2;" and of "1;2;3;4;". On a shared
// machine the wall times also count waits for a core: the process's CPU
// time from the request to the hand-over is printed beside them.
#include "bench/CpuTime.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/views/network/NetworkViewWnd.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The number of devices may be given (30 ports and 20 nodes each).
    const unsigned kDevices = argc > 1 ? static_cast<unsigned>(std::stoul(argv[1])) : 5000;
    const unsigned kPortsPerDevice = 30, kNodes = 20 * kDevices;
    CDatabaseFile db;
    FillGeneratedDatabase(db, kDevices, kPortsPerDevice, kNodes);
    for (unsigned d = 0; d < kDevices; ++d) {
        CDbItem* pDevice = db.m_mapDevices.Lookup(GeneratedMac(0x0011, d));
        pDevice->m_strUplinkPort = pDevice->m_strMac + "/" + std::to_string(10100 + kPortsPerDevice - 1);
        pDevice->m_strDownlinkPort =
            d == 0 ? std::string() : GeneratedMac(0x0011, d / 10) + "/" + std::to_string(10100 + d % 10);
    }
    CDataHub hub;
    const auto pDoc = std::make_shared<CZandrelDoc>();
    hub.SetSettings(pDoc);
    hub.AdoptDatabase(MakeHubDevices(std::move(db.m_mapDevices), *pDoc), MakeHubPorts(std::move(db.m_mapPorts)),
                      MakeHubNodes(std::move(db.m_mapNodes)));
    QTemporaryDir dir;
    CViewerSettingsStore store(dir.filePath("viewer.ini"), dir.path().toStdString());
    CNetworkViewWnd page(hub, store);
    page.resize(1920, 1080);
    page.show();
    // The show's own build first.
    while (page.m_nRebuilds < 1 || !page.IsIdle())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    for (const char* pszLayers : {"1;2;", "1;2;", "1;2;", "1;2;3;4;", "1;2;3;4;", "1;2;3;4;"}) {
        // Each rebuild starts from a settled page: the previous tree is
        // freed in the background after its successor's hand-over.
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
        store.Edit().m_strViewNetworkLayers = pszLayers;
        QElapsedTimer gaps;
        qint64 nLongestGap = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] { nLongestGap = std::max(nLongestGap, gaps.restart()); });
        const int n = page.m_nRebuilds;
        QElapsedTimer total;
        const double dCpuStart = zbench::ProcessCpuMs();
        double dCpuHandedOver = 0;
        total.start();
        gaps.start();
        tick.start();
        page.RebuildMap();
        const qint64 nRequest = total.elapsed();
        qint64 nHandedOver = 0;
        qint64 nHandOver = 0; // since the last tick: the hand-over's own time
        QObject::connect(&page, &CNetworkViewWnd::mapRebuilt, &tick, [&] {
            nHandedOver = total.elapsed();
            dCpuHandedOver = zbench::ProcessCpuMs() - dCpuStart;
            nHandOver = gaps.elapsed();
        });
        while (page.m_nRebuilds == n)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QElapsedTimer paint;
        paint.start();
        page.m_wndMap.repaint();
        const qint64 nPaint = paint.elapsed();
        tick.stop();
        std::printf("\"%s\": %d items; request %lld ms, handed over after %lld ms (target < 1000 ms; CPU %.0f ms), "
                    "first paint %lld ms (target < 100 ms), hand-over %lld ms; the GUI thread's longest wait for its "
                    "events before it %lld ms (target < 100 ms)\n",
                    pszLayers, page.m_wndMap.m_nItemCount, static_cast<long long>(nRequest),
                    static_cast<long long>(nHandedOver), dCpuHandedOver, static_cast<long long>(nPaint),
                    static_cast<long long>(nHandOver), static_cast<long long>(nLongestGap));
    }
    return 0;
}
