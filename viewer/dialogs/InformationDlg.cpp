#include "viewer/dialogs/InformationDlg.h"

#include "viewer/utils/DeviceActions.h"
#include "viewer/dialogs/ExportDialog.h"
#include "viewer/utils/LookKit.h"
#include "viewer/widgets/LinkLabel.h"
#include "viewer/utils/PageBuilder.h"
#include "viewer/core/reporting/ListExport.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

constexpr const char* kPageName = "Information.htm";

// The chart scripts the pages load beside them, from the resources.
constexpr const char* kScripts[] = {"d3.v3.min.js", "rickshaw.js"};

// A new file of the folder with the bytes; false when it exists already
// (a link included) or cannot be written whole.
bool WriteNewFile(const QString& strPath, const QByteArray& data)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    return file.write(data) == data.size() && file.flush();
}

} // namespace

void CInformationDlg::PrepareEnvironment()
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

CInformationDlg::CInformationDlg(const QString& strTitle, const std::string& strHtml, const std::string& strWebAddress,
                                 const std::string& strTelnetAddress, QWidget* pParent)
    : QDialog(pParent),
      m_strHtml(strHtml),
      m_strWebAddress(strWebAddress),
      m_strTelnetAddress(strTelnetAddress)
{
    setWindowTitle("Zandrel Information");
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(680, 560);

    // A profile of this window alone, kept in memory.
    m_pProfile = new QWebEngineProfile(this);
    m_pView = new QWebEngineView(this);
    m_pView->setPage(new QWebEnginePage(m_pProfile, m_pView));
    QWebEngineSettings* pSettings = m_pView->page()->settings();
    pSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    pSettings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    pSettings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    pSettings->setDefaultTextEncoding("utf-8");
    m_pView->setContextMenuPolicy(Qt::NoContextMenu);

    m_pTitle = new QLabel(strTitle, this);
    m_pTitle->setTextFormat(Qt::PlainText); // it may name a device or node
    look::SetCaptionTitle(*m_pTitle);
    m_pPrint = NewCaptionLink("Print", this);
    m_pExport = NewCaptionLink("Export", this);
    m_pWeb = NewCaptionLink("Device Web", this);
    m_pTelnet = NewCaptionLink("Telnet Device", this);
    m_pWeb->setVisible(!m_strWebAddress.empty());
    m_pTelnet->setVisible(!m_strTelnetAddress.empty());
    m_pClose = new QPushButton("Close", this);
    m_pClose->adjustSize();

    connect(m_pPrint, &QPushButton::clicked, this, &CInformationDlg::OnPrint);
    connect(m_pExport, &QPushButton::clicked, this, &CInformationDlg::OnExport);
    connect(m_pWeb, &QPushButton::clicked, this, [this] { OpenDeviceWeb(m_strWebAddress); });
    connect(m_pTelnet, &QPushButton::clicked, this, [this] { StartTelnet(m_strTelnetAddress); });
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pView, &QWebEngineView::printFinished, this, [this](bool) { m_pPrinter.reset(); });

    if (WritePage()) {
        m_bLoading = true;
        connect(m_pView, &QWebEngineView::loadFinished, this, [this] { m_bLoading = false; });
        m_pView->load(QUrl::fromLocalFile(m_pFolder->filePath(kPageName)));
    }
}

void CInformationDlg::OpenWhenLoaded(std::function<void()> fnOpened)
{
    const auto fnOpen = [this, fnOpened = std::move(fnOpened)] {
        open();
        raise();
        activateWindow();
        if (fnOpened)
            fnOpened();
    };
    if (!m_bLoading) {
        fnOpen();
        return;
    }
    auto pOnce = std::make_shared<QMetaObject::Connection>();
    *pOnce = connect(m_pView, &QWebEngineView::loadFinished, this, [pOnce, fnOpen] {
        QObject::disconnect(*pOnce);
        fnOpen();
    });
}

CInformationDlg::~CInformationDlg()
{
    // The view goes before the profile it uses.
    delete m_pView;
}

bool CInformationDlg::WritePage()
{
    m_pFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/zandrel-page-XXXXXX");
    if (!m_pFolder->isValid()) {
        m_pFolder.reset();
        return false;
    }
    // A script that cannot be written leaves the graphs empty; the page is
    // shown all the same.
    for (const char* pszScript : kScripts) {
        QFile resource(QString(":/scripts/") + pszScript);
        if (resource.open(QIODevice::ReadOnly))
            WriteNewFile(m_pFolder->filePath(pszScript), resource.readAll());
    }
    const std::string strFile = PageFileText(m_strHtml);
    return WriteNewFile(m_pFolder->filePath(kPageName), QByteArray(strFile.data(), qsizetype(strFile.size())));
}

QString CInformationDlg::PageFolder() const
{
    return m_pFolder ? m_pFolder->path() : QString();
}

void CInformationDlg::done(int nResult)
{
    m_pView->stop();
    m_pFolder.reset();
    QDialog::done(nResult);
}

void CInformationDlg::OnPrint()
{
    if (m_pPrinter)
        return; // still printing
    auto pPrinter = std::make_unique<QPrinter>();
    QPrintDialog dialog(pPrinter.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_pPrinter = std::move(pPrinter);
    m_pView->print(m_pPrinter.get());
}

void CInformationDlg::ExportTo(const QString& strPath, const QString& strChosenFilter, std::function<void(int)> done)
{
    const std::string strPath8 = strPath.toStdString();
    const char chSeparator = ExportSeparator(strChosenFilter.toStdString(), strPath8);
    m_pView->page()->toPlainText([strPath8, chSeparator, done](const QString& strText) {
        const int nResult = WriteListExport(strPath8, BuildTextExport(strText.toStdString(), chSeparator));
        if (done)
            done(nResult);
    });
}

void CInformationDlg::OnExport()
{
    // The page's text is also left on the clipboard, as copying the whole page leaves it.
    m_pView->page()->toPlainText([](const QString& strText) { QGuiApplication::clipboard()->setText(strText); });
    QString strPath, strFilter;
    if (AskExportFile(this, strPath, strFilter))
        ExportTo(strPath, strFilter, [pThis = QPointer<CInformationDlg>(this), strPath](int nResult) {
            if (pThis)
                ReportExportResult(pThis, strPath, nResult);
        });
}

void CInformationDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    m_pTitle->adjustSize();
    setMinimumSize(size()); // never smaller than first shown
    LayOut();
}

void CInformationDlg::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    LayOut();
}

void CInformationDlg::LayOut()
{
    const int cx = width();
    const int cy = height();
    m_pTitle->move(6, 3);
    look::PlaceCaptionLinks(cx - 10, {m_pPrint, m_pExport, m_pWeb, m_pTelnet});
    m_pClose->move(cx - 10 - m_pClose->width(), cy - 11 - m_pClose->height());
    m_pView->setGeometry(11, 40, cx - 24, m_pClose->y() - 60);
}

void CInformationDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    look::PaintGradient(painter, rect());
    look::PaintCaptionBand(painter, width());
    look::PaintPanel(painter, QRect(QPoint(10, 35), QPoint(width() - 10, m_pClose->y() - 15)));
}
