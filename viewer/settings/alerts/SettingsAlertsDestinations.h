#pragma once
// The four alert destination pages (Recipients, Managers, Listeners,
// Commands): one page driven by its row of a table. Each lists the
// channel's destinations in their stored order with whether they are
// filtered, adds (no two equal in any letter case), removes, sets a
// destination's filters, and asks the running service for a test alert
// through the channel. The Commands page keeps each command's properties
// under its name.
#include "viewer/settings/alerts/AlertFiltersDlg.h"
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CIpAddressEdit;
class CLinkLabel;
class CZandrelDoc;

struct DestinationPageSpec {
    enum class Kind {
        Recipients, // e-mail addresses
        Managers,   // IPv4 addresses
        Listeners,  // IPv4 addresses
        Commands,   // command names with their properties
    };
    Kind kind;
    const char* pszCaption;
    std::vector<std::string> CZandrelDoc::*pList;
    const char* pszIntro;
    const char* pszInputGroup;
    const char* pszInputLabel;
    const char* pszAdd;
    const char* pszListGroup;
    unsigned nColumn;
    unsigned nFiltersColumn;
    const char* pszRemove;
    const char* pszTest;
    uint32_t nTestCode;
    unsigned nEmptyList; // message when the list is empty
};

class CSettingsAlertsDestinations : public CSettingsPage {
    Q_OBJECT
public:
    CSettingsAlertsDestinations(const DestinationPageSpec& spec, const SettingsContext& context,
                                QWidget* pParent = nullptr);

    QString Caption() const override { return m_spec.pszCaption; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    // The input: a text field (Recipients, Commands) or an address input
    // (Managers, Listeners); the other is null.
    QLineEdit* m_pEdit = nullptr;
    CIpAddressEdit* m_pAddress = nullptr;
    QPushButton* m_pAdd;        // 1040
    QTreeWidget* m_pList;       // 1039
    QPushButton* m_pSetFilters; // 1094
    CLinkLabel* m_pRemove;      // 1042
    CLinkLabel* m_pTest;        // 1304

    DestinationMap m_mapFilters;  // destination -> filter text
    DestinationMap m_mapCommands; // Commands: name -> what follows the name's ";"

private:
    QString InputText() const;
    void ClearInput();
    void UpdateAdd();
    void OnAdd();
    void OnRemove();
    void OnSetFilters();
    void OnDoubleClick(QTreeWidgetItem* pItem);
    void OnTest();
    QTreeWidgetItem* AppendRow(const std::string& strDestination);
    void ShowFilters(QTreeWidgetItem& item);
    QTreeWidgetItem* SelectedRow() const;

    const DestinationPageSpec& m_spec;
    const SettingsContext& m_context;
};

// The four pages, as the page table makes them.
std::unique_ptr<CSettingsPage> MakeRecipientsPage(const SettingsContext& context);
std::unique_ptr<CSettingsPage> MakeManagersPage(const SettingsContext& context);
std::unique_ptr<CSettingsPage> MakeListenersPage(const SettingsContext& context);
std::unique_ptr<CSettingsPage> MakeCommandsPage(const SettingsContext& context);
