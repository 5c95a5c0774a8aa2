/*
 * Collects a name, an optional scope and a description for a new user and appends them as one
 * entry to the caller's list. SetOption is the single place that switches the scope boxes, and it
 * keeps at most one ticked, which Scope relies on. CanLeave checks the input and trims the name in
 * the box, so it has to run before ApplyOwn reads that box. Once ApplyOwn has added the entry,
 * m_bAdded turns both into steps that simply succeed.
 */
#include "viewer/settings/access/SettingsAccessUser.h"

#include "common/settings/SettingsEntries.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/access/AccessUsers.h"
#include "viewer/settings/kit/SettingsListKit.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace settings_kit;

CSettingsAccessUser::CSettingsAccessUser(const SettingsContext& context, std::vector<std::string>& arrUsers,
                                         QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context),
      m_arrUsers(arrUsers)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text("Set the preferred properties of the user that will be used to access the selected "
                            "Zandrel server.",
                            this));
    auto* pUser = new QGroupBox("User", this);
    auto* pGrid = new QGridLayout(pUser);
    auto Edit = [pUser](const char* pszName) {
        auto* pEdit = new QLineEdit(pUser);
        pEdit->setAccessibleName(pszName);
        return pEdit;
    };
    pGrid->addWidget(Text("User name:", pUser), 0, 0);
    m_pUserName = Edit("User name");
    m_pUserName->setText(QString::fromStdString(LoadString(IDS_EVERYONE)));
    pGrid->addWidget(m_pUserName, 0, 1);
    m_pEveryone = new QPushButton(QString::fromStdString(LoadString(IDS_EVERYONE)), pUser);
    pGrid->addWidget(m_pEveryone, 0, 2);
    m_pUseDomain = Check("Use domain:", pUser);
    m_pDomain = Edit("Domain");
    pGrid->addWidget(m_pUseDomain, 1, 0);
    pGrid->addWidget(m_pDomain, 1, 1, 1, 2);
    m_pUseComputer = Check("Use computer:", pUser);
    m_pComputer = Edit("Computer");
    pGrid->addWidget(m_pUseComputer, 2, 0);
    pGrid->addWidget(m_pComputer, 2, 1, 1, 2);
    m_pUseIp = Check("Use Ip:", pUser);
    m_pIp = Edit("Ip address");
    m_pIp->setMaxLength(15);
    pGrid->addWidget(m_pUseIp, 3, 0, Qt::AlignRight);
    pGrid->addWidget(m_pIp, 3, 1, 1, 2);
    m_pUseMac = Check("Use Mac:", pUser);
    m_pMac = Edit("Mac address");
    m_pMac->setMaxLength(12);
    pGrid->addWidget(m_pUseMac, 4, 0, Qt::AlignRight);
    pGrid->addWidget(m_pMac, 4, 1, 1, 2);
    pLayout->addWidget(pUser);
    auto* pDescriptionGroup = new QGroupBox("Description", this);
    m_pDescription = new QPlainTextEdit(pDescriptionGroup);
    m_pDescription->setAccessibleName("Description");
    (new QVBoxLayout(pDescriptionGroup))->addWidget(m_pDescription);
    pLayout->addWidget(pDescriptionGroup);

    // Matches the unticked boxes: no scope text can be typed yet, and the IP and MAC boxes wait
    // until "Use computer" is ticked.
    for (QWidget* pWidget :
         {static_cast<QWidget*>(m_pDomain), static_cast<QWidget*>(m_pComputer), static_cast<QWidget*>(m_pUseIp),
          static_cast<QWidget*>(m_pIp), static_cast<QWidget*>(m_pUseMac), static_cast<QWidget*>(m_pMac)})
        pWidget->setEnabled(false);

    connect(m_pEveryone, &QPushButton::clicked, this, [this] {
        m_pUserName->setText(QString::fromStdString(LoadString(IDS_EVERYONE)));
        SetModified();
    });
    // textEdited fires for typing but not for setText, so the trimming in CanLeave does not mark
    // the page modified. The "Everyone" button has to call SetModified itself for the same reason.
    connect(m_pUserName, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_pDescription, &QPlainTextEdit::textChanged, this, [this] { SetModified(); });
    // clicked, unlike toggled, is not raised by setChecked, so the boxes SetOption changes do not
    // come back through this handler.
    for (QCheckBox* pBox : {m_pUseDomain, m_pUseComputer, m_pUseIp, m_pUseMac})
        connect(pBox, &QCheckBox::clicked, this, [this, pBox](bool bTicked) {
            SetOption(pBox, bTicked);
            SetModified();
        });
}

// Applies one box's new state and whatever follows from it for the others. It calls itself just to
// switch boxes off, and switching off never ticks another box, so the recursion ends. Clearing a
// text along with its box keeps old input from showing up again later.
void CSettingsAccessUser::SetOption(QCheckBox* pBox, bool bTicked)
{
    auto Clear = [](QLineEdit* pEdit) {
        pEdit->clear();
        pEdit->setEnabled(false);
    };
    pBox->setChecked(bTicked);
    if (pBox == m_pUseDomain) {
        if (bTicked) {
            m_pDomain->setEnabled(true);
            // Also unticks and disables the IP and MAC boxes, since they hang on the computer
            // option. The focus is set last, because disabling the field that has it would move it
            // elsewhere.
            SetOption(m_pUseComputer, false);
            m_pDomain->setFocus();
        } else {
            Clear(m_pDomain);
        }
    } else if (pBox == m_pUseComputer) {
        if (bTicked) {
            m_pComputer->setEnabled(true);
            SetOption(m_pUseDomain, false);
            m_pComputer->setFocus();
        } else {
            Clear(m_pComputer);
        }
        // Runs for both states of the computer box. Ticking it opens the IP and MAC choices but
        // starts them unticked, so the computer name is the scope until one of them is picked.
        m_pUseIp->setEnabled(bTicked);
        m_pUseMac->setEnabled(bTicked);
        SetOption(m_pUseIp, false);
        SetOption(m_pUseMac, false);
    } else if (pBox == m_pUseIp || pBox == m_pUseMac) {
        QLineEdit* pOwn = pBox == m_pUseIp ? m_pIp : m_pMac;
        if (bTicked) {
            // IP and MAC replace the computer name as scope. The computer box is unticked
            // directly, as SetOption(m_pUseComputer, false) would disable and untick the very box
            // just ticked. Example: with Computer on, ticking IP clears the name, unticks
            // Computer, clears the MAC text and opens the IP field, while both small boxes stay
            // available.
            Clear(m_pComputer);
            m_pUseComputer->setChecked(false);
            QCheckBox* pOther = pBox == m_pUseIp ? m_pUseMac : m_pUseIp;
            pOther->setChecked(false);
            Clear(pBox == m_pUseIp ? m_pMac : m_pIp);
            pOwn->setEnabled(true);
            pOwn->setFocus();
        } else {
            Clear(pOwn);
        }
    }
}

std::string CSettingsAccessUser::Scope() const
{
    // The order of the pairs does not matter as long as SetOption leaves no more than one box
    // ticked.
    for (auto [pBox, pEdit] : {std::pair {m_pUseDomain, m_pDomain}, std::pair {m_pUseComputer, m_pComputer},
                               std::pair {m_pUseIp, m_pIp}, std::pair {m_pUseMac, m_pMac}}) {
        if (pBox->isChecked())
            return pEdit->text().toStdString();
    }
    return {};
}

std::string CSettingsAccessUser::Key() const
{
    return access_users::NewUserKey(m_pUserName->text().toStdString(), Scope());
}

bool CSettingsAccessUser::CanLeave()
{
    // After the entry is added, the duplicate check below would find this same user and hold the
    // page back.
    if (m_bAdded)
        return true;
    // The blanks around a name are dropped; its separators are refused with
    // the other characters a user name cannot hold, its line breaks and
    // length by the list kit.
    m_pUserName->setText(m_pUserName->text().trimmed());
    const std::string strName = m_pUserName->text().toStdString();
    // The first failed check decides the message. The list kit's check returns false directly,
    // because nRefusal is still 0 at that point and 0 would let the page be left. The duplicate
    // check comes last, so the key is built from input that has passed the others.
    unsigned nRefusal = 0;
    if (strName.empty())
        nRefusal = IDS_USER_EMPTY;
    else if (!access_users::IsValidUserName(strName))
        nRefusal = IDS_USER_INVALID;
    else if (!settings_list::AcceptedEntryText(m_context, m_pUserName->text(), ""))
        return false;
    else if (m_pUseIp->isChecked() && !access_users::IsValidIp(m_pIp->text().trimmed().toStdString()))
        nRefusal = IDS_COMPUTER_INVALID;
    else if (m_pUseMac->isChecked() && !access_users::IsValidMac(m_pMac->text().toStdString()))
        nRefusal = IDS_COMPUTER_INVALID;
    else if (access_users::FindUser(m_arrUsers, Key()) >= 0)
        nRefusal = IDS_USER_EXISTS;
    if (nRefusal == 0)
        return true;
    m_context.fnMessage(QMessageBox::Information, nRefusal);
    return false;
}

bool CSettingsAccessUser::ApplyOwn()
{
    // Applying a second time must not append the user again.
    if (m_bAdded)
        return true;
    const std::optional<std::string> strEntry =
        FormatUserAccessEntry(m_pUserName->text().toStdString(), Scope(), m_pDescription->toPlainText().toStdString(),
                              access_users::AllTokens());
    // If the entry cannot be formatted, the list stays unchanged and m_bAdded stays off, so
    // another attempt is possible after the input is corrected.
    if (!strEntry)
        return false;
    m_arrUsers.push_back(*strEntry);
    m_bAdded = true;
    return true;
}
