#pragma once
// The "Performance View" page of the main view: the ten busiest ports of
// the network, or of one device, as bar charts, one metric at a time
// (utilization, usage, broadcasts, errors), each by current values and by
// the highest values recorded. Around the charts: the title, the Update
// View picture, the four metric tabs, the values radios, the status
// strip, the print strip and the view options. A click on a bar opens the
// port's detail page.
#include "viewer/views/ViewStatusPanel.h"
#include "viewer/views/controls/BarChartCtrl.h"
#include "viewer/views/network/PictureButton.h"
#include "viewer/views/pages/DetailPages.h"
#include "viewer/views/performance/PerformanceOptionsPanel.h"
#include "viewer/views/performance/PerformanceToolbarPanel.h"
#include "viewer/views/performance/PerformanceValuesPanel.h"

#include <QLabel>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

class CDataHub;
class CViewerSettingsStore;
class CWaitCursor;

// Metrics in tab order: utilization, usage, broadcasts, errors; the tab of
// metric n is command kFirstMetricTab + n.
inline constexpr int kPerformanceMetrics = 4;
inline constexpr int kFirstMetricTab = 102;

class CPerformanceViewWnd : public QWidget {
    Q_OBJECT
public:
    CPerformanceViewWnd(CDataHub& hub, CViewerSettingsStore& settings, QWidget* pParent = nullptr);
    ~CPerformanceViewWnd() override;

    // Command 101 (Update View and the refresh timer): the charts anew,
    // the ports' history reloaded off the GUI thread, the captions.
    void OnUpdateView();
    // The refresh timer's tick.
    void OnTimer();
    // Commands 102 to 105: the metric's chart of current values.
    void OnMetricTab(int nTab);
    // A bar of the chart was clicked: its port's page.
    void OnBarClicked(CBarChartCtrl& chart);
    // "Port details" of a port key, with the selected metric's graph.
    void ShowPortDetails(const QString& strPortKey);

    // Empties and refills the eight charts from the hub; with a device
    // selected the title becomes its name. Neither repaints nor captions.
    void RebuildCharts();
    // Dresses the visible chart (format, colour, empty text, title) and
    // writes its count and hint into the status strip; repaints it.
    void UpdateCaptions();
    // Places the children.
    void LayOut();

    // A metric's chart of current (false) or maximum (true) values.
    CBarChartCtrl& MetricChart(int nMetric, bool bMax);
    // The chart shown now; null while none is.
    CBarChartCtrl* VisibleChart();

    CDataHub& Hub() { return m_hub; }
    CViewerSettingsStore& SettingsStore() { return m_settings; }

    int m_nHoverTab = 0; // 102 to 105 under the pointer, or 0
    int m_nMetric = 0;   // selected tab, 102 to 105
    QLabel m_wndTitle;
    CPictureButton m_wndUpdate;         // 101
    CPictureButton m_wndUsageTab;       // 103
    CPictureButton m_wndErrorsTab;      // 105
    CPictureButton m_wndBroadcastsTab;  // 104
    CPictureButton m_wndUtilizationTab; // 102
    CBarChartCtrl m_wndUsageChart;
    CBarChartCtrl m_wndUsageMaxChart;
    CBarChartCtrl m_wndErrorsChart;
    CBarChartCtrl m_wndErrorsMaxChart;
    CBarChartCtrl m_wndBroadcastsChart;
    CBarChartCtrl m_wndBroadcastsMaxChart;
    CBarChartCtrl m_wndUtilizationChart;
    CBarChartCtrl m_wndUtilizationMaxChart;
    CViewStatusPanel m_wndStatus;
    CPerformanceToolbarPanel m_wndToolbar;
    CPerformanceOptionsPanel m_wndOptions;
    CPerformanceValuesPanel m_wndValues;
    // The MAC of the device "Set device" chose; empty for all devices.
    std::string m_strSelectedDevice;
    QTimer m_tmRefresh; // timer 100
    // Shows the port pages (tests take them there).
    CViewDetailPages m_pages;
    int m_nRebuilds = 0; // rebuilds so far

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    CPictureButton& MetricTab(int nMetric);
    void PlaceTabs();
    void HoverTab(int nTab, bool bInside);

    CDataHub& m_hub;
    CViewerSettingsStore& m_settings;
    std::unique_ptr<CWaitCursor> m_pWait; // from a show to its first refresh
    QThreadPool m_pool;
};
