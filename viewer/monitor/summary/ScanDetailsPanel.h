#pragma once
// The scan details panel of the monitor summary page: the hub's device and
// node counts and the unmanaged count of the settings, refreshed every 10
// seconds while shown (a text is set only when it changed), and the links
// to the devices and nodes monitors and to the scan status page.
#include "viewer/core/hub/DataFileReads.h"
#include "viewer/monitor/summary/MonitorSummaryContext.h"
#include "viewer/widgets/summarykit/SummaryPanelLook.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>

class CScanDetailsPanel : public QWidget {
    Q_OBJECT
public:
    CScanDetailsPanel(const MonitorSummaryContext& context, QWidget* pParent);

    // The counts: 1007 total devices, 1012 active, 1013 inactive, 1017
    // unmanaged, 1008 total nodes, 1014 direct, 1015 indirect, 1016
    // unlocated.
    QLabel m_stcTotalDevices, m_stcActiveDevices, m_stcInactiveDevices, m_stcUnmanagedDevices;
    QLabel m_stcTotalNodes, m_stcDirectNodes, m_stcIndirectNodes, m_stcUnlocatedNodes;
    CPanelLabel m_stcMonitorDevices; // 1009
    CPanelLabel m_stcMonitorNodes;   // 1010
    CPanelLabel m_stcMonitorStatus;  // 1207

    // The refresh of the counts (timer 100), which starts the next one.
    void OnTimer();
    void OnMonitorDevices();
    void OnMonitorNodes();
    // Reads the scanner status file and shows the scan status page.
    void OnMonitorStatus();

    const QTimer& RefreshTimer() const { return m_timer; }
    // How many count texts the refreshes have set so far.
    int TextsSet() const { return m_nTextsSet; }
    // The scanner status texts of the last whole read of the status file.
    const ScanStatusGroups& ScanStatus() const { return m_scanStatus; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void SetIfChanged(QLabel& label, const std::string& strText);

    const MonitorSummaryContext& m_context;
    QTimer m_timer;
    int m_nTextsSet = 0;
    ScanStatusGroups m_scanStatus {};
};
