#pragma once
// The summary page: the System Summary panel on the left, and two dial
// gauges on the right, "Network Availability" (the mean availability of the
// devices) and "Network Usage" (the mean load of the ports), recomputed from
// the data hub's figures every 60 seconds while the page is shown; only a
// gauge whose value changed is painted again.
#include "viewer/SystemSummaryPanel.h"
#include "viewer/widgets/summary/SummaryWndAccessible.h"

#include <QPixmap>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

class CCommandRouter;
class CDataHub;

class CSummaryWnd : public QWidget, public CSummaryGauges {
    Q_OBJECT
public:
    CSummaryWnd(CDataHub& hub, CCommandRouter& router, std::function<int()> fnServiceState,
                std::function<std::string()> fnDocTitle, QWidget* pParent = nullptr);

    double Usage() const override { return m_dUsage; }
    double Availability() const override { return m_dAvailability; }
    QRect UsageGauge() const override { return m_rcUsageGauge; }
    QRect AvailabilityGauge() const override { return m_rcAvailabilityGauge; }
    CSystemSummaryPanel& Panel() { return m_wndSystemSummary; }
    const QTimer& GaugeTimer() const { return m_timer; }
    // The timer's work: both gauges from the hub, then again in 60 seconds.
    void OnTimer();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    // A gauge whose value changed is painted again (its dial only).
    virtual void InvalidateGauge(const QRect& rcDial);

private:
    QRect PaintGauge(QPainter& painter, const QRect& rcBox, unsigned nCaption, double dValue, const QColor& crSector,
                     const QColor& crNeedle);

    CDataHub& m_hub;
    double m_dUsage = 0;
    double m_dAvailability = 0;
    QRect m_rcUsageGauge;
    QRect m_rcAvailabilityGauge;
    QPixmap m_ilGauge;
    CSystemSummaryPanel m_wndSystemSummary;
    QTimer m_timer;
};
