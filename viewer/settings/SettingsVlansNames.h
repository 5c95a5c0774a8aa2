#pragma once
// The "Names" page of "Vlans Options": VLANs shown by their ids, or by the
// names listed here (typed, or imported from a text file of one id and
// name a line).
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>

class CLinkLabel;

class CSettingsVlansNames : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsVlansNames(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Names"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    bool Add();
    void Remove();
    // "Import List...": asks for a file and imports it.
    void ImportList();
    // Appends a row for every line of the file whose id is not listed yet;
    // false (and the user told) when the file cannot be read.
    bool ImportFile(const QString& strPath);

    QRadioButton* m_pUseIds;   // 1023
    QRadioButton* m_pUseNames; // 1024
    QLineEdit* m_pId;          // 1035
    QLineEdit* m_pName;        // 1036
    QPushButton* m_btnAdd;     // 1040
    QTreeWidget* m_pList;      // 1039
    CLinkLabel* m_pRemove;     // 1042
    QPushButton* m_btnImport;  // 1094
    // Asks for the file to import; empty when none was chosen. Tests
    // replace it.
    std::function<QString()> m_fnChooseFile;

private:
    void EnableInputs(bool bEnable);

    const SettingsContext& m_context;
};
