#pragma once
// A page that sets the account a scanner logs on with: the local system
// account (the three fields empty) or a named account whose user, domain
// and password must all be given (20040 otherwise, and the page stays).
// The password is a password field and is never shown or logged. The
// members are rows of the table in SettingsListMembers.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <string>

struct AccountSpec {
    const char* pszCaption;
    const char* pszDescription;
    std::array<const char*, 3> arrLines; // a line above each edit; nulls: none
    std::string CZandrelDoc::*pUser;
    std::string CZandrelDoc::*pDomain;
    std::string CZandrelDoc::*pPassword;
};

class CSettingsAccountPage : public CSettingsPage {
    Q_OBJECT
public:
    CSettingsAccountPage(const SettingsContext& context, const AccountSpec& spec, QWidget* pParent = nullptr);

    QString Caption() const override { return m_spec.pszCaption; }
    void Load(const CZandrelDoc& doc) override;
    bool CanLeave() override;
    void Apply(CZandrelDoc& doc) override;

    QRadioButton* m_pLocal;    // 1023
    QRadioButton* m_pSpecific; // 1024
    QLineEdit* m_pUser;        // 1035
    QLineEdit* m_pDomain;      // 1036
    QLineEdit* m_pPassword;    // 1037

private:
    void EnableEdits(bool bEnable);

    const SettingsContext& m_context;
    const AccountSpec& m_spec;
};
