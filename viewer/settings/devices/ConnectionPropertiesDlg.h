#pragma once
// The "Connection Properties" dialog: one device's permanent connection,
// either a root or a child whose uplink port hangs on a port of a downlink
// device. OK replaces the device's entry in the caller's list (or appends
// one); an incomplete choice, or a device linked to itself, is refused
// with 20034 and the dialog stays. The combos carry each device's key and
// each port's ifIndex, so devices that share a text and ports that share a
// description stay apart.
#include "viewer/settings/devices/DeviceDisplayList.h"
#include "viewer/settings/kit/SettingsContext.h"

#include <QComboBox>
#include <QDialog>
#include <QRadioButton>

#include <string>
#include <vector>

class CConnectionPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    // strDevice: the key of the device whose entry is edited (its device
    // then fixed); empty to add.
    CConnectionPropertiesDlg(const SettingsContext& context, std::vector<std::string>& arrConnections,
                             DeviceDisplay mode, const std::vector<std::string>& arrPreferred,
                             const std::string& strDevice, QWidget* pParent = nullptr);

    // OK: true when the list was changed (the dialog then closes).
    bool Commit();
    void accept() override;

    // Fill the uplink and downlink port combos for the chosen devices.
    void OnSelectDevice();
    void OnSelectDownlinkDevice();
    // Selects the row of a combo whose data is strData; false when none.
    static bool SelectData(QComboBox& combo, const QString& strData);

    QComboBox* m_pDevice;       // 1058
    QRadioButton* m_pRoot;      // 1023
    QRadioButton* m_pChild;     // 1024
    QComboBox* m_pUplinkPort;   // 1059
    QComboBox* m_pDownlink;     // 1060
    QComboBox* m_pDownlinkPort; // 1063

private:
    void OnRoot();
    void OnChild();
    void FillPorts(QComboBox& combo, const QString& strDevice);
    void Preselect(const std::string& strDevice);

    const SettingsContext& m_context;
    std::vector<std::string>& m_arrConnections;
};
