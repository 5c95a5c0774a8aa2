#pragma once
// The pages of the viewer's areas that the main view embeds, and the
// dialogs of those areas it and the frame open. The areas (viewer/monitor/,
// viewer/views/, viewer/settings/) build on this library, which knows none of them: the
// program assembles them (ZandrelAreas) and hands them over in the
// application's options. Every member must be set before the frame is
// built.
#include <functional>
#include <memory>
#include <string>

class CAlertsPage;
class CLeastPage;
class CMonitorPage;
class CZandrelApp;
class CZandrelView;
class QWidget;

struct ViewerAreas {
    // The monitor summary page, a child of the view.
    std::function<std::unique_ptr<QWidget>(CZandrelApp& app, CZandrelView& view)> fnMonitorSummary;
    // The settings window, a child of the view.
    std::function<std::unique_ptr<QWidget>(CZandrelApp& app, CZandrelView& view)> fnSettings;
    // The devices and nodes monitor, a child of the view.
    std::function<std::unique_ptr<CMonitorPage>(CZandrelApp& app, CZandrelView& view)> fnMonitor;
    // Scan Device: its dialog, modal over pParent.
    std::function<void(CZandrelApp& app, QWidget* pParent)> fnScanDevice;
    // The main bar's devices icon: the inactive-devices dialog, modal over
    // pParent. fnUpdateDevicesIcon refreshes the bar's icon; fnShowDevice
    // shows a device (its MAC) in the devices monitor.
    std::function<void(CZandrelApp& app, std::function<void()> fnUpdateDevicesIcon,
                       std::function<void(const std::string& strMac)> fnShowDevice, QWidget* pParent)>
        fnInactiveDevices;
    // The reports summary page, a child of the view.
    std::function<std::unique_ptr<QWidget>(CZandrelApp& app, CZandrelView& view)> fnReportsSummary;
    // The Real-time Reports page, a child of the view, which sets its mode.
    std::function<std::unique_ptr<CLeastPage>(CZandrelApp& app, CZandrelView& view)> fnReports;
    // Add a Report: the report editor over the reports page; after OK a
    // visible reports summary counts again.
    std::function<void(CZandrelApp& app, CZandrelView& view)> fnAddReport;
    // The real-time alerts page (state or threshold alerts), a child of the
    // view.
    std::function<std::unique_ptr<CAlertsPage>(CZandrelApp& app, CZandrelView& view)> fnAlerts;
    // The alerts summary page, a child of the view.
    std::function<std::unique_ptr<QWidget>(CZandrelApp& app, CZandrelView& view)> fnAlertsSummary;
    // The views home page, a child of the view.
    std::function<std::unique_ptr<QWidget>(CZandrelApp& app, CZandrelView& view)> fnViewsSummary;
    // The network view page, a child of the view.
    std::function<std::unique_ptr<QWidget>(CZandrelApp& app, CZandrelView& view)> fnNetworkView;
    // The performance view page, a child of the view.
    std::function<std::unique_ptr<QWidget>(CZandrelApp& app, CZandrelView& view)> fnPerformanceView;
};
