#pragma once
// The "Communities" page of "SNMP Communities": further SNMPv1/2
// communities with their rights, each optionally limited to address
// ranges. Communities are shown only in this page's own list.
#include "viewer/settings/kit/FiltersDlg.h"
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

class CLinkLabel;

class CSettingsSnmpCommunities : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsSnmpCommunities(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Communities"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    QLineEdit* m_pCommunity;    // 1035
    QComboBox* m_pRights;       // 1058
    QPushButton* m_pAdd;        // 1040
    QTreeWidget* m_pList;       // 1039
    CLinkLabel* m_pRemove;      // 1042
    QPushButton* m_pSetFilters; // 1094

    DestinationMap m_mapFilters; // community ";" rights -> filter text

private:
    static std::string KeyOf(const QTreeWidgetItem& item);
    QTreeWidgetItem* SelectedRow() const;
    void ShowFilters(QTreeWidgetItem& item);
    void OnAdd();
    void OnSetFilters();

    const SettingsContext& m_context;
};
