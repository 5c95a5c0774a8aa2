// The ports dialog of the State Options page over a large network: 5,000
// devices and 150,000 ports in the data hub. Times opening the dialog (the
// three sorted device lists) and one device choice (its ports listed
// through the held ports' index by device), each laid out and painted.
// Targets: opening under 0.5 s, a choice under 50 ms.
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/settings/alerts/PortsPropertiesDlg.h"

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

    std::vector<std::string> arrPorts {"00:00:00:00:00:01/1"};
    for (int nRun = 0; nRun < 3; ++nRun) {
        QElapsedTimer timer;
        timer.start();
        CPortsPropertiesDlg dlg(hub, arrPorts);
        dlg.show();
        QApplication::processEvents();
        dlg.grab();
        const qint64 nOpen = timer.restart();
        const int nItem = dlg.m_arrDevices[0]->count() / 2;
        dlg.m_arrDevices[0]->setCurrentIndex(nItem);
        emit dlg.m_arrDevices[0]->activated(nItem);
        QApplication::processEvents();
        dlg.grab();
        const qint64 nChoice = timer.elapsed();
        std::printf(
            "run %d: open %4lld ms (target < 500 ms; %d devices in each list), choice %3lld ms (target < 50 ms; "
            "%d ports)\n",
            nRun + 1, static_cast<long long>(nOpen), dlg.m_arrDevices[0]->count(), static_cast<long long>(nChoice),
            dlg.m_pPorts->count());
    }
    return 0;
}
