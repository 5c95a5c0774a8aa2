#pragma once
// The scan status panel of the monitor summary page: for each of the seven
// switchable scanners "Active" with a star or "In-active" with a cross, and
// how many are active: those switched on in the settings snapshot while
// the service runs (none while it is stopped). Refreshed every 10 seconds
// while shown; a row is written only when its state changed. The state text
// is red while its scanner is not active, at every repaint.
#include "viewer/monitor/summary/MonitorSummaryContext.h"
#include "viewer/monitor/summary/ScanSwitches.h"
#include "viewer/widgets/summarykit/SummaryPanelLook.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

// A state text coloured by its scanner's switch each time it paints.
class CScannerStateLabel : public QLabel {
public:
    CScannerStateLabel(std::function<bool()> fnSwitchOn, QWidget* pParent);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    std::function<bool()> m_fnSwitchOn;
};

class CScanStatusPanel : public QWidget {
    Q_OBJECT
public:
    // fnToggleOptions opens or closes the options box of the same page.
    CScanStatusPanel(const MonitorSummaryContext& context, std::function<void()> fnToggleOptions, QWidget* pParent);

    enum class RowIcon {
        Template,
        Active,
        Inactive
    };

    QLabel m_stcCount;                                            // 1017
    CPanelLabel m_stcMonitorScanners;                             // 1011
    std::array<QLabel*, kScannerRows> m_arrIcons {};              // 1018-1024
    std::array<CScannerStateLabel*, kScannerRows> m_arrStates {}; // 1015, 1016, 1009, 1010, 1270, 1288, 1012
    std::array<RowIcon, kScannerRows> m_arrShownIcons {};

    // The refresh (timer 100), which starts the next one.
    void OnTimer();
    void OnMonitorScanners();
    void SetScannerActive(size_t nRow);
    void SetScannerInactive(size_t nRow);

    const QTimer& RefreshTimer() const { return m_timer; }
    // How many texts and icons the refreshes have set so far.
    int TextsSet() const { return m_nTextsSet; }
    // Whether a row's scanner runs: its switch is on and the service was
    // not stopped at the last refresh.
    bool IsActive(size_t nRow) const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    const MonitorSummaryContext& m_context;
    std::function<void()> m_fnToggleOptions;
    QPixmap m_hActiveIcon;
    QPixmap m_hInactiveIcon;
    QTimer m_timer;
    int m_nTextsSet = 0;
    bool m_bServiceStopped = false; // at the last refresh
};
