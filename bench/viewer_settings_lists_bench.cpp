// The device lists of the Devices area's pages over a large network: 5,000
// devices and 150,000 ports in the data hub. Times opening the connection
// editor (its two sorted device lists), one device choice (its ports
// listed and sorted) and the vendors drop-down's fill, each laid out and
// painted. Targets: opening under 0.3 s, a choice under 50 ms, the fill
// under 0.1 s.
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/settings/devices/ConnectionPropertiesDlg.h"
#include "viewer/settings/devices/SettingsDevicesVendors.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CDatabaseFile db;
    FillGeneratedDatabase(db, 5000, 30, 0);
    auto pSettings = std::make_shared<CZandrelDoc>();
    pSettings->SetFirstRunValues();
    std::printf("%zu devices, %zu ports\n", db.m_mapDevices.GetCount(), db.m_mapPorts.GetCount());
    CDataHub hub;
    hub.SetSettings(pSettings);
    hub.AdoptDatabase(MakeHubDevices(std::move(db.m_mapDevices), *pSettings), MakeHubPorts(std::move(db.m_mapPorts)),
                      MakeHubNodes({}));
    const SettingsContext context {hub, {}, [](QMessageBox::Icon, unsigned) {}};

    for (const DeviceDisplay mode : {DeviceDisplay::Name, DeviceDisplay::Address, DeviceDisplay::Key}) {
        std::vector<std::string> arrConnections;
        QElapsedTimer timer;
        timer.start();
        CConnectionPropertiesDlg dlg(context, arrConnections, mode, pSettings->m_arrPreferredAddresses, {});
        dlg.show();
        QApplication::processEvents();
        dlg.grab();
        const qint64 nOpen = timer.restart();
        const int nItem = dlg.m_pDevice->count() / 2;
        dlg.m_pDevice->setCurrentIndex(nItem);
        emit dlg.m_pDevice->activated(nItem);
        QApplication::processEvents();
        dlg.grab();
        const qint64 nChoice = timer.elapsed();
        std::printf(
            "mode %d: open %4lld ms (target < 300 ms; %d devices in each list), choice %3lld ms (target < 50 ms; "
            "%d ports)\n",
            int(mode), static_cast<long long>(nOpen), dlg.m_pDevice->count(), static_cast<long long>(nChoice),
            dlg.m_pUplinkPort->count());
    }
    CSettingsDevicesVendors vendors(context);
    vendors.show();
    for (int nRun = 0; nRun < 3; ++nRun) {
        QElapsedTimer timer;
        timer.start();
        vendors.FillVendors();
        QApplication::processEvents();
        vendors.grab();
        std::printf("run %d: vendors fill %3lld ms (target < 100 ms; %d identifications)\n", nRun + 1,
                    static_cast<long long>(timer.elapsed()), vendors.m_pVendor->count());
    }
    return 0;
}
