#include "viewer/ZandrelAreas.h"

#include "viewer/dialogs/InformationDlg.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/ZandrelApp.h"
#include "viewer/ZandrelView.h"
#include "viewer/MainFrame.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/monitor/summary/MonitorSummaryContext.h"
#include "viewer/monitor/summary/MonitorSummaryWnd.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/monitor/itemdialogs/DeviceDetailsDlg.h"
#include "viewer/monitor/itemdialogs/InactiveDevicesDlg.h"
#include "viewer/monitor/itemdialogs/ManageDeviceDlg.h"
#include "viewer/monitor/itemdialogs/ScanDeviceDlg.h"
#include "viewer/settings/ScanOptionsSheet.h"
#include "viewer/settings/SettingsWnd.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/reports/ReportPropertiesDlg.h"
#include "viewer/reports/ReportsSummaryWnd.h"
#include "viewer/reports/ReportsWnd.h"
#include "viewer/reports/alertlog/AlertsSummaryWnd.h"
#include "viewer/reports/alertlog/AlertsWnd.h"
#include "viewer/views/network/NetworkViewWnd.h"
#include "viewer/views/ViewsSummaryWnd.h"
#include "viewer/views/performance/PerformanceViewWnd.h"

namespace {

// A settings text with its details filled in, told over the view.
auto TellOver(CZandrelView& view)
{
    return [&view](QMessageBox::Icon icon, unsigned, const std::string& strText) {
        QMessageBox box(icon, "Zandrel", QString::fromStdString(strText), QMessageBox::Ok, &view);
        box.exec();
    };
}

std::unique_ptr<QWidget> MakeMonitorSummary(CZandrelApp& app, CZandrelView& view)
{
    // The information window and the error messages go over the view.
    const MonitorSummaryContext context {
        app.Hub(),
        app.Router(),
        [&app] { return app.GetUserPermissions(); },
        [&view](const QString& strTitle, const std::string& strHtml) {
            CInformationDlg dlg(strTitle, strHtml, {}, {}, &view);
            dlg.exec();
        },
        [&view](unsigned nText) { view.m_fnMessage(QMessageBox::Critical, nText, QMessageBox::Ok); },
        [&app] { return app.IsServerRunning(); }};
    auto pWnd = std::make_unique<CMonitorSummaryWnd>(context, &view);
    // The scan options box's links run the settings sheets of their pages.
    pWnd->m_wndScanOptions.m_fnOpenSettingsSheet = [&app, &view](unsigned nCaption, QWidget* pParent) {
        const SettingsContext settings {
            app.Hub(),
            [&app] { return app.GetUserPermissions(); },
            [&view](QMessageBox::Icon icon, unsigned nText) { view.m_fnMessage(icon, nText, QMessageBox::Ok); },
            &app.ViewerSettings(),
            {},
            TellOver(view)};
        RunScanOptionsSheet(nCaption, settings, pParent);
    };
    return pWnd;
}

std::unique_ptr<CMonitorPage> MakeMonitor(CZandrelApp& app, CZandrelView& view)
{
    auto pPage = std::make_unique<CMonitorWnd>(app.Hub(), &view);
    // The row menus run the local commands of the viewer's own settings.
    pPage->m_pViewerSettings = &app.ViewerSettings().Settings();
    // The refresh links read the server's files afresh first: what another
    // viewer or the service saved since the last reload shows at once.
    pPage->m_fnReadFiles = [&app, pMonitor = pPage.get()](std::function<void()> fnDone) {
        app.ReloadServer(false, pMonitor, [fnDone = std::move(fnDone)](bool, bool) { fnDone(); });
    };
    // The devices panel's "Device details..." (and a row's double-click) and
    // "Manage device..." open their dialogs over the view on the first
    // selected row: its MAC, shown address and name.
    CDeviceActionsPanel& actions = pPage->m_wndDevicesSearch.m_wndActions;
    actions.m_fnDeviceDetails = [&app, &view](CCustomDrawListCtrl& list, const std::vector<std::string>& arrRow) {
        if (arrRow.empty())
            return;
        CDeviceDetailsDlg dlg(app.Hub(), &list, arrRow[0], arrRow.size() > 1 ? arrRow[1] : std::string(),
                              arrRow.size() > 2 ? arrRow[2] : std::string(), &view);
        // "View History Ports" off: the port pages come without graphs.
        dlg.m_bViewHistoryPorts = app.ViewerSettings().Settings().m_bViewHistoryPorts != 0;
        dlg.exec();
    };
    actions.m_fnManageDevice = [&app, &view](CCustomDrawListCtrl& list, const std::vector<std::string>& arrRow) {
        if (arrRow.empty())
            return;
        CManageDeviceDlg dlg(app.Hub(), &list, arrRow[0], &view);
        dlg.exec();
    };
    return pPage;
}

std::unique_ptr<QWidget> MakeSettings(CZandrelApp& app, CZandrelView& view)
{
    // Messages go over the view, as its own do.
    SettingsContext context {
        app.Hub(), [&app] { return app.GetUserPermissions(); },
        [&view](QMessageBox::Icon icon, unsigned nText) { view.m_fnMessage(icon, nText, QMessageBox::Ok); },
        &app.ViewerSettings(),
        // The Local area's Connect: the frame's Connect Server on the row's
        // server.
        [&app](const std::string& strName, const std::string& strPath, const std::string& strHost) {
            if (app.Frame()) {
                app.Frame()->ConnectToServer(strName, strPath, strHost);
                return;
            }
            app.SelectServer(strName, strPath, strHost);
            app.Router().Route(ID_CONNECT_SERVER);
        },
        TellOver(view)};
    return std::make_unique<CSettingsWnd>(std::move(context), &view);
}

void OpenScanDevice(CZandrelApp& app, QWidget* pParent)
{
    CScanDeviceDlg dlg(app.Hub(), pParent);
    dlg.exec();
}

void OpenInactiveDevices(CZandrelApp& app, std::function<void()> fnUpdateDevicesIcon,
                         std::function<void(const std::string&)> fnShowDevice, QWidget* pParent)
{
    // On OK the dialog stores the ignore list and refreshes the bar's icon
    // itself; after Cancel the icon waits for the next refresh.
    std::unique_ptr<CInactiveDevicesDlg> pDlg;
    {
        CWaitCursor wait;
        pDlg = std::make_unique<CInactiveDevicesDlg>(
            app, CInactiveDevicesDlg::Links {std::move(fnUpdateDevicesIcon), std::move(fnShowDevice)}, pParent);
    }
    pDlg->exec();
}

std::unique_ptr<QWidget> MakeReportsSummary(CZandrelApp& app, CZandrelView& view)
{
    const CReportsSummaryWnd::Context context {
        [&app] { return int(app.ViewerSettings().Settings().m_arrReports.size()); },
        [&app]() -> std::optional<std::string> {
            if (app.SettingsDoc()->m_arrAccessUsers.empty())
                return std::nullopt;
            return app.GetUserPermissions();
        },
        [&app](unsigned nCommand) { app.Router().Route(nCommand); }};
    return std::make_unique<CReportsSummaryWnd>(context, &view);
}

std::unique_ptr<CLeastPage> MakeReports(CZandrelApp& app, CZandrelView& view)
{
    auto pPage = std::make_unique<CReportsWnd>(app, &view);
    // The page asks and tells through the view (which tests may replace).
    pPage->m_fnMessage = [&view](QMessageBox::Icon icon, unsigned nText, QMessageBox::StandardButtons buttons) {
        return view.m_fnMessage(icon, nText, buttons);
    };
    return pPage;
}

void AddReport(CZandrelApp& app, CZandrelView& view)
{
    CReportPropertiesDlg dlg(app, std::string(), static_cast<CReportsWnd*>(view.m_pReports.get()));
    if (dlg.exec() == QDialog::Accepted && !view.m_pReportsSummary->isHidden())
        static_cast<CReportsSummaryWnd*>(view.m_pReportsSummary.get())->UpdateCounts();
}

std::unique_ptr<CAlertsPage> MakeAlerts(CZandrelApp& app, CZandrelView& view)
{
    return std::make_unique<CAlertsWnd>(app.Hub(), &view);
}

std::unique_ptr<QWidget> MakeAlertsSummary(CZandrelApp& app, CZandrelView& view)
{
    return std::make_unique<CAlertsSummaryWnd>(
        app.Hub(), app.Router(), [&app] { return app.GetUserPermissions(); }, &view);
}

std::unique_ptr<QWidget> MakeViewsSummary(CZandrelApp& app, CZandrelView& view)
{
    return std::make_unique<CViewsSummaryWnd>(
        app.Hub(), app.Router(), [&app] { return app.GetUserPermissions(); }, &view);
}

std::unique_ptr<QWidget> MakeNetworkView(CZandrelApp& app, CZandrelView& view)
{
    auto pPage = std::make_unique<CNetworkViewWnd>(app.Hub(), app.ViewerSettings(), &view);
    // The find combo follows the app's find list, built off the GUI thread;
    // the panel's messages go over the view.
    CNetworkOptionsPanel& options = pPage->m_wndOptions;
    options.RefreshFind(app.CurrentFindLists().pFind);
    QObject::connect(&app, &CZandrelApp::findListsChanged, &options,
                     [&app, &options] { options.RefreshFind(app.CurrentFindLists().pFind); });
    options.m_fnMessage = [&view](QMessageBox::Icon icon, unsigned nText) {
        view.m_fnMessage(icon, nText, QMessageBox::Ok);
    };
    return pPage;
}

std::unique_ptr<QWidget> MakePerformanceView(CZandrelApp& app, CZandrelView& view)
{
    auto pPage = std::make_unique<CPerformanceViewWnd>(app.Hub(), app.ViewerSettings(), &view);
    // The device combo follows the app's find list; messages go over the
    // view.
    CPerformanceOptionsPanel& options = pPage->m_wndOptions;
    options.RefreshDevices(app.CurrentFindLists().pDevices);
    QObject::connect(&app, &CZandrelApp::findListsChanged, &options,
                     [&app, &options] { options.RefreshDevices(app.CurrentFindLists().pDevices); });
    options.m_fnMessage = [&view](QMessageBox::Icon icon, unsigned nText) {
        view.m_fnMessage(icon, nText, QMessageBox::Ok);
    };
    return pPage;
}

} // namespace

ViewerAreas ZandrelAreas()
{
    // By name: each area's branch adds its own lines.
    ViewerAreas areas;
    areas.fnMonitorSummary = MakeMonitorSummary;
    areas.fnSettings = MakeSettings;
    areas.fnMonitor = MakeMonitor;
    areas.fnScanDevice = OpenScanDevice;
    areas.fnInactiveDevices = OpenInactiveDevices;
    areas.fnReportsSummary = MakeReportsSummary;
    areas.fnReports = MakeReports;
    areas.fnAddReport = AddReport;
    areas.fnAlerts = MakeAlerts;
    areas.fnAlertsSummary = MakeAlertsSummary;
    areas.fnNetworkView = MakeNetworkView;
    areas.fnViewsSummary = MakeViewsSummary;
    areas.fnPerformanceView = MakePerformanceView;
    return areas;
}
