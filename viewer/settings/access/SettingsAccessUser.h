#pragma once
// The "General" page of "Add User": the user's name ("Everyone" to start
// with, or any user), at most one scope (a domain, or a computer by name,
// IP address or MAC address; typed, there is no network browser here) and
// a description. Leaving the page checks the input; OK appends the user
// with every permission to the Access area's working copy of the users
// list (once per sheet), which the Permissions page may then narrow.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>
#include <vector>

class CSettingsAccessUser : public CSettingsPage {
    Q_OBJECT
public:
    CSettingsAccessUser(const SettingsContext& context, std::vector<std::string>& arrUsers, QWidget* pParent = nullptr);

    QString Caption() const override { return "General"; }
    bool CanLeave() override;
    bool ApplyOwn() override;

    // The key the page's contents give now.
    std::string Key() const;

    QLineEdit* m_pUserName;         // 1035
    QPushButton* m_pEveryone;       // 1040
    QCheckBox* m_pUseDomain;        // 1001
    QLineEdit* m_pDomain;           // 1036
    QCheckBox* m_pUseComputer;      // 1002
    QLineEdit* m_pComputer;         // 1037
    QCheckBox* m_pUseIp;            // 1004
    QLineEdit* m_pIp;               // 1059
    QCheckBox* m_pUseMac;           // 1014
    QLineEdit* m_pMac;              // 1038
    QPlainTextEdit* m_pDescription; // 1039

private:
    // The text of the scope option in force; empty when none.
    std::string Scope() const;
    void SetOption(QCheckBox* pBox, bool bTicked);

    const SettingsContext& m_context;
    std::vector<std::string>& m_arrUsers;
    bool m_bAdded = false;
};
