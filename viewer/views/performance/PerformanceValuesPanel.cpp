/*
 * Places two radio buttons on a white strip and, on a click, swaps the page's visible chart for
 * its counterpart through MetricChart. UpdateCaptions then dresses the new chart and checks the
 * matching radio, so control comes back here through the Check methods.
 */
#include "viewer/views/performance/PerformanceValuesPanel.h"

#include "viewer/utils/LookKit.h"
#include "viewer/views/performance/PerformanceViewWnd.h"

#include <QPainter>

CPerformanceValuesPanel::CPerformanceValuesPanel(CPerformanceViewWnd& page)
    : QWidget(&page),
      m_radCurrent(QStringLiteral("Current Values"), this),
      m_radMax(QStringLiteral("Max Values"), this),
      m_page(page)
{
    resize(look::DialogUnits(0, 0, 155, 22).size());
    m_radCurrent.setGeometry(look::DialogUnits(7, 7, 80, 10));
    m_radMax.setGeometry(look::DialogUnits(90, 7, 65, 10));
    for (QRadioButton* pRadio : {&m_radCurrent, &m_radMax}) {
        pRadio->setFont(look::LookFont("Tahoma", 13));
        QPalette palette = pRadio->palette();
        palette.setColor(QPalette::WindowText, look::kText);
        pRadio->setPalette(palette);
        pRadio->setFocusPolicy(Qt::TabFocus);
    }
    m_radCurrent.setChecked(true);
    // The clicked signal comes from the user and not from setChecked, so the Check methods, which
    // the page calls from UpdateCaptions, do not lead back into ShowCharts.
    connect(&m_radCurrent, &QRadioButton::clicked, this, [this] { OnCurrentValues(); });
    connect(&m_radMax, &QRadioButton::clicked, this, [this] { OnMaxValues(); });
}

void CPerformanceValuesPanel::ShowCharts(bool bMax)
{
    // The metrics in tab order; only the visible one has a chart shown.
    for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
        // This is the opposite of the chart asked for. If the chosen kind already shows, its
        // opposite is hidden for each metric, nothing is swapped and only the captions are
        // refreshed.
        CBarChartCtrl& shown = m_page.MetricChart(nMetric, !bMax);
        if (shown.isHidden())
            continue;
        shown.hide();
        m_page.MetricChart(nMetric, bMax).show();
    }
    m_page.UpdateCaptions();
}

void CPerformanceValuesPanel::OnCurrentValues()
{
    ShowCharts(false);
}

void CPerformanceValuesPanel::OnMaxValues()
{
    ShowCharts(true);
}

void CPerformanceValuesPanel::CheckCurrentValues()
{
    m_radCurrent.setChecked(true);
}

void CPerformanceValuesPanel::CheckMaxValues()
{
    m_radMax.setChecked(true);
}

void CPerformanceValuesPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
