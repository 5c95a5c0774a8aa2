/*
 * Moves the SMTP account between the settings document and a form: Load fills the controls and
 * Apply writes all of them back. User input marks the page as modified. The signals chosen for the
 * edits and the combo box stay silent when Load sets values, while the slider's has to be blocked.
 * The document stores texts throughout, so Load turns the security and time-out texts into control
 * states and Apply turns them back.
 */
#include "viewer/settings/alerts/SettingsAlertsAccount.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

using namespace settings_kit;

CSettingsAlertsAccount::CSettingsAlertsAccount(const SettingsContext&, QWidget* pParent)
    : CSettingsPage(pParent),
      m_pServer(new QLineEdit(this)),
      m_pPort(new QLineEdit(this)),
      m_pSender(new QLineEdit(this)),
      m_pUser(new QLineEdit(this)),
      m_pPassword(new QLineEdit(this)),
      m_pSecurity(new QComboBox(this)),
      m_pTimeout(new QSlider(Qt::Horizontal, this)),
      m_pMinutes(Text("1", this))
{
    // Digits only; the pattern also matches an empty text, so the port can be cleared.
    m_pPort->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_pPort));
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pPassword->setContextMenuPolicy(Qt::NoContextMenu);
    m_pSecurity->addItems({"None", "SSL", "TLS"});
    m_pTimeout->setRange(1, 10);
    // The default page step of 10 would cross the whole range with one click beside the handle.
    m_pTimeout->setPageStep(1);
    m_pTimeout->setTickPosition(QSlider::TicksBelow);
    m_pServer->setAccessibleName("SMTP server");
    m_pPort->setAccessibleName("SMTP port");
    m_pSender->setAccessibleName("SMTP sender");
    m_pUser->setAccessibleName("User name");
    m_pPassword->setAccessibleName("Password");
    m_pSecurity->setAccessibleName("Security");
    m_pTimeout->setAccessibleName("Server timeout in minutes");
    m_pMinutes->setAccessibleName("Server timeout minutes");

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Select the preferred email account that will be used for sending alerts to your recipients.", this));
    auto* pGroup = new QGroupBox("SMTP account", this);
    auto* pGrid = new QGridLayout(pGroup);
    int nRow = 0;
    // Label and field share a row, and the count moves on after the field; it is captured by
    // reference, so rows added without the lambda continue from it.
    const auto addRow = [&](const char* pszLabel, QWidget* pField) {
        pGrid->addWidget(Text(pszLabel, pGroup), nRow, 0);
        pGrid->addWidget(pField, nRow++, 1);
    };
    addRow("SMTP server (mail.example.com):", m_pServer);
    addRow("SMTP port:", m_pPort);
    addRow("SMTP sender (alerts@example.com):", m_pSender);
    pGrid->addWidget(Text("Login authentication", pGroup, 13, true), nRow++, 0, 1, 2);
    addRow("User name:", m_pUser);
    addRow("Password:", m_pPassword);
    addRow("Security:", m_pSecurity);
    pGrid->addWidget(Text("Server timeout", pGroup, 13, true), nRow++, 0, 1, 2);
    auto* pTimeout = new QHBoxLayout;
    pTimeout->addWidget(Text("Short", pGroup));
    pTimeout->addWidget(m_pTimeout, 1);
    pTimeout->addWidget(Text("Long", pGroup));
    pTimeout->addWidget(m_pMinutes);
    pTimeout->addWidget(Text("minutes", pGroup));
    pGrid->addLayout(pTimeout, nRow++, 0, 1, 2);
    pLayout->addWidget(pGroup);
    pLayout->addStretch();

    for (QLineEdit* pEdit : {m_pServer, m_pPort, m_pSender, m_pUser, m_pPassword})
        connect(pEdit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_pSecurity, &QComboBox::activated, this, [this] { SetModified(); });
    // Keeps the read-out equal to the slider, which matters because Apply stores the read-out's
    // text.
    connect(m_pTimeout, &QSlider::valueChanged, this, [this](int nValue) {
        m_pMinutes->setText(QString::number(nValue));
        SetModified();
    });
}

void CSettingsAlertsAccount::Load(const CZandrelDoc& doc)
{
    m_pServer->setText(QString::fromStdString(doc.m_strSmtpServer));
    m_pPort->setText(QString::fromStdString(doc.m_strSmtpPort));
    m_pSender->setText(QString::fromStdString(doc.m_strSmtpSender));
    m_pUser->setText(QString::fromStdString(doc.m_strSmtpUser));
    m_pPassword->setText(QString::fromStdString(doc.m_strSmtpPassword));
    // The match ignores case but takes the whole text: "ssl" finds row 1. Empty or unknown text
    // gives -1, which max turns into row 0, "None".
    const int nSecurity = m_pSecurity->findText(QString::fromStdString(doc.m_strSmtpSecurity), Qt::MatchFixedString);
    m_pSecurity->setCurrentIndex(std::max(nSecurity, 0));
    // Blocked, the slider neither marks the page as modified nor updates the read-out, so the
    // read-out is set by hand below.
    const QSignalBlocker block(m_pTimeout);
    // Text that isn't a number reads as 0 and becomes 1; "25" becomes 10.
    m_pTimeout->setValue(std::clamp(QString::fromStdString(doc.m_strSmtpTimeout).trimmed().toInt(), 1, 10));
    m_pMinutes->setText(QString::number(m_pTimeout->value()));
}

void CSettingsAlertsAccount::Apply(CZandrelDoc& doc)
{
    doc.m_strSmtpServer = m_pServer->text().toStdString();
    doc.m_strSmtpPort = m_pPort->text().toStdString();
    doc.m_strSmtpSender = m_pSender->text().toStdString();
    doc.m_strSmtpUser = m_pUser->text().toStdString();
    doc.m_strSmtpPassword = m_pPassword->text().toStdString();
    // "None" is stored as an empty text, which Load shows as "None" again.
    doc.m_strSmtpSecurity = m_pSecurity->currentIndex() == 0 ? std::string() : m_pSecurity->currentText().toStdString();
    doc.m_strSmtpTimeout = m_pMinutes->text().toStdString();
}
