#pragma once
// "Command Properties": the name and the command line of an add-on command.
// A new command (empty name) takes both; an existing one keeps its name.
// The command line may name the item's address and name as "$ip" and
// "$name"; it is stored as typed and run later as arguments, never through
// a shell. A name that is empty or holds ";" would not survive the stored
// "name;command line" form, nor would one with a line break be readable in
// the menus: OK refuses those and too long names (CheckEntryText) and says
// why; the blanks around a name are dropped.
#include <QDialog>
#include <QLineEdit>
#include <QString>

#include <functional>

class CAddonCommandDlg : public QDialog {
    Q_OBJECT
public:
    CAddonCommandDlg(const QString& strName, const QString& strCommand, QWidget* pParent = nullptr);

    // Why a name cannot be stored; empty when it can.
    static QString NameProblem(const QString& strName);

    void accept() override;

    QString m_strName;
    QString m_strCommand;
    QLineEdit* m_editName;    // 1035
    QLineEdit* m_editCommand; // 1036
    // Tells the user why OK was refused; tests replace it.
    std::function<void(const QString& strText)> m_fnRefuse;
};
