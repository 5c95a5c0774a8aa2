#pragma once
// The "Addon Commands" page of "View Options": the commands the right-click
// menus of devices and of nodes offer, each a name and a command line, in
// two lists kept in name order. A new name that another command of the
// list already has, in any letter case, is refused (20027). OK stores the
// viewer's options.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QPushButton>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CViewerSettings;

class CSettingsLocalCommands : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsLocalCommands(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Addon Commands"; }
    void Load(const CZandrelDoc& doc) override;
    bool ApplyOwn() override;

    // Runs the command editor on a name and a command line (an empty name:
    // a new command); the name and command line on OK. Tests replace it.
    std::function<std::optional<std::pair<QString, QString>>(const QString& strName, const QString& strCommand)>
        m_fnEditCommand;

    // The device commands (list 1039, Add 1040, Edit 1094, Remove 1133),
    // then the node commands (1178, 1134, 1135, 1041).
    struct CommandList {
        QTreeWidget* pList;
        QPushButton* pAdd;
        QPushButton* pEdit;
        QPushButton* pRemove;
        std::vector<std::string> CViewerSettings::*pField;
    };
    std::array<CommandList, 2> m_arrLists {};

    void OnAdd(CommandList& list);
    void OnEdit(CommandList& list);
    void OnRemove(CommandList& list);

private:
    void InsertSorted(QTreeWidget& list, const QString& strName, const QString& strCommand);

    const SettingsContext& m_context;
};
