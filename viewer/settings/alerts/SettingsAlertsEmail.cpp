/*
 * Edits the subject and body templates of alert mails and turns them into document strings and
 * back. There is no separate on/off setting: an empty string stands for an unticked box, in Load
 * as in Apply. The body has line feeds on screen and carriage return plus line feed in the
 * document, so both directions convert it.
 */
#include "viewer/settings/alerts/SettingsAlertsEmail.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace settings_kit;

namespace {

const char* const kDefaultSubject = "$alert";
// Written with the stored line ends; "Set default" converts it before showing it.
const char* const kDefaultBody =
    "Mac: $mac\r\nIp: $ip\r\nName: $name\r\nOccurred on: $date\r\nDescription: $description\r\n";

} // namespace

CSettingsAlertsEmail::CSettingsAlertsEmail(const SettingsContext&, QWidget* pParent)
    : CSettingsPage(pParent),
      m_pSubjectBox(Check("Send subject ($date, $mac, $ip, $name, $alert, $description):", this)),
      m_pBodyBox(Check("Send body ($date, $mac, $ip, $name, $alert, $description):", this)),
      m_pSubject(new QLineEdit(this)),
      m_pBody(new QPlainTextEdit(this)),
      m_pSetDefault(PageLink("Set default", this))
{
    m_pSubject->setAccessibleName("Subject");
    m_pBody->setAccessibleName("Body");
    // Tab moves on to the next control instead of typing a tab into the body.
    m_pBody->setTabChangesFocus(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Select the preferred email options that will be used for sending alerts to your recipients.", this));
    auto* pGroup = new QGroupBox("E-mail options", this);
    auto* pBox = new QVBoxLayout(pGroup);
    pBox->addWidget(m_pSubjectBox);
    pBox->addWidget(m_pSubject);
    pBox->addWidget(m_pBodyBox);
    pBox->addWidget(m_pBody, 1);
    auto* pLinks = new QHBoxLayout;
    pLinks->addWidget(m_pSetDefault);
    pLinks->addStretch();
    pBox->addLayout(pLinks);
    pLayout->addWidget(pGroup, 1);

    connect(m_pSubjectBox, &QCheckBox::clicked, this, [this](bool bOn) {
        m_pSubject->setEnabled(bOn);
        SetModified();
    });
    connect(m_pBodyBox, &QCheckBox::clicked, this, [this](bool bOn) {
        m_pBody->setEnabled(bOn);
        SetModified();
    });
    connect(m_pSubject, &QLineEdit::textEdited, this, [this] { SetModified(); });
    // Unlike textEdited, textChanged is also sent when code sets the text, which is why Load
    // blocks the body's signals.
    connect(m_pBody, &QPlainTextEdit::textChanged, this, [this] { SetModified(); });
    connect(m_pSetDefault, &QPushButton::clicked, this, [this] {
        m_pSubjectBox->setChecked(true);
        m_pBodyBox->setChecked(true);
        m_pSubject->setText(kDefaultSubject);
        m_pBody->setPlainText(QString(kDefaultBody).replace("\r\n", "\n"));
        // Setting the subject from code sends no textEdited, so the change is reported here.
        SetModified();
    });
}

void CSettingsAlertsEmail::Load(const CZandrelDoc& doc)
{
    // Without the blocker, filling the body would mark the page as modified on every load.
    const QSignalBlocker block(m_pBody);
    m_pSubjectBox->setChecked(!doc.m_strEmailSubject.empty());
    m_pSubject->setText(QString::fromStdString(doc.m_strEmailSubject));
    m_pBodyBox->setChecked(!doc.m_strEmailBody.empty());
    // The field shows line feeds; the template keeps carriage return and
    // line feed, as mails need.
    m_pBody->setPlainText(QString::fromStdString(doc.m_strEmailBody).replace("\r\n", "\n"));
    m_pSubject->setEnabled(true);
    m_pBody->setEnabled(true);
}

// An unticked box stores an empty string, so its text is gone at the next Load. A ticked box over
// an empty field comes back unticked.
void CSettingsAlertsEmail::Apply(CZandrelDoc& doc)
{
    doc.m_strEmailSubject = m_pSubjectBox->isChecked() ? m_pSubject->text().toStdString() : std::string();
    // Line ends are first reduced to line feeds, then all widened: "a\r\nb\nc" becomes "a\nb\nc",
    // then "a\r\nb\r\nc". Without the first step an existing pair would end up with two carriage
    // returns.
    doc.m_strEmailBody = m_pBodyBox->isChecked()
        ? m_pBody->toPlainText().replace("\r\n", "\n").replace("\n", "\r\n").toStdString()
        : std::string();
}
