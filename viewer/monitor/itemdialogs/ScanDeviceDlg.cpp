/*
 * Runs a check of one address on the service and follows it until it ends. Start hands the address
 * to the request flow and starts a one-second timer; each tick looks the address up in the
 * device-scan results, lets the flow judge what was found, and updates the step icons and the
 * summary. The state and the requested address belong to the flow, and the dialog reaches them
 * through references. A finished check, Stop and closing stop the timer before the request is
 * withdrawn, because a failed withdrawal opens a message box that runs its own event loop.
 */
#include "viewer/monitor/itemdialogs/ScanDeviceDlg.h"

#include "viewer/utils/LookKit.h"
#include "viewer/core/text/DeviceAddress.h"
#include "viewer/resources/StringTable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Dialog units of the layout: 1.5 pixels across, 1.625 down.
int X(int n)
{
    // Integer division drops the fraction: X(7) is 21 / 2 = 10 pixels, and Y(13) below is 169 / 8
    // = 21.
    return n * 3 / 2;
}
int Y(int n)
{
    return n * 13 / 8;
}

QString StringText(unsigned nId)
{
    return QString::fromStdString(LoadString(nId));
}

QLabel* Label(const QString& strText, bool bBold, QWidget* pParent)
{
    auto* pLabel = new QLabel(strText, pParent);
    look::SetBodyText(*pLabel, bBold);
    pLabel->adjustSize();
    return pLabel;
}

} // namespace

// Draws the icons in code, one 32 by 32 pixmap per step value. SetImages uses a step's value as
// the index into this vector, so the order of the colours and the SCAN_STEP_ values must agree.
std::vector<QPixmap> CScanDeviceDlg::StepImages()
{
    std::vector<QPixmap> arr;
    const QColor colours[] = {QColor(190, 190, 190), QColor(240, 160, 0), QColor(0, 153, 0), QColor(200, 30, 30)};
    for (int nImage = 0; nImage < 4; ++nImage) {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colours[nImage].darker(130), 1.5));
        // The idle disc gets a paler fill than its colour entry and, through the default case
        // below, no sign on it.
        painter.setBrush(nImage == SCAN_STEP_IDLE ? QColor(235, 235, 235) : colours[nImage]);
        painter.drawEllipse(QRectF(3, 3, 26, 26));
        painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        switch (nImage) {
        case SCAN_STEP_CURRENT: { // an arrow: under way
            painter.drawLine(QPointF(9, 16), QPointF(22, 16));
            painter.drawLine(QPointF(17, 11), QPointF(22, 16));
            painter.drawLine(QPointF(17, 21), QPointF(22, 16));
            break;
        }
        case SCAN_STEP_PASSED: {
            QPainterPath tick;
            tick.moveTo(9, 16.5);
            tick.lineTo(14, 21.5);
            tick.lineTo(23, 11);
            painter.drawPath(tick);
            break;
        }
        case SCAN_STEP_FAILED:
            painter.drawLine(QPointF(11, 11), QPointF(21, 21));
            painter.drawLine(QPointF(21, 11), QPointF(11, 21));
            break;
        default:
            break;
        }
        arr.push_back(pixmap);
    }
    return arr;
}

// Places the controls first and connects them last. SetImages({}) needs both the row icons and
// m_ilSteps, so it has to follow the loop that creates the icons.
CScanDeviceDlg::CScanDeviceDlg(CDataHub& hub, QWidget* pParent)
    : QDialog(pParent),
      m_flow(hub, &CZandrelDoc::m_arrScanDeviceRequests),
      m_hub(hub),
      m_ilSteps(StepImages())
{
    setWindowTitle("Scan Device");
    setFixedSize(X(370), Y(275));

    auto* pProperties = new QGroupBox("Scanning properties", this);
    pProperties->setGeometry(X(14), Y(26), X(342), Y(40));
    auto* pResults = new QGroupBox("Scanning results", this);
    pResults->setGeometry(X(14), Y(70), X(342), Y(176));
    for (QGroupBox* pBox : {pProperties, pResults})
        look::SetGroupCaption(*pBox);

    m_pTitle = new QLabel("Scan availability and appropriate settings of network device.", this);
    look::SetCaptionTitle(*m_pTitle);
    m_pTitle->move(X(7), 4);
    m_pTitle->adjustSize();

    Label("Device IP Address:", true, this)->move(X(24), Y(42));
    m_pAddress = new QLineEdit(this);
    m_pAddress->setGeometry(X(108), Y(40), X(100), Y(13));
    m_pAddress->setMaxLength(15);
    m_pStart = new QPushButton("Start Scan", this);
    m_pStart->setGeometry(X(222), Y(39), X(60), Y(15));
    m_pStop = new QPushButton("Stop Scan", this);
    m_pStop->setGeometry(X(288), Y(39), X(60), Y(15));
    m_pStart->setEnabled(false);
    m_pStop->setEnabled(false);

    const char* const pszSteps[kScanSteps] = {
        "Checking SNMP...", "Checking Bridge-MIB...", "Checking devices exclude list...",
        "Checking devices discovery options...", "Checking current devices database details..."};
    for (int nRow = 0; nRow < kScanSteps; ++nRow) {
        auto* pIcon = new QLabel(this);
        // Rows lie 21 units apart, about 34 pixels, which leaves room for a 32 pixel icon: row 0
        // starts at Y(82) = 133 and row 1 at Y(103) = 167.
        pIcon->setGeometry(X(24), Y(82 + nRow * 21), 32, 32);
        m_arrRowIcons[size_t(nRow)] = pIcon;
        Label(pszSteps[nRow], false, this)->move(X(24) + 40, Y(82 + nRow * 21) + 8);
    }
    Label("Scanning summary:", true, this)->move(X(232), Y(82));
    m_pSummary = new QPlainTextEdit(this);
    m_pSummary->setReadOnly(true);
    m_pSummary->setGeometry(X(232), Y(94), X(116), Y(144));
    look::SetBodyText(*m_pSummary);
    m_pClose = new QPushButton("Close", this);
    m_pClose->setGeometry(X(306), Y(254), X(50), Y(14));
    // A value-initialised array holds zeros, so each row starts with image 0.
    SetImages({});

    m_fnMessage = [this](QMessageBox::Icon icon, unsigned nStringId) {
        QMessageBox box(icon, "Zandrel", StringText(nStringId), QMessageBox::Ok, this);
        box.exec();
    };
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CScanDeviceDlg::OnTimer);
    // Start needs an address that is more than blanks and no request under way. Typing during a
    // scan therefore does not enable it; EndScan repeats the address test once the state is idle
    // again.
    connect(m_pAddress, &QLineEdit::textChanged, this, [this](const QString& strText) {
        m_pStart->setEnabled(m_state == State::Idle && !strText.trimmed().isEmpty());
    });
    connect(m_pStart, &QPushButton::clicked, this, &CScanDeviceDlg::OnStart);
    connect(m_pStop, &QPushButton::clicked, this, &CScanDeviceDlg::OnStop);
    connect(m_pClose, &QPushButton::clicked, this, &CScanDeviceDlg::reject);
    m_pAddress->setFocus();
}

QString CScanDeviceDlg::Summary() const
{
    return m_pSummary->toPlainText();
}

void CScanDeviceDlg::Message(QMessageBox::Icon icon, unsigned nStringId)
{
    if (m_fnMessage)
        m_fnMessage(icon, nStringId);
}

// Keeps the step values as well as showing them: OnTimer continues from m_arrImages and RowImage
// reads it. Each value must be a valid index into m_ilSteps, as there is no range check.
void CScanDeviceDlg::SetImages(const ScanStepImages& arrImages)
{
    m_arrImages = arrImages;
    for (int nRow = 0; nRow < kScanSteps; ++nRow)
        m_arrRowIcons[size_t(nRow)]->setPixmap(m_ilSteps[size_t(m_arrImages[size_t(nRow)])]);
}

// Validates the trimmed address, shows the waiting text with the first step as current, then
// places the request. The buttons change and the timer starts only after the flow has accepted it.
void CScanDeviceDlg::OnStart()
{
    // The service takes dotted IPv4 addresses only; anything else would
    // only sit in its request list.
    const std::string strAddress = m_pAddress->text().trimmed().toStdString();
    if (!IsDottedIpv4(strAddress)) {
        Message(QMessageBox::Warning, IDS_SCAN_BAD_ADDRESS);
        return;
    }
    m_pSummary->setPlainText(StringText(IDS_SCAN_WAIT));
    ScanStepImages arrImages {};
    arrImages[0] = SCAN_STEP_CURRENT;
    SetImages(arrImages);

    const std::string strFolder = m_hub.ServerPath();
    // The lambda tells the flow whether the device-scan file has an entry for this address; the
    // item it fills is thrown away.
    if (!m_flow.Start(strAddress, [&] {
            CScanDeviceItem item;
            return FindDeviceScan(strFolder, strAddress, item);
        })) {
        Message(QMessageBox::Critical, IDS_SCAN_DEVICE_FAILED);
        return;
    }
    m_pStart->setEnabled(false);
    m_pStop->setEnabled(true);
    m_timer.start();
}

// Ends the request through the flow. Only a failed settings change is reported; the other results
// pass silently.
void CScanDeviceDlg::Withdraw()
{
    if (m_flow.End() == CDataHub::SettingsChange::Failed)
        Message(QMessageBox::Warning, IDS_SETTINGS_SAVE_FAILED);
}

// Returns the controls to idle but leaves the request itself alone; callers that must take it back
// call Withdraw afterwards.
void CScanDeviceDlg::EndScan()
{
    m_timer.stop();
    m_state = State::Idle;
    m_pStop->setEnabled(false);
    m_pStart->setEnabled(!m_pAddress->text().trimmed().isEmpty());
}

// One look per second. Each tick adds " ." to the summary as a sign of life, so three ticks
// without a result leave three dots after the waiting text; the outcome replaces them all.
void CScanDeviceDlg::OnTimer()
{
    m_pSummary->setPlainText(Summary() + " .");
    CScanDeviceItem item;
    // FindDeviceScan fills the item while the argument is evaluated, so the item is ready when the
    // flow answers Entry. Nothing means keep waiting, with the timer still running.
    switch (m_flow.OnLook(FindDeviceScan(m_hub.ServerPath(), m_strAddress, item))) {
    case CScanRequestFlow::Tick::Nothing:
        return;
    case CScanRequestFlow::Tick::Failed:
        Message(QMessageBox::Critical, IDS_SCAN_DEVICE_FAILED);
        EndScan();
        return;
    case CScanRequestFlow::Tick::Entry:
        break;
    }
    // Starts from the images now shown, so that ApplyDeviceScan works on the current progress
    // rather than on idle rows.
    ScanStepImages arrImages = m_arrImages;
    ApplyDeviceScan(item, arrImages);
    SetImages(arrImages);
    if (!item.m_bDone)
        return;
    m_pSummary->setPlainText(QString::fromStdString(DeviceScanOutcome(item)));
    EndScan();
    Withdraw();
}

// Clears the steps and stops looking before the request is withdrawn, so no later tick can
// overwrite the stopped text.
void CScanDeviceDlg::OnStop()
{
    m_pSummary->setPlainText(StringText(IDS_SCAN_STOPPED));
    SetImages({});
    EndScan();
    Withdraw();
}

// QDialog also routes Escape and the window's close button here, so these ways out withdraw the
// request too. Without a held address there is nothing to withdraw.
void CScanDeviceDlg::reject()
{
    m_timer.stop();
    if (!m_strAddress.empty())
        Withdraw();
    m_state = State::Idle;
    QDialog::reject();
}

void CScanDeviceDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    look::PaintDialogLook(painter, *this, *m_pClose);
}
