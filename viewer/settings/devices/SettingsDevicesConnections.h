#pragma once
// The "Connections" page of "Connection Options": the permanent
// connections, one row per device that still exists, shown by name,
// address or key and sorted so; "Add..." and "Modify..." open the
// connection editor on the page's working list, "Remove connection" takes
// the selected device's entry out. Entries of devices that no longer exist
// are kept and saved. Rows carry their device's key.
#include "viewer/settings/devices/DeviceDisplayList.h"
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

class CConnectionPropertiesDlg;
class CLinkLabel;

class CSettingsDevicesConnections : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsDevicesConnections(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Connections"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    void RefreshList();
    DeviceDisplay Mode() const;
    void OnAdd();
    void OnModify();
    void OnRemove();
    QStringList Rows() const;

    std::vector<std::string> m_arrConnections; // the working list
    QRadioButton* m_pByName;                   // 1023
    QRadioButton* m_pByAddress;                // 1024
    QRadioButton* m_pByKey;                    // 1025
    QTreeWidget* m_pList;                      // 1039
    QPushButton* m_btnAdd;                     // 1040
    QPushButton* m_btnModify;                  // 1094
    CLinkLabel* m_pRemove;                     // 1042
    // Runs the editor modally; tests replace it.
    std::function<int(CConnectionPropertiesDlg& dlg)> m_fnRunEditor;

private:
    void OpenEditor(const std::string& strDevice);

    const SettingsContext& m_context;
    std::vector<std::string> m_arrPreferred; // the devices' preferred addresses
};
