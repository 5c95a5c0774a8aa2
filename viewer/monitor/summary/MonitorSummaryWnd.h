#pragma once
// The monitor summary page, home of the real-time monitor: the Run New Scan
// button on the left with the scan options box below it, the scan status
// and scan details panels on the right, on the light gradient.
#include "viewer/monitor/summary/MonitorSummaryContext.h"
#include "viewer/monitor/summary/ScanDetailsPanel.h"
#include "viewer/monitor/summary/ScanOptionsPanel.h"
#include "viewer/monitor/summary/ScanStatusPanel.h"
#include "viewer/widgets/summarykit/SummaryPanelLook.h"

#include <QWidget>

class CMonitorSummaryWnd : public QWidget {
    Q_OBJECT
public:
    // The page keeps its own copy of the context, which its panels use.
    CMonitorSummaryWnd(const MonitorSummaryContext& context, QWidget* pParent = nullptr);

private:
    const MonitorSummaryContext m_context; // before the panels that use it

public:
    CPanelLabel m_wndRunScan; // the picture button, 32778
    CScanOptionsPanel m_wndScanOptions;
    CScanDetailsPanel m_wndScanDetails;
    CScanStatusPanel m_wndScanStatus;

    // The picture button's click: ID_RUN_SCAN_NOW to the router when the
    // user holds the new scan right.
    void OnRunScan();
    // The bottom of the left box: down to the page's foot while the options
    // box is opened.
    int LeftBoxBottom() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
};
