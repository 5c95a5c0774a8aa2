#include "viewer/dialogs/AlertPopupDlg.h"

#include "common/records/AlertItem.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/dialogs/AlertSound.h"
#include "viewer/dialogs/InformationDlg.h"
#include "viewer/resources/StringTable.h"
#include "viewer/utils/LookKit.h"
#include "viewer/widgets/LinkLabel.h"
#include "viewer/widgets/ListActions.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>

namespace {

const QColor kGood {77, 191, 38};
const QColor kDown {204, 0, 0};
const QColor kWarning {255, 204, 0};

// The window: 186 x 170 dialog units.
constexpr int kWidth = 186 * 3 / 2;
constexpr int kHeight = 170 * 13 / 8;
constexpr int kBand = 25;

QColor ToneColour(AlertTone tone)
{
    return tone == AlertTone::Good ? kGood : tone == AlertTone::Down ? kDown : kWarning;
}

} // namespace

// ---------------------------------------------------------------------------
// The close button

CPopupCloseButton::CPopupCloseButton(QWidget* pParent)
    : QAbstractButton(pParent)
{
    setAccessibleName("Close");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    resize(21, 21);
}

void CPopupCloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Image 1 (under the mouse): a lighter square behind the cross.
    if (underMouse()) {
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(QColor(255, 255, 255, 90));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 20, 20), 3, 3);
    }
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6, 6), QPointF(15, 15));
    painter.drawLine(QPointF(15, 6), QPointF(6, 15));
}

void CPopupCloseButton::enterEvent(QEnterEvent* pEvent)
{
    QAbstractButton::enterEvent(pEvent);
    update();
}

void CPopupCloseButton::leaveEvent(QEvent* pEvent)
{
    QAbstractButton::leaveEvent(pEvent);
    update();
}

// ---------------------------------------------------------------------------
// The pop-up

CAlertPopupDlg::CAlertPopupDlg(const std::string& strAlertKey, const CDataHub& hub, const Options& options,
                               QWidget* pParent)
    : QDialog(pParent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint),
      m_strAlertKey(strAlertKey),
      m_hub(hub),
      m_options(options),
      m_pCaption(new QLabel("Quorvex Zandrel Alert", this)),
      m_pIcon(new QLabel(this)),
      m_pTitle(new QLabel(this)),
      m_pText(new QPlainTextEdit(this)),
      m_pLearnMore(new CLinkLabel("Learn more about this alert...", this, 13)),
      m_pStopLink(new CLinkLabel("Stop pop-ups until arrival of new ones.", this, 13)),
      m_pClose(new CPopupCloseButton(this))
{
    setWindowTitle("Quorvex Zandrel Alert");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("alertPopup");
    resize(kWidth, kHeight);

    CAlertItem alert;
    m_bFound = hub.GetAlert(strAlertKey, alert);
    if (m_bFound) {
        m_tone = AlertPopupTone(alert);
        m_strText = QString::fromStdString(AlertPopupText(strAlertKey, alert));
        m_pTitle->setText(QString::fromStdString(AlertTitle(alert)));
    }
    m_crBand = ToneColour(m_tone);

    // Device texts are outside input: plain text only.
    for (QLabel* pLabel : {m_pCaption, m_pTitle})
        pLabel->setTextFormat(Qt::PlainText);
    m_pCaption->setFont(look::LookFont("Tahoma", 16, true));
    QPalette caption = m_pCaption->palette();
    caption.setColor(QPalette::WindowText, Qt::white);
    m_pCaption->setPalette(caption);
    m_pCaption->move(8, 3);
    m_pCaption->adjustSize();

    m_pIcon->setPixmap(StateIcon(m_tone));
    m_pIcon->setAccessibleName(m_tone == AlertTone::Good ? "Good" : m_tone == AlertTone::Down ? "Down" : "Warning");
    m_pTitle->setFont(look::LookFont("Tahoma", 16, true));
    m_pTitle->setWordWrap(true);
    QPalette title = m_pTitle->palette();
    title.setColor(QPalette::WindowText, look::kLink);
    m_pTitle->setPalette(title);

    m_pText->setReadOnly(true);
    m_pText->setFrameShape(QFrame::NoFrame);
    m_pText->setFont(look::LookFont("Tahoma", 13));
    m_pText->setAccessibleName("Alert");
    QPalette text = m_pText->palette();
    text.setColor(QPalette::Base, Qt::white);
    text.setColor(QPalette::Text, look::kText);
    m_pText->setPalette(text);
    m_pText->setPlainText(m_strText);

    connect(m_pLearnMore, &CLinkLabel::clicked, this, &CAlertPopupDlg::OnLearnMore);
    connect(m_pStopLink, &CLinkLabel::clicked, this, &CAlertPopupDlg::OnStopPopups);
    connect(m_pClose, &QAbstractButton::clicked, this, [this] { done(0); });

    m_slide.setInterval(m_nStepMs);
    m_timeOut.setSingleShot(true);
    connect(&m_timeOut, &QTimer::timeout, this, &CAlertPopupDlg::OnTimeOut);
    connect(this, &QDialog::finished, this, [this] {
        m_slide.stop();
        m_timeOut.stop();
    });
}

QString CAlertPopupDlg::Title() const
{
    return m_pTitle->text();
}

QPixmap CAlertPopupDlg::StateIcon(AlertTone tone)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToneColour(tone));
    if (tone == AlertTone::Warning) {
        // A triangle with "!".
        painter.drawPolygon(QPolygonF({QPointF(16, 2), QPointF(30, 29), QPointF(2, 29)}));
        painter.setBrush(Qt::black);
        painter.drawRect(QRectF(14.5, 10, 3, 11));
        painter.drawEllipse(QPointF(16, 25), 1.8, 1.8);
        return pixmap;
    }
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (tone == AlertTone::Good) {
        painter.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 22), QPointF(23, 10)}));
    } else {
        painter.drawLine(QPointF(10, 10), QPointF(22, 22));
        painter.drawLine(QPointF(22, 10), QPointF(10, 22));
    }
    return pixmap;
}

void CAlertPopupDlg::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    const int cx = width();
    const int cy = height();
    m_pClose->setGeometry(cx - 23, 2, 21, 21);
    m_pIcon->setGeometry(14, 42, 32, 32);
    m_pTitle->setGeometry(54, 40, std::max(cx - 64, 0), 40);
    m_pText->setGeometry(14, 84, std::max(cx - 28, 0), std::max(cy - 84 - 60, 0));
    m_pLearnMore->move(14, cy - 52);
    m_pStopLink->move(14, cy - 30);
}

void CAlertPopupDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    look::PaintGradient(painter, rect());
    look::PaintPanel(painter, QRect(QPoint(5, 32), QPoint(width() - 6, height() - 6)));
    painter.fillRect(QRect(0, 0, width(), kBand), m_crBand);
    painter.setPen(Qt::black);
    painter.drawLine(0, kBand, width(), kBand);
}

// ---------------------------------------------------------------------------
// Slides

std::pair<QRect, QRect> CAlertPopupDlg::ScreenAreas() const
{
    if (m_fnScreen)
        return m_fnScreen();
    const QScreen* pScreen = screen();
    return pScreen ? std::pair(pScreen->geometry(), pScreen->availableGeometry()) : std::pair(QRect(), QRect());
}

void CAlertPopupDlg::PlaceAt(int nTop)
{
    const QRect screenRect = ScreenAreas().first;
    move(screenRect.x() + screenRect.width() - width() - 1, nTop);
}

void CAlertPopupDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (pEvent->spontaneous())
        return;
    // It rises from below the screen's bottom.
    m_nRise = 0;
    m_bSettled = false;
    const QRect screenRect = ScreenAreas().first;
    PlaceAt(screenRect.y() + screenRect.height());
    m_slide.disconnect();
    connect(&m_slide, &QTimer::timeout, this, &CAlertPopupDlg::SlideInStep);
    m_slide.start(m_nStepMs);
}

void CAlertPopupDlg::SlideInStep()
{
    const auto [screenRect, freeRect] = ScreenAreas();
    // It stops with its bottom on the free area's last row: three pixels
    // more (as the pop-up first stopped) put its bottom off a screen
    // without a bar.
    const int t = height() + (screenRect.height() - freeRect.height());
    if (m_nRise < t) {
        m_nRise = m_nRise < t - 10 ? m_nRise + 10 : t;
        PlaceAt(screenRect.y() + screenRect.height() - m_nRise);
    }
    if (m_nRise < t)
        return;
    m_slide.stop();
    m_bSettled = true;
    // The time-out and the sound start once the pop-up stands still.
    if (m_options.nTimeoutSeconds > 0)
        StartTimeOut(m_options.nTimeoutSeconds * 1000);
    if (!m_options.strSound.isEmpty() && m_options.pSound)
        m_options.pSound->Play(m_options.strSound);
}

void CAlertPopupDlg::StartTimeOut(int nMs)
{
    // With the help window open it is held until that closes.
    if (m_pHelp)
        m_nTimeLeftMs = nMs;
    else
        m_timeOut.start(nMs);
}

void CAlertPopupDlg::OnTimeOut()
{
    if (!m_options.strSound.isEmpty() && m_options.pSound)
        m_options.pSound->Stop();
    m_bSettled = false;
    m_slide.disconnect();
    connect(&m_slide, &QTimer::timeout, this, &CAlertPopupDlg::SlideOutStep);
    m_slide.start(m_nStepMs);
}

void CAlertPopupDlg::SlideOutStep()
{
    const QRect screenRect = ScreenAreas().first;
    const int nBottom = screenRect.y() + screenRect.height();
    if (y() < nBottom) {
        PlaceAt(y() + 10);
        return;
    }
    m_slide.stop();
    done(0);
}

// ---------------------------------------------------------------------------
// Links

void CAlertPopupDlg::OnLearnMore()
{
    // The alert again: it may have gone meanwhile. The pop-up stays.
    CAlertItem alert;
    if (!m_hub.GetAlert(m_strAlertKey, alert))
        return;
    const unsigned nHelp = AlertHelpId(alert);
    const std::string strHtml = nHelp ? LoadString(nHelp) : std::string();
    if (m_fnShowPage) {
        m_fnShowPage("Alert Information", strHtml);
        return;
    }
    if (m_pHelp)
        return;
    // Modal to the pop-up alone and without a loop of its own: the pop-up
    // may go (and take its help window with it) while the page is open.
    // The reader keeps the pop-up: its time-out waits for the page.
    m_pHelp = new CInformationDlg("Alert Information", strHtml, {}, {}, this);
    m_pHelp->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_pHelp, &QDialog::finished, this, &CAlertPopupDlg::OnHelpClosed);
    if (m_timeOut.isActive()) {
        m_nTimeLeftMs = m_timeOut.remainingTime();
        m_timeOut.stop();
    }
    // The window comes once its page is drawn; till then the pointer says
    // it is on its way. The pop-up then steps back from the top so that
    // the window stands above it.
    setCursor(Qt::BusyCursor);
    m_pHelp->OpenWhenLoaded([this] {
        unsetCursor();
        SetStaysOnTop(false);
    });
}

void CAlertPopupDlg::SetStaysOnTop(bool bOnTop)
{
    // Told to the window as it stands: setting the widget's flags would
    // hide it and slide it in again.
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, bOnTop);
    overrideWindowFlags(flags);
    if (QWindow* pWindow = windowHandle())
        pWindow->setFlags(flags);
}

void CAlertPopupDlg::OnHelpClosed()
{
    m_pHelp = nullptr;
    unsetCursor();
    SetStaysOnTop(true);
    if (m_nTimeLeftMs >= 0)
        m_timeOut.start(m_nTimeLeftMs);
    m_nTimeLeftMs = -1;
}

void CAlertPopupDlg::OnStopPopups()
{
    m_bStopRequested = true;
    done(0);
}
