/*
 * Runs a page of eight bar charts, two for each of four metrics, with at most one shown at a time.
 * Showing the page resets the selection and starts a short timer; its tick ranks the hub's ports
 * into all eight charts, then dresses the visible one. Tabs and radios only change which chart is
 * visible, so they need no new ranking. UpdateCaptions reads the bars and the visibility, so it
 * must run after either has changed. Hiding the page empties the charts and stops the timer.
 */
#include "viewer/views/performance/PerformanceViewWnd.h"

#include "viewer/core/hub/BackgroundPool.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/resources/StringTable.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/views/ViewPageShell.h"
#include "viewer/views/performance/TopTenRanking.h"

#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int kTimerStart = 1; // ms from showing to the first refresh
constexpr int kGrowSteps = 10; // the bars grow in this many steps

QString Text(unsigned nId)
{
    return QString::fromStdString(LoadString(nId));
}

// What the captions give each metric's two charts.
struct MetricLook {
    const char* pszFormat;
    QColor crBar;
    unsigned nCaption;
    unsigned nEmpty;
    unsigned nHint;
    const char* pszTab;
};
// The rows are indexed by metric number and must keep the order of MetricChart, MetricTab and the
// tab commands: row 2 is broadcasts, command 104.
const std::array<MetricLook, kPerformanceMetrics> kMetricLooks {{
    {"%.1f Mb/s", QColor(70, 110, 150), IDS_TOP_UTILIZATION, IDS_TOP_UTILIZATION_EMPTY, IDS_TOP_UTILIZATION_HINT,
     "Utilization"},
    {"%.2f %%", QColor(100, 150, 70), IDS_TOP_USAGE, IDS_TOP_USAGE_EMPTY, IDS_TOP_USAGE_HINT, "Usage"},
    {"%.f /s", QColor(250, 150, 0), IDS_TOP_BROADCASTS, IDS_TOP_BROADCASTS_EMPTY, IDS_TOP_BROADCASTS_HINT,
     "Broadcasts"},
    {"%.f /s", QColor(250, 30, 50), IDS_TOP_ERRORS, IDS_TOP_ERRORS_EMPTY, IDS_TOP_ERRORS_HINT, "Errors"},
}};

// The tabs' frames (left and right edges) and the rectangles their hover
// repaints, in metric order.
constexpr ViewCaptionTab kTabs[kPerformanceMetrics] = {
    {102, 210, 330}, {103, 328, 450}, {104, 448, 570}, {105, 568, 690}};
// A QRect made from two points includes both corners: the first area is 122 pixels wide and shares
// columns 328 and 329 with the second, so the edge between two tabs is repainted with either.
const QRect kTabHoverAreas[kPerformanceMetrics] = {
    QRect(QPoint(208, 10), QPoint(329, 29)), QRect(QPoint(328, 10), QPoint(449, 29)),
    QRect(QPoint(448, 10), QPoint(569, 29)), QRect(QPoint(568, 10), QPoint(689, 29))};
constexpr int kTabPictureX[kPerformanceMetrics] = {220, 340, 460, 580};

} // namespace

CPerformanceViewWnd::CPerformanceViewWnd(CDataHub& hub, CViewerSettingsStore& settings, QWidget* pParent)
    : QWidget(pParent),
      m_wndTitle(this),
      m_wndUpdate(UpdateViewPicture(), QStringLiteral("Update View"), this),
      m_wndUsageTab(CaptionTabPicture(kMetricLooks[1].pszTab), kMetricLooks[1].pszTab, this),
      m_wndErrorsTab(CaptionTabPicture(kMetricLooks[3].pszTab), kMetricLooks[3].pszTab, this),
      m_wndBroadcastsTab(CaptionTabPicture(kMetricLooks[2].pszTab), kMetricLooks[2].pszTab, this),
      m_wndUtilizationTab(CaptionTabPicture(kMetricLooks[0].pszTab), kMetricLooks[0].pszTab, this),
      m_wndUsageChart(this),
      m_wndUsageMaxChart(this),
      m_wndErrorsChart(this),
      m_wndErrorsMaxChart(this),
      m_wndBroadcastsChart(this),
      m_wndBroadcastsMaxChart(this),
      m_wndUtilizationChart(this),
      m_wndUtilizationMaxChart(this),
      m_wndStatus(this),
      m_wndToolbar(*this),
      m_wndOptions(*this),
      m_wndValues(*this),
      m_pages(hub),
      m_hub(hub),
      m_settings(settings)
{
    setAccessibleName(QStringLiteral("Performance View"));
    // With one thread, history loads asked for in quick succession queue up and run one after
    // another.
    m_pool.setMaxThreadCount(1);
    StartPoolThreads(m_pool);
    std::vector<CBarChartCtrl*> arrCharts;
    for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
        for (bool bMax : {false, true}) {
            CBarChartCtrl& chart = MetricChart(nMetric, bMax);
            // An explicit hide keeps Qt from showing all eight charts together with the page;
            // showEvent then picks the one to show.
            chart.hide();
            chart.setAccessibleName(Text(kMetricLooks[size_t(nMetric)].nCaption)
                                    + (bMax ? QStringLiteral(" (max)") : QString()));
            connect(&chart, &CBarChartCtrl::barClicked, this, [this, &chart] { OnBarClicked(chart); });
            arrCharts.push_back(&chart);
        }
    }
    m_wndStatus.SetValueCharts(std::move(arrCharts));
    SetViewTitleLook(m_wndTitle);
    m_wndUpdate.setGeometry(30, 30, 160, 44);
    for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
        CPictureButton& tab = MetricTab(nMetric);
        const int nTab = kFirstMetricTab + nMetric;
        tab.setGeometry(kTabPictureX[nMetric], 16, 100, 14);
        tab.setCheckable(true);
        tab.hide();
        tab.m_fnHover = [this, nTab](bool bInside) { HoverTab(nTab, bInside); };
        connect(&tab, &QAbstractButton::clicked, this, [this, nTab] { OnMetricTab(nTab); });
    }
    connect(&m_wndUpdate, &QAbstractButton::clicked, this, [this] { OnUpdateView(); });
    // The options panel grows and shrinks inside the page's left frame.
    connect(&m_wndOptions, &CViewOptionsPanelBase::expandToggled, this, [this] { LayOut(); });
    // Each tick must start the next one itself, so the interval can change between ticks and a
    // slow refresh does not pile up further ticks.
    m_tmRefresh.setSingleShot(true);
    connect(&m_tmRefresh, &QTimer::timeout, this, [this] { OnTimer(); });
}

CPerformanceViewWnd::~CPerformanceViewWnd()
{
    // A history load still running reads the hub this page was given.
    m_pool.waitForDone();
}

CBarChartCtrl& CPerformanceViewWnd::MetricChart(int nMetric, bool bMax)
{
    // Each row is a metric in tab order, current values first and maximum second. nMetric is not
    // checked and must lie in 0 to kPerformanceMetrics - 1.
    CBarChartCtrl* const arrCharts[kPerformanceMetrics][2] = {{&m_wndUtilizationChart, &m_wndUtilizationMaxChart},
                                                              {&m_wndUsageChart, &m_wndUsageMaxChart},
                                                              {&m_wndBroadcastsChart, &m_wndBroadcastsMaxChart},
                                                              {&m_wndErrorsChart, &m_wndErrorsMaxChart}};
    return *arrCharts[nMetric][bMax ? 1 : 0];
}

CPictureButton& CPerformanceViewWnd::MetricTab(int nMetric)
{
    CPictureButton* const arrTabs[kPerformanceMetrics] = {&m_wndUtilizationTab, &m_wndUsageTab, &m_wndBroadcastsTab,
                                                          &m_wndErrorsTab};
    return *arrTabs[nMetric];
}

CBarChartCtrl* CPerformanceViewWnd::VisibleChart()
{
    for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
        for (bool bMax : {false, true}) {
            // isHidden tells whether the chart itself was hidden, not whether it can be seen on
            // screen, so the answer holds even while the window is minimized.
            if (!MetricChart(nMetric, bMax).isHidden())
                return &MetricChart(nMetric, bMax);
        }
    }
    return nullptr;
}

void CPerformanceViewWnd::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    // Spontaneous events come from the window system, such as restoring a minimized window. They
    // must not reset the user's tab and device; hideEvent skips them likewise, so the bars are
    // still there.
    if (pEvent->spontaneous())
        return;
    // Every show starts over: all devices, utilization, current values.
    m_strSelectedDevice.clear();
    m_nMetric = kFirstMetricTab;
    m_nHoverTab = 0;
    for (QWidget* pPanel : std::initializer_list<QWidget*> {&m_wndValues, &m_wndStatus, &m_wndToolbar, &m_wndOptions})
        pPanel->show();
    for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
        MetricTab(nMetric).show();
        // Index 0 must agree with m_nMetric, set to kFirstMetricTab above, or the raised tab and
        // the visible chart would differ.
        MetricChart(nMetric, false).setVisible(nMetric == 0);
        MetricChart(nMetric, true).hide();
    }
    PlaceTabs();
    LayOut();
    if (!m_pWait)
        m_pWait = std::make_unique<CWaitCursor>();
    // The first ranking runs from the event loop and not inside the show event. Starting the timer
    // again replaces a tick still pending.
    m_tmRefresh.start(kTimerStart);
}

void CPerformanceViewWnd::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    if (pEvent->spontaneous())
        return;
    // A hidden page keeps no bars and no timer: every show refreshes.
    m_tmRefresh.stop();
    m_pWait.reset();
    for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
        for (bool bMax : {false, true}) {
            CBarChartCtrl& chart = MetricChart(nMetric, bMax);
            chart.RemoveAllBars();
            chart.hide();
        }
    }
    for (QWidget* pPanel : std::initializer_list<QWidget*> {&m_wndValues, &m_wndStatus, &m_wndToolbar, &m_wndOptions})
        pPanel->hide();
}

void CPerformanceViewWnd::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    LayOut();
}

void CPerformanceViewWnd::LayOut()
{
    // The charts, from x 220, leave 30 pixels free at the right: a page 1000 wide gives charts 750
    // wide, ending at 970. They end 50 above the bottom edge, which leaves room for the status
    // strip at cy - 37.
    const int cx = width();
    const int cy = height();
    const int nToolbar = m_wndToolbar.width();
    for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
        for (bool bMax : {false, true})
            MetricChart(nMetric, bMax).setGeometry(220, 80, cx - 250, cy - 130);
    }
    m_wndStatus.setGeometry(220, cy - 37, cx - 250, 15);
    // The title ends 25 pixels left of the toolbar, whatever the toolbar's width.
    m_wndTitle.setGeometry(220, 35, cx - 275 - nToolbar, 20);
    // The radios' own height: a taller panel would cover the charts' top.
    m_wndValues.move((cx - 250) / 2 + 125, 50);
    m_wndToolbar.setGeometry(cx - nToolbar - 30, 21, nToolbar, 45);
    m_wndOptions.setGeometry(30, 75, 160, m_wndOptions.m_bExpanded ? cy - 100 : 90);
    update();
}

void CPerformanceViewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintViewPage(painter, size(), m_wndOptions.m_bExpanded);
    PaintCaptionTabs(painter, width(), kTabs, m_nMetric, m_nHoverTab);
}

void CPerformanceViewWnd::PlaceTabs()
{
    // The selected tab stands raised; screen readers read it as checked.
    for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
        const bool bSelected = m_nMetric == kFirstMetricTab + nMetric;
        MetricTab(nMetric).move(kTabPictureX[nMetric], bSelected ? 14 : 16);
        MetricTab(nMetric).setChecked(bSelected);
    }
    // The tabs' frames are painted by the page and not by the buttons, so moving the buttons is
    // not enough: the strip behind all four is repainted too.
    update(QRect(QPoint(210, 10), QPoint(709, 29)));
}

void CPerformanceViewWnd::HoverTab(int nTab, bool bInside)
{
    if (bInside) {
        // The selected tab gets no hover look, and entering the tab already marked changes
        // nothing.
        if (m_nHoverTab == nTab || m_nMetric == nTab)
            return;
        // Zero means no tab and has no area, so it must not be used as an index. The old tab's
        // area is repainted before its number is overwritten.
        if (m_nHoverTab != 0)
            update(kTabHoverAreas[m_nHoverTab - kFirstMetricTab]);
        m_nHoverTab = nTab;
    } else if (m_nHoverTab == nTab) {
        // Only the tab that is marked can clear the mark. If the pointer enters 104 before 103
        // reports its leave, the late leave finds 104 marked and changes nothing.
        m_nHoverTab = 0;
    } else {
        return;
    }
    update(kTabHoverAreas[nTab - kFirstMetricTab]);
}

void CPerformanceViewWnd::OnUpdateView()
{
    // The bars come first because UpdateCaptions counts them and repaints the chart; RebuildCharts
    // itself does not repaint.
    RebuildCharts();
    // Port pages opened afterwards show fresh history graphs.
    CDataHub* pHub = &m_hub;
    // The task holds the hub's address and not the page, and the destructor waits for it, so the
    // hub must outlive the page. The captions below do not wait for the load.
    m_pool.start([pHub] { pHub->LoadPortsHistory(); });
    UpdateCaptions();
}

void CPerformanceViewWnd::OnTimer()
{
    m_tmRefresh.stop();
    OnUpdateView();
    // The wait cursor set by showEvent ends once the charts are filled, even if the history load
    // is still running.
    m_pWait.reset();
    // The interval is read anew at each tick: 5 minutes give 300000 ms, while zero or less starts
    // no further tick. A click on Update View leaves a running interval alone.
    const int nMinutes = m_settings.Settings().m_nViewAutoUpdatePerformance;
    if (nMinutes > 0)
        m_tmRefresh.start(nMinutes * 60000);
}

void CPerformanceViewWnd::OnMetricTab(int nTab)
{
    m_nMetric = nTab;
    // The clicked tab is under the pointer and was marked as hovered; as the selected tab it must
    // lose that mark.
    m_nHoverTab = 0;
    PlaceTabs();
    for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
        // A new tab starts with current values, even if maximum values were shown before;
        // UpdateCaptions then moves the radio to match.
        MetricChart(nMetric, true).hide();
        MetricChart(nMetric, false).setVisible(kFirstMetricTab + nMetric == nTab);
    }
    UpdateCaptions();
}

void CPerformanceViewWnd::RebuildCharts()
{
    for (int nMetric = 0; nMetric < kPerformanceMetrics; ++nMetric) {
        for (bool bMax : {false, true})
            MetricChart(nMetric, bMax).RemoveAllBars();
    }
    const CWaitCursor wait;
    // The ranking works on these copies, which stay held until the function ends, because the
    // ranking object is given their contents by reference.
    const auto pDevices = m_hub.CopyDevices();
    const auto pPorts = m_hub.CopyPorts();
    const auto pSettings = m_hub.CopySettings();
    const CTopTenRanking ranking(*pDevices, *pPorts, pSettings->m_arrPreferredAddresses, m_settings.Settings());
    // A device gone from the hub leaves the title as it was.
    if (const std::optional<std::string> strTitle = ranking.SelectedTitle(m_strSelectedDevice))
        m_wndTitle.setText(QString::fromStdString(*strTitle));
    const TopCharts charts = ranking.RebuildCharts(m_strSelectedDevice);
    for (int i = 0; i < TOP_CHARTS; ++i) {
        // Chart numbers run metric by metric, current before maximum: i = 5 gives metric 2 with
        // bMax true, the broadcasts maximum. UpdateCaptions splits the number in the same way.
        CBarChartCtrl& chart = MetricChart(i / 2, i % 2 != 0);
        for (const TopBar& bar : charts[size_t(i)])
            chart.m_arrBars.push_back(std::make_unique<CBarChartItem>(bar.dValue, QString::fromStdString(bar.strDetail),
                                                                      QString::fromStdString(bar.strLabel),
                                                                      QString::fromStdString(bar.strKey)));
    }
    ++m_nRebuilds;
}

void CPerformanceViewWnd::UpdateCaptions()
{
    for (int i = 0; i < TOP_CHARTS; ++i) {
        const bool bMax = i % 2 != 0;
        CBarChartCtrl& chart = MetricChart(i / 2, bMax);
        // At most one chart passes this test, so the shared title, radios and status strip are
        // written for that chart alone. With all charts hidden they stay as they are.
        if (chart.isHidden())
            continue;
        const MetricLook& look = kMetricLooks[size_t(i / 2)];
        if (bMax)
            m_wndValues.CheckMaxValues();
        else
            m_wndValues.CheckCurrentValues();
        chart.m_nGrowSteps = kGrowSteps;
        chart.SetValueFormat(look.pszFormat);
        chart.m_crBar = look.crBar;
        // With a device selected the title belongs to RebuildCharts, which puts the device's name
        // there.
        if (m_strSelectedDevice.empty())
            m_wndTitle.setText(Text(look.nCaption));
        chart.m_strEmptyText = Text(look.nEmpty);
        m_wndStatus.SetCount(QString::number(chart.m_arrBars.size()));
        m_wndStatus.m_stcHint.setText(Text(look.nHint));
        chart.show();
        chart.repaint();
    }
}

void CPerformanceViewWnd::OnBarClicked(CBarChartCtrl& chart)
{
    if (chart.m_pClicked)
        ShowPortDetails(chart.m_pClicked->m_strKey);
}

void CPerformanceViewWnd::ShowPortDetails(const QString& strPortKey)
{
    m_pages.m_bHistoryPorts = m_settings.Settings().m_bViewHistoryPorts != 0;
    // Before the first show m_nMetric is 0, and 0 - 102 is clamped to 0, utilization. A selected
    // tab of 104 gives 2.
    const int nMetric = std::clamp(m_nMetric - kFirstMetricTab, 0, kPerformanceMetrics - 1);
    m_pages.ShowPortDetails(strPortKey.toStdString(), static_cast<HistoryMetric>(nMetric));
}
