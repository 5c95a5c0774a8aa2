/*
 * Shows the hub's device and node counts, with links to the device list, the node list and the
 * last scan's status. Showing the panel fills the counts at once and sets the links by the user's
 * rights. From then on a single-shot timer re-arms itself after each refresh until the panel is
 * hidden. The links hand commands to the router, except the status link, which reads the scan
 * status and shows it as a page.
 */
#include "viewer/monitor/summary/ScanDetailsPanel.h"

#include "viewer/CommandRouter.h"
#include "viewer/utils/LookKit.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/monitor/summary/ScanPanelImages.h"
#include "viewer/monitor/summary/ScanStatusPage.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"

#include <QFrame>
#include <QPainter>

#include <algorithm>
#include <map>
#include <string>

namespace {

// The pause between the end of one refresh and the start of the next, not a fixed beat, since the
// timer is single-shot.
constexpr int kRefreshMs = 10'000;

} // namespace

// Builds the fixed layout from dialog units. The captions must be placed before the counts,
// because each count's left edge depends on where the caption in its row ends.
CScanDetailsPanel::CScanDetailsPanel(const MonitorSummaryContext& context, QWidget* pParent)
    : QWidget(pParent),
      m_stcTotalDevices(this),
      m_stcActiveDevices(this),
      m_stcInactiveDevices(this),
      m_stcUnmanagedDevices(this),
      m_stcTotalNodes(this),
      m_stcDirectNodes(this),
      m_stcIndirectNodes(this),
      m_stcUnlocatedNodes(this),
      m_stcMonitorDevices("Monitor devices", CPanelLabel::Kind::Link, this),
      m_stcMonitorNodes("Monitor nodes", CPanelLabel::Kind::Link, this),
      m_stcMonitorStatus("Monitor status...", CPanelLabel::Kind::Link, this),
      m_context(context)
{
    using summary_look::DialogRect;
    resize(DialogRect(0, 0, 125, 200).size());

    const QFont textFont = summary_look::TextFont();
    const QFont headingFont = summary_look::HeadingFont(*this);
    std::map<int, int> mapCaptionEnds; // the right end of a caption's text by its row's top
    // Records the end of the text itself, not of the label, which may be wider. The key is the
    // label's final top, so it is read after PlaceText.
    auto addText = [&](const char* pszText, QRect place, const QFont& font) {
        auto* pLabel = new QLabel(pszText, this);
        summary_look::SetLabelLook(*pLabel, look::kText, font);
        summary_look::PlaceText(*pLabel, place);
        mapCaptionEnds[pLabel->y()] = pLabel->x() + pLabel->fontMetrics().horizontalAdvance(pLabel->text());
    };
    auto addBullet = [&](int y) {
        auto* pBullet = new QLabel(this);
        pBullet->setPixmap(PaintBullet());
        // Only the position follows the dialog units; the size stays at 8 by 8 pixels.
        pBullet->setGeometry(QRect(DialogRect(7, y, 5, 5).topLeft(), QSize(8, 8)));
    };
    auto addLine = [&](int x, int y, int cx) {
        auto* pLine = new QFrame(this);
        pLine->setFrameShape(QFrame::HLine);
        pLine->setFrameShadow(QFrame::Sunken);
        pLine->setGeometry(DialogRect(x, y, cx, 1).adjusted(0, 0, 0, 1));
    };

    addText("Scan Details", DialogRect(7, 7, 100, 10), headingFont);
    addText("Total Devices:", DialogRect(7, 25, 47, 8), textFont);
    addBullet(37);
    addLine(7, 46, 111);
    addText("Total Nodes:", DialogRect(7, 50, 42, 8), textFont);
    addBullet(62);
    addLine(8, 72, 110);
    addText("Last Scan Information", DialogRect(7, 100, 100, 10), headingFont);
    addText("Active Devices:", DialogRect(7, 115, 75, 8), textFont);
    addText("Inactive Devices:", DialogRect(7, 125, 75, 8), textFont);
    addText("Unmanaged Devices:", DialogRect(7, 135, 70, 8), textFont);
    addLine(7, 146, 111);
    addText("Direct Nodes:", DialogRect(7, 150, 75, 8), textFont);
    addText("Indirect Nodes:", DialogRect(7, 160, 75, 8), textFont);
    addText("Unlocated Nodes:", DialogRect(7, 170, 75, 8), textFont);
    addLine(7, 182, 111);
    addBullet(187);

    const struct {
        QLabel& label;
        int y;
    } kCounts[] = {{m_stcTotalDevices, 25},     {m_stcTotalNodes, 50},        {m_stcActiveDevices, 115},
                   {m_stcInactiveDevices, 125}, {m_stcUnmanagedDevices, 135}, {m_stcDirectNodes, 150},
                   {m_stcIndirectNodes, 160},   {m_stcUnlocatedNodes, 170}};
    // Right-aligned a little past where the template ends them, from just
    // right of their caption's text: a large count shows whole (the
    // template's 25 units cut one of six digits on its left).
    for (const auto& count : kCounts) {
        const QRect rcTemplate = DialogRect(93, count.y, 25, 8);
        // Widens the field to the left when the caption leaves room. If the template starts at
        // 139, a caption ending at 120 gives 124, while one ending at 150 leaves 139. The count's
        // y must match its caption's: a row missing from the map reads as 0 and would start the
        // field at pixel 4.
        const int nLeft = std::min(rcTemplate.left(), mapCaptionEnds[rcTemplate.top()] + 4);
        const int nRight = DialogRect(0, 0, 121, 0).right();
        count.label.setGeometry(QRect(QPoint(nLeft, rcTemplate.top()), QPoint(nRight, rcTemplate.bottom())));
        count.label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        summary_look::SetLabelLook(count.label, look::kText, summary_look::TextFont(true));
    }
    summary_look::PlaceText(m_stcMonitorDevices, DialogRect(16, 35, 55, 8));
    summary_look::PlaceText(m_stcMonitorNodes, DialogRect(16, 60, 48, 8));
    summary_look::PlaceText(m_stcMonitorStatus, DialogRect(16, 185, 55, 8));
    connect(&m_stcMonitorDevices, &CPanelLabel::clicked, this, &CScanDetailsPanel::OnMonitorDevices);
    connect(&m_stcMonitorNodes, &CPanelLabel::clicked, this, &CScanDetailsPanel::OnMonitorNodes);
    connect(&m_stcMonitorStatus, &CPanelLabel::clicked, this, &CScanDetailsPanel::OnMonitorStatus);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CScanDetailsPanel::OnTimer);
}

// Skips labels whose text is already right, which saves needless repaints. m_nTextsSet counts only
// the real changes.
void CScanDetailsPanel::SetIfChanged(QLabel& label, const std::string& strText)
{
    const QString str = QString::fromStdString(strText);
    if (label.text() == str)
        return;
    label.setText(str);
    ++m_nTextsSet;
}

// Serves both as the timer's slot and as the first fill from showEvent. Stopping first and
// starting last leaves one pending shot, whichever way it was called.
void CScanDetailsPanel::OnTimer()
{
    m_timer.stop();
    // The unmanaged count follows the settings, not the loaded database.
    const std::string strUnmanaged = std::to_string(m_context.hub.CopySettings()->m_arrUnmanagedDevices.size());
    // One copy of the counters feeds the seven labels taken from the hub, so they come from the
    // same call.
    const HubCounters counters = m_context.hub.Counters();
    SetIfChanged(m_stcTotalDevices, std::to_string(counters.nTotalDevices));
    SetIfChanged(m_stcActiveDevices, std::to_string(counters.nActiveDevices));
    SetIfChanged(m_stcInactiveDevices, std::to_string(counters.nInactiveDevices));
    SetIfChanged(m_stcUnmanagedDevices, strUnmanaged);
    SetIfChanged(m_stcTotalNodes, std::to_string(counters.nTotalNodes));
    SetIfChanged(m_stcDirectNodes, std::to_string(counters.nDirectNodes));
    SetIfChanged(m_stcIndirectNodes, std::to_string(counters.nIndirectNodes));
    SetIfChanged(m_stcUnlocatedNodes, std::to_string(counters.nUnlocatedNodes));
    m_timer.start(kRefreshMs);
}

void CScanDetailsPanel::OnMonitorDevices()
{
    m_context.router.Route(ID_DEVICES_MONITOR);
}

void CScanDetailsPanel::OnMonitorNodes()
{
    m_context.router.Route(ID_NODES_MONITOR);
}

// Reads the status anew on each click, so the page does not depend on the ten-second refresh. The
// read must come first, as the page is built from the member it fills.
void CScanDetailsPanel::OnMonitorStatus()
{
    ReadScanStatusInto(m_context.hub.ServerPath(), m_scanStatus);
    m_context.ShowPage("Last Scan Information", BuildScanStatusPage(m_scanStatus));
}

void CScanDetailsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    summary_look::PaintGround(painter, *this);
    // Only the top and left edges of the rounded frame show.
    painter.setPen(look::kPanelOutline);
    // The outline is one pixel smaller each way because the pen would otherwise fall outside the
    // right and bottom edges. The two strips must be painted after it: at a width of 200 the right
    // one covers pixels 195 to 199, rounded corners included.
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 3, 3);
    painter.fillRect(QRect(0, height() - 5, width(), 5), summary_look::kPanelGround);
    painter.fillRect(QRect(width() - 5, 0, 5, height()), summary_look::kPanelGround);
}

// Rights are looked up only here, so a change made while the panel is visible reaches the links
// the next time it is shown.
void CScanDetailsPanel::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    OnTimer();
    m_stcMonitorDevices.setEnabled(m_context.IsPermitted(PERM_DEVICES_MONITOR));
    m_stcMonitorNodes.setEnabled(m_context.IsPermitted(PERM_NODES_MONITOR));
    m_stcMonitorStatus.setEnabled(m_context.IsPermitted(PERM_STATUS_MONITOR));
}

// Stops the refresh so that a hidden panel does not keep querying the hub; the next showEvent
// refreshes at once and re-arms the timer.
void CScanDetailsPanel::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    m_timer.stop();
}
