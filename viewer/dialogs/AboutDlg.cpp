/*
 * Lays out the About box, fills it with the information text it is given and opens the home page
 * when the link is clicked. Positions are given in dialog units and converted with the dialog
 * font, so the layout scales with that font. The background is painted by the dialog itself
 * beneath its child widgets.
 */
#include "viewer/dialogs/AboutDlg.h"

#include "viewer/utils/LookKit.h"
#include "viewer/resources/ViewerResources.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QPainter>

namespace {

void SetStatic(QLabel& label, const QRect& rc)
{
    // Plain text keeps the label from reading its text as markup.
    label.setTextFormat(Qt::PlainText);
    label.setFont(look::LookFont("Tahoma", look::SmallFontHeight(label)));
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, look::kText);
    label.setPalette(palette);
    label.setGeometry(rc);
}

} // namespace

CAboutDlg::CAboutDlg(const QString& strInformation, QWidget* pParent)
    : QDialog(pParent),
      m_ctlWebLink("www.quorvex.example", this),
      m_ctlIcon(this),
      m_stcNotice("Zandrel network switch monitor. Copyright (C) Quorvex.", this),
      m_stcInformation("Zandrel system information:", this),
      m_btnOk("OK", this)
{
    setWindowTitle("About Zandrel");
    const QFont font = look::DialogFont();
    // Converts dialog units to pixels; where only a position is wanted, the callers below take
    // just the top left corner.
    auto Du = [&](int x, int y, int w, int h) { return look::DialogUnitsToPixels(font, QRect(x, y, w, h)); };
    resize(Du(0, 0, 330, 230).size());
    m_fnOpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    m_ctlIcon.setPixmap(QIcon(kAppIconPath).pixmap(32, 32));
    // The icon is placed in dialog units but sized in pixels, to match its 32 x 32 pixmap.
    m_ctlIcon.setGeometry(QRect(Du(13, 13, 0, 0).topLeft(), QSize(32, 32)));
    SetStatic(m_stcNotice, Du(40, 18, 280, 10));
    SetStatic(m_stcInformation, Du(13, 40, 200, 10));
    // The two text fields get their parent here and not in the initializer list. As members they
    // are destroyed before the QDialog base, which takes them off its child list, so they are not
    // deleted twice.
    for (QPlainTextEdit* pEdit : {&m_edtInformation, &m_edtNotice}) {
        pEdit->setParent(this);
        pEdit->setReadOnly(true);
        pEdit->setFont(look::LookFont("Tahoma", look::SmallFontHeight(*this)));
    }
    m_edtInformation.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edtInformation.setGeometry(Du(13, 52, 303, 95));
    m_edtInformation.setPlainText(strInformation);
    m_ctlWebLink.setGeometry(QRect(Du(13, 155, 135, 8).topLeft(), m_ctlWebLink.sizeHint()));
    connect(&m_ctlWebLink, &CLinkLabel::clicked, this, &CAboutDlg::OnWebLink);
    m_edtNotice.setGeometry(Du(13, 170, 304, 24));
    m_edtNotice.setPlainText("This program is protected by copyright law. The monitoring service enforces its own "
                             "access rights; this window only shows what it reports.");
    m_btnOk.setGeometry(Du(267, 203, 50, 14));
    m_btnOk.setDefault(true);
    connect(&m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

QUrl CAboutDlg::HomePage()
{
    return QUrl("https://www.quorvex.example/");
}

void CAboutDlg::OnWebLink()
{
    // Override cursors form a stack, so each one set must be restored once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_fnOpenUrl(HomePage());
    QApplication::restoreOverrideCursor();
}

void CAboutDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The gradient covers the whole window and must be painted before the panel that lies on it.
    look::PaintGradientAcross(painter, rect());
    look::PaintPanel(painter, rect().adjusted(10, 10, -11, -11));
}
