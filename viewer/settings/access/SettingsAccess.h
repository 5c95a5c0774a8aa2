#pragma once
// The Access area: the switches of the two scheduled exports (HTML pages,
// database tables), each with a link to its options, and the users list.
// Ticking an export writes its defaults (names and full column lists) at
// once when some are missing; the switch itself is stored by Save. The
// users list is a working copy (the guest when the server has none) that
// Add User, User Permissions and Delete User change and Save stores. The
// list is a courtesy to the viewers: the service's own checks enforce.
#include "viewer/settings/kit/SettingsAreaPanel.h"

#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

class CSettingsSheet;

class CSettingsAccess : public CSettingsAreaPanel {
    Q_OBJECT
public:
    explicit CSettingsAccess(const SettingsContext& context, QWidget* pParent = nullptr);

    void WriteSaveRows(CZandrelDoc& doc) const override;

    void AddUser();
    void UserPermissions();
    void DeleteUser();
    const std::vector<std::string>& Users() const { return m_arrUsers; }

    QTreeWidget* m_pUsers;             // 1039
    QPushButton* m_btnAddUser;         // 1040
    QPushButton* m_btnDeleteUser;      // 1094
    QPushButton* m_btnUserPermissions; // 1133
    // Runs a user sheet modally; true after OK. Tests replace it.
    std::function<bool(CSettingsSheet& sheet)> m_fnRunSheet;

protected:
    void Fill(const CZandrelDoc& doc) override;

private:
    void FillUsersList();
    void UpdateUserButtons();
    QString SelectedName() const;

    std::vector<std::string> m_arrUsers; // the working copy
};
