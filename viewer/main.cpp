// Zandrel, the viewer of the network switch monitor.
#include "viewer/utils/FontSubstitution.h"
#include "viewer/dialogs/InformationDlg.h"
#include "viewer/ZandrelApp.h"
#include "viewer/ZandrelAreas.h"
#include "viewer/core/hub/BackgroundPool.h"
#include "viewer/resources/ViewerResources.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    // The local service's folders, as its unit sets them.
    zpath::AdoptDaemonFolders();
    CInformationDlg::PrepareEnvironment();
    QApplication app(argc, argv);
    StartPoolThreads();
    InitViewerResources();
    InstallFontSubstitutions();
    QApplication::setWindowIcon(QIcon(kAppIconPath));

    CZandrelApp theApp;
    CZandrelApp::Options options;
    options.areas = ZandrelAreas();
    if (!theApp.Construct(options))
        return 0; // another viewer runs and was asked to show itself
    if (!theApp.InitInstance(QApplication::arguments()))
        return 1;
    return app.exec();
}
