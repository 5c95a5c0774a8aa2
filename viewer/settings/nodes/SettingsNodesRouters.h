#pragma once
// The "Routers" page of "Routers Options": routers by address with their
// discovery type (seed root or stand-alone). An address is listed once,
// whatever its type (20027).
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

class CIpAddressEdit;
class CLinkLabel;

class CSettingsNodesRouters : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsNodesRouters(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Routers"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    bool Add();
    void Remove();

    CIpAddressEdit* m_pAddress; // 1059
    QComboBox* m_pType;         // 1058
    QPushButton* m_btnAdd;      // 1040
    QTreeWidget* m_pList;       // 1039
    CLinkLabel* m_pRemove;      // 1042

private:
    const SettingsContext& m_context;
};
