#pragma once
// The summary page: the System Summary panel on the left, and two dial
// gauges on the right, "Network Availability" (the mean availability of the
// devices) and "Network Usage" (the mean load of the ports), recomputed from
// the data hub's figures every 60 seconds while the page is shown, and
// whenever the hub took new data (the view calls OnTimer then); only a
// gauge whose value changed is painted again. A gauge with nothing to
// average (no data loaded yet, or none of its records) shows no value
// rather than 0 %, which would read as an outage.
#include "viewer/SystemSummaryPanel.h"
#include "viewer/widgets/summarykit/SummaryWndAccessible.h"

#include <QPixmap>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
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
    bool HasUsage() const override { return m_bUsage; }
    bool HasAvailability() const override { return m_bAvailability; }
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
    // dValue: none for a gauge without a value (its bare dial).
    QRect PaintGauge(QPainter& painter, const QRect& rcBox, unsigned nCaption, std::optional<double> dValue,
                     const QColor& crSector, const QColor& crNeedle);
    // A gauge takes its new value; its dial is painted again when the value
    // or whether it has one changed.
    void SetGauge(bool bHas, double dValue, bool& bHasNow, double& dValueNow, const QRect& rcDial);

    CDataHub& m_hub;
    double m_dUsage = 0;
    double m_dAvailability = 0;
    bool m_bUsage = false; // the gauge has a value
    bool m_bAvailability = false;
    QRect m_rcUsageGauge;
    QRect m_rcAvailabilityGauge;
    QPixmap m_ilGauge;
    CSystemSummaryPanel m_wndSystemSummary;
    QTimer m_timer;
};
