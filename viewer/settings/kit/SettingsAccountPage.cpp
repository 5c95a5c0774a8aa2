/*
 * Lets the user choose between the local system account and a named one, for whichever document
 * fields the AccountSpec points at. The radio buttons decide everything: they enable the edits,
 * tell CanLeave whether to check them, and tell Apply whether to store their text or three empty
 * strings. CanLeave must have accepted the page before Apply, which checks nothing itself.
 */
#include "viewer/settings/kit/SettingsAccountPage.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsListKit.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace settings_kit;

// Both the context and the spec are kept by reference, so they must outlive the page.
CSettingsAccountPage::CSettingsAccountPage(const SettingsContext& context, const AccountSpec& spec, QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context),
      m_spec(spec)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text(spec.pszDescription, this));
    m_pLocal = new QRadioButton("Use local system account", this);
    m_pSpecific = new QRadioButton("Use specific administration account", this);
    pLayout->addWidget(m_pLocal);
    pLayout->addWidget(m_pSpecific);
    auto* pGroup = new QGroupBox(this);
    auto* pGrid = new QGridLayout(pGroup);
    const std::array<const char*, 3> kLabels = {"Username:", "Domain:", "Password:"};
    // The addresses of the members let the loop create each edit and store it in its own field.
    const std::array<QLineEdit**, 3> arrEdits = {&m_pUser, &m_pDomain, &m_pPassword};
    int nRow = 0;
    for (size_t i = 0; i < 3; ++i) {
        // An optional line takes a grid row of its own: with one, the first edit lands in row 1,
        // without it in row 0.
        if (spec.arrLines[i])
            pGrid->addWidget(Text(spec.arrLines[i], pGroup), nRow++, 0, 1, 2);
        QLineEdit* pEdit = new QLineEdit(pGroup);
        pEdit->setAccessibleName(kLabels[i]);
        *arrEdits[i] = pEdit;
        pGrid->addWidget(Text(kLabels[i], pGroup), nRow, 0);
        pGrid->addWidget(pEdit, nRow++, 1);
        // textEdited reports only the user's typing, so the setText calls in Load and CanLeave do
        // not mark the page as modified.
        connect(pEdit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    }
    m_pPassword->setEchoMode(QLineEdit::Password);
    pLayout->addWidget(pGroup);
    pLayout->addStretch();
    m_pLocal->setChecked(true);
    // setChecked does not emit clicked, so the edits have to be switched off by hand here.
    EnableEdits(false);
    connect(m_pLocal, &QRadioButton::clicked, this, [this] {
        EnableEdits(false);
        SetModified();
    });
    connect(m_pSpecific, &QRadioButton::clicked, this, [this] {
        EnableEdits(true);
        SetModified();
    });
}

// Disabled edits keep their text, so switching to the local account and back loses nothing already
// typed.
void CSettingsAccountPage::EnableEdits(bool bEnable)
{
    m_pUser->setEnabled(bEnable);
    m_pDomain->setEnabled(bEnable);
    m_pPassword->setEnabled(bEnable);
}

void CSettingsAccountPage::Load(const CZandrelDoc& doc)
{
    const std::string& strUser = doc.*m_spec.pUser;
    const std::string& strDomain = doc.*m_spec.pDomain;
    const std::string& strPassword = doc.*m_spec.pPassword;
    // The named account counts only when complete: a stored user and password without a domain
    // load as the local account with empty edits.
    const bool bSpecific = !strUser.empty() && !strDomain.empty() && !strPassword.empty();
    (bSpecific ? m_pSpecific : m_pLocal)->setChecked(true);
    m_pUser->setText(bSpecific ? QString::fromStdString(strUser) : QString());
    m_pDomain->setText(bSpecific ? QString::fromStdString(strDomain) : QString());
    m_pPassword->setText(bSpecific ? QString::fromStdString(strPassword) : QString());
    EnableEdits(bSpecific);
}

bool CSettingsAccountPage::CanLeave()
{
    // With the local account the edits are not checked, whatever they still hold.
    if (!m_pSpecific->isChecked())
        return true;
    // The account reaches the service's helpers one field a line: line
    // breaks are refused; the blanks around the names are dropped, the
    // password is kept as typed.
    for (QLineEdit* pEdit : {m_pUser, m_pDomain})
        pEdit->setText(pEdit->text().trimmed());
    for (const QLineEdit* pEdit : {m_pUser, m_pDomain, m_pPassword}) {
        if (!settings_list::AcceptedEntryText(m_context, pEdit->text(), ""))
            return false;
    }
    // This runs after the trimming, so a domain of blanks only is refused as empty, while a
    // password of blanks passes this test.
    if (m_pSpecific->isChecked()
        && (m_pUser->text().isEmpty() || m_pDomain->text().isEmpty() || m_pPassword->text().isEmpty())) {
        m_context.fnMessage(QMessageBox::Information, IDS_ACCOUNT_INVALID);
        return false;
    }
    return true;
}

void CSettingsAccountPage::Apply(CZandrelDoc& doc)
{
    // Choosing the local account clears all three fields, so no old password stays in the
    // document.
    const bool bSpecific = m_pSpecific->isChecked();
    doc.*m_spec.pUser = bSpecific ? m_pUser->text().toStdString() : std::string();
    doc.*m_spec.pDomain = bSpecific ? m_pDomain->text().toStdString() : std::string();
    doc.*m_spec.pPassword = bSpecific ? m_pPassword->text().toStdString() : std::string();
}
