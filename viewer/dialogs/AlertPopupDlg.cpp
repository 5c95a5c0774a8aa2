#include "viewer/dialogs/AlertPopupDlg.h"

#include "common/records/AlertItem.h"
#include "viewer/utils/LookKit.h"
#include "viewer/core/DataHub.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString HtmlText(std::string_view str)
{
    return QString::fromUtf8(str.data(), static_cast<qsizetype>(str.size())).toHtmlEscaped();
}

} // namespace

CAlertPopupDlg::CAlertPopupDlg(const std::string& strAlertKey, const CDataHub& hub, int nTimeoutSeconds,
                               QWidget* pParent)
    : QDialog(pParent),
      m_strAlertKey(strAlertKey)
{
    setWindowTitle("Zandrel");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("alertPopup");

    // Device texts are outside input: shown as plain text, never as markup.
    CAlertItem alert;
    QString strHtml;
    if (hub.GetAlert(strAlertKey, alert)) {
        strHtml = QString("<b>%1</b><br>%2 %3<br>%4: %5 &rarr; %6")
                      .arg(HtmlText(alert.m_strType), HtmlText(alert.m_strName), HtmlText(alert.m_strPort),
                           HtmlText(alert.m_strKind), HtmlText(alert.m_strBefore), HtmlText(alert.m_strCurrent));
    } else {
        strHtml = HtmlText(strAlertKey);
    }
    m_pText = new QLabel(strHtml, this);
    m_pText->setTextFormat(Qt::RichText);
    QPalette palette = m_pText->palette();
    palette.setColor(QPalette::WindowText, look::kText);
    m_pText->setPalette(palette);

    m_pStopLink = new QPushButton("Stop pop-ups until arrival of new ones.", this);
    m_pStopLink->setObjectName("stopPopups");
    m_pStopLink->setFlat(true);
    m_pStopLink->setCursor(Qt::PointingHandCursor);
    m_pStopLink->setStyleSheet(QString("color: %1; text-decoration: underline; border: none;").arg(look::kLink.name()));
    connect(m_pStopLink, &QPushButton::clicked, this, [this] {
        m_bStopRequested = true;
        accept();
    });

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pText);
    pLayout->addWidget(m_pStopLink, 0, Qt::AlignLeft);

    if (nTimeoutSeconds > 0)
        QTimer::singleShot(nTimeoutSeconds * 1000, this, &QDialog::reject);
}

QString CAlertPopupDlg::Text() const
{
    return m_pText->text();
}
