#pragma once
// "Command Properties": the program, its parameters and the optional
// account of one command of the Commands page. OK needs a program and
// writes the five fields, each followed by ";", into the page's commands
// map under the command's name. A field holding ";" or "|" is refused: it
// would split the stored entry. The password stays in a password field.
#include "viewer/settings/alerts/AlertFiltersDlg.h"
#include "viewer/settings/kit/SettingsContext.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <string>

class CCommandPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    CCommandPropertiesDlg(std::string strName, DestinationMap& mapCommands, const SettingsContext& context,
                          QWidget* pParent = nullptr);

    void accept() override;

    QLineEdit* m_pCommand;    // 1035
    QPushButton* m_pBrowse;   // 1040
    QLineEdit* m_pParameters; // 1036
    QLineEdit* m_pUser;       // 1037
    QLineEdit* m_pDomain;     // 1038
    QLineEdit* m_pPassword;   // 1039

private:
    std::string m_strName;
    DestinationMap* m_pmapCommands;
    const SettingsContext& m_context;
};
