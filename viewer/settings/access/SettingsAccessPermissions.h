#pragma once
// The "Permissions" page of a user: a tree of the six permission groups
// with their tokens, each with a check box; a group's box sets all its
// tokens. It works on the Access area's working copy of the users list:
// the user's first entry gets the ticked tokens on OK. It may not be left
// with "Access Settings" clear when no other user holds that token.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

class CLinkLabel;

class CSettingsAccessPermissions : public CSettingsPage {
    Q_OBJECT
public:
    // strUser: the user's key; empty on "Add User", where fnNewKey gives it
    // when the page is first shown.
    CSettingsAccessPermissions(const SettingsContext& context, std::vector<std::string>& arrUsers, std::string strUser,
                               std::function<std::string()> fnNewKey = {}, QWidget* pParent = nullptr);

    QString Caption() const override { return "Permissions"; }
    void Load(const CZandrelDoc& doc) override;
    bool CanLeave() override;
    bool ApplyOwn() override;

    void CheckAll(bool bTicked);
    // The token item of a text; null when none.
    QTreeWidgetItem* Token(const std::string& strToken) const;
    const std::string& User() const { return m_strUser; }

    QTreeWidget* m_pTree;      // 1208
    CLinkLabel* m_pCheckAll;   // 1056
    CLinkLabel* m_pUncheckAll; // 1057
    QTreeWidgetItem* m_pSettingsGroup = nullptr;

private:
    void OnItemChanged(QTreeWidgetItem* pItem);
    void ShowGroup(QTreeWidgetItem* pGroup, bool bTicked);

    const SettingsContext& m_context;
    std::vector<std::string>& m_arrUsers;
    std::string m_strUser;
    std::function<std::string()> m_fnNewKey;
    bool m_bSetting = false;
};
