#pragma once
// A page that edits a list of texts: an input, "Add", the list and a
// remove link. A text already listed (case ignored) is refused with 20027;
// OK writes the rows top to bottom. The blanks around a typed text are
// dropped; line breaks and texts longer than the list's maximum are refused
// (AcceptedEntryText). The plain members have one line edit
// (the table in SettingsListMembers); MAC pattern members take exactly 12
// hexadecimal digits or "*" and store them upper-case, as the service
// compares them with node MACs. Members with other inputs derive from the
// page and build their input into m_pInputLayout.
#include "common/settings/SettingsEntries.h"
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

class CLinkLabel;

struct TextListSpec {
    const char* pszCaption;
    const char* pszDescription;
    const char* pszInputGroup; // "Username properties"
    const char* pszInputLine;  // the plain edit's label; null: the member builds its input
    const char* pszListGroup;  // "Excluded usernames"
    const char* pszRemove;     // "Remove username"
    std::vector<std::string> CZandrelDoc::*pField;
    bool bMacPattern = false;
    bool bFullRow = true;
    const char* pszHint = nullptr;     // a line under the input
    size_t nMaxLength = kMaxEntryName; // longer texts are refused
};

class CSettingsTextListPage : public CSettingsPage {
    Q_OBJECT
public:
    CSettingsTextListPage(const SettingsContext& context, const TextListSpec& spec, QWidget* pParent = nullptr);

    QString Caption() const override { return m_spec.pszCaption; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    // "Add": true when the input's text was appended.
    bool Add();
    void Remove();
    QStringList Rows() const;

    QLineEdit* m_pEdit = nullptr; // 1035 of the plain members
    QPushButton* m_btnAdd;        // 1040
    QTreeWidget* m_pList;         // 1039
    CLinkLabel* m_pRemove;        // 1042

protected:
    // The text "Add" would append.
    virtual QString InputText() const;
    // Whether the input holds a text to add.
    virtual bool InputReady() const;
    virtual void ClearInput();
    // Enables "Add" by InputReady; members call it when their input changes.
    void UpdateAdd();

    QVBoxLayout* m_pInputLayout; // inside the input group, above "Add"
    const SettingsContext& m_context;

private:
    const TextListSpec& m_spec;
};
