/*
 * Shows for each switchable scanner whether it is active, and counts the active ones. showEvent
 * runs OnTimer, which notes whether the service is stopped, compares each row with what it last
 * showed, writes only the differences and starts the timer for the next round; hideEvent breaks
 * this chain. IsActive is the one test behind the rows, the count and the colour of the state
 * texts. The state labels call it at each paint, so a colour can follow a changed switch before
 * the next refresh rewrites the text.
 */
#include "viewer/monitor/summary/ScanStatusPanel.h"

#include "viewer/utils/LookKit.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/monitor/summary/ScanPanelImages.h"
#include "viewer/resources/StringTable.h"

#include <QPainter>

namespace {

constexpr int kStatusRefreshMs = 10'000;

} // namespace

CScannerStateLabel::CScannerStateLabel(std::function<bool()> fnSwitchOn, QWidget* pParent)
    : QLabel(pParent),
      m_fnSwitchOn(std::move(fnSwitchOn))
{
    setFont(summary_look::TextFont());
}

void CScannerStateLabel::paintEvent(QPaintEvent* pEvent)
{
    // Asked anew at each paint, so nobody has to tell the label that a switch has changed.
    const QColor colour = m_fnSwitchOn() ? look::kText : summary_look::kInactiveState;
    // Setting a palette asks for another repaint. Doing it only on a change keeps the label from
    // repainting itself without end.
    if (palette().color(QPalette::WindowText) != colour) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, colour);
        setPalette(palette);
    }
    QLabel::paintEvent(pEvent);
}

CScanStatusPanel::CScanStatusPanel(const MonitorSummaryContext& context, std::function<void()> fnToggleOptions,
                                   QWidget* pParent)
    : QWidget(pParent),
      m_stcCount(this),
      m_stcMonitorScanners("Monitor scanners", CPanelLabel::Kind::Link, this),
      m_context(context),
      m_fnToggleOptions(std::move(fnToggleOptions)),
      m_hActiveIcon(PaintActiveStar()),
      m_hInactiveIcon(PaintInactiveCross())
{
    using summary_look::DialogRect;
    resize(DialogRect(0, 0, 185, 165).size());
    const QFont textFont = summary_look::TextFont();
    auto addText = [&](const char* pszText, QRect place, const QFont& font) {
        auto* pLabel = new QLabel(pszText, this);
        summary_look::SetLabelLook(*pLabel, look::kText, font);
        summary_look::PlaceText(*pLabel, place);
        return pLabel;
    };

    addText("Scan Status", DialogRect(7, 7, 100, 10), summary_look::HeadingFont(*this));
    auto* pStar = new QLabel(this);
    pStar->setPixmap(PaintLargeStar());
    // Only the position comes from dialog units; the size is in pixels, so that the 32 x 32
    // picture is neither cut nor given spare room.
    pStar->setGeometry(QRect(DialogRect(25, 20, 20, 20).topLeft(), QSize(32, 32)));
    m_stcCount.setGeometry(DialogRect(53, 25, 8, 8));
    m_stcCount.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summary_look::SetLabelLook(m_stcCount, look::kText, textFont);
    addText("Scanners are currently active", DialogRect(65, 25, 113, 8), textFont);
    auto* pBullet = new QLabel(this);
    pBullet->setPixmap(PaintBullet());
    pBullet->setGeometry(QRect(DialogRect(56, 37, 5, 5).topLeft(), QSize(8, 8)));
    summary_look::PlaceText(m_stcMonitorScanners, DialogRect(65, 35, 55, 8));
    connect(&m_stcMonitorScanners, &CPanelLabel::clicked, this, &CScanStatusPanel::OnMonitorScanners);

    // In the order of kScannerSwitches, because the row number i picks both the label and the
    // switch.
    static constexpr const char* kLabels[kScannerRows] = {
        "Device-ports Scanner", "Mac-addresses Scanner", "Ip-addresses Scanner", "Node-names Scanner",
        "Node-types Scanner",   "Port-vlans Scanner",    "User-names Scanner"};
    for (size_t i = 0; i < kScannerRows; ++i) {
        const int y = 55 + 15 * static_cast<int>(i);
        m_arrIcons[i] = new QLabel(this);
        m_arrIcons[i]->setPixmap(m_hActiveIcon); // the template's icon until the first refresh
        m_arrIcons[i]->setGeometry(QRect(DialogRect(0, y - 6, 20, 20).topLeft() + QPoint(4, 4), QSize(16, 16)));
        addText(kLabels[i], DialogRect(25, y, 78, 8), textFont);
        // The state text stays empty until the first refresh, which OnTimer takes as the sign that
        // the row was never written. The lambda holds this, which is valid since the label is a
        // child of the panel.
        m_arrStates[i] = new CScannerStateLabel([this, i] { return IsActive(i); }, this);
        m_arrStates[i]->setGeometry(DialogRect(138, y, 40, 8));
    }

    // Single shot, as OnTimer starts it again at its end: the pause counts from the end of a
    // refresh, and refreshes cannot pile up.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CScanStatusPanel::OnTimer);
}

void CScanStatusPanel::SetScannerActive(size_t nRow)
{
    m_arrStates[nRow]->setText(QString::fromStdString(LoadString(IDS_SCANNER_ACTIVE)));
    m_arrIcons[nRow]->setPixmap(m_hActiveIcon);
    // OnTimer compares with this record, so it must change together with the picture and the text.
    m_arrShownIcons[nRow] = RowIcon::Active;
    ++m_nTextsSet;
}

void CScanStatusPanel::SetScannerInactive(size_t nRow)
{
    m_arrStates[nRow]->setText(QString::fromStdString(LoadString(IDS_SCANNER_INACTIVE)));
    m_arrIcons[nRow]->setPixmap(m_hInactiveIcon);
    m_arrShownIcons[nRow] = RowIcon::Inactive;
    ++m_nTextsSet;
}

bool CScanStatusPanel::IsActive(size_t nRow) const
{
    // The switch is read from the current snapshot at each call, but the stopped flag dates from
    // the last refresh. The temporary pointer from CopySettings keeps the document alive until the
    // expression is done.
    return !m_bServiceStopped && m_context.hub.CopySettings().get()->*kScannerSwitches[nRow] != 0;
}

void CScanStatusPanel::OnTimer()
{
    // showEvent calls this directly as well, so a pending timeout is dropped before a new one is
    // started.
    m_timer.stop();
    // A stopped service runs no scanner, whatever the switches say; a
    // service whose state is not known (a remote one) is taken as running.
    m_bServiceStopped = m_context.ServiceState() == 0;
    int nCount = 0;
    for (size_t i = 0; i < kScannerRows; ++i) {
        // At the first refresh the icon record is Template, which matches neither state below, so
        // the empty text forces the first write. After that, a row shown as Active that is still
        // active is left alone.
        const bool bEmpty = m_arrStates[i]->text().isEmpty();
        if (IsActive(i)) {
            ++nCount;
            if (bEmpty || m_arrShownIcons[i] == RowIcon::Inactive)
                SetScannerActive(i);
        } else if (bEmpty || m_arrShownIcons[i] == RowIcon::Active) {
            SetScannerInactive(i);
        }
    }
    const QString strCount = QString::number(nCount);
    if (m_stcCount.text() != strCount) {
        m_stcCount.setText(strCount);
        ++m_nTextsSet;
    }
    m_timer.start(kStatusRefreshMs);
}

void CScanStatusPanel::OnMonitorScanners()
{
    // The callback may be empty; calling an empty std::function would throw.
    if (m_fnToggleOptions)
        m_fnToggleOptions();
}

void CScanStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    summary_look::PaintPanelFace(painter, *this, true, &look::kGreyBead);
}

void CScanStatusPanel::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    // Refreshes at once, so no old state stays for 10 seconds, and starts the timer that hideEvent
    // stopped.
    OnTimer();
    // The permission is looked up at each show only, not by the timed refreshes.
    m_stcMonitorScanners.setEnabled(m_context.IsPermitted(PERM_SCANNERS_MONITOR));
}

void CScanStatusPanel::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    // Without this the refreshes would go on for a hidden panel; the next show starts them again.
    m_timer.stop();
}
