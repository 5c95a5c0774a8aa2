#pragma once
// The ports that port-state alerts are raised for: all ports (an empty
// list), or chosen ports of one device after another. A device is picked by
// name (or sysName), by its preferred address or by MAC from the held
// devices; its ports are listed by description with a check box each, and
// every check change (mouse or keyboard) adds or takes out its key (device
// MAC, "/", ifIndex) in the working list, which may span devices and keeps
// keys of devices no longer held. OK hands the working list back.
// Device names and port descriptions are shown as plain text.
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CDataHub;
class QVBoxLayout;
struct HubPorts;

class CPortsPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    // arrPorts is replaced by the working list on OK.
    CPortsPropertiesDlg(const CDataHub& hub, std::vector<std::string>& arrPorts, QWidget* pParent = nullptr);
    ~CPortsPropertiesDlg() override;

    void accept() override;

    QRadioButton* m_pAllPorts;                 // 1023
    QRadioButton* m_pSpecificPorts;            // 1024
    std::array<QRadioButton*, 3> m_arrBy {};   // 1025 name, 1102 IP, 1301 MAC
    std::array<QComboBox*, 3> m_arrDevices {}; // 1058, 1059, 1060: item data = index into m_arrDeviceKeys
    QLabel* m_pSelectedLabel;                  // 1302
    QListWidget* m_pPorts;                     // 1039: item data = ifIndex
    std::vector<std::string> m_arrPorts;       // the working list
    std::vector<std::string> m_arrDeviceKeys;  // in the order read
    std::string m_strDevice;                   // the chosen device's key

    // Chooses the device of m_arrDeviceKeys[nIndex]: its ports are listed.
    void ChooseDevice(size_t nIndex);

private:
    // The constructor's steps: the controls from the top down, the device
    // lists' entries, and the choice the working list gives.
    void AddChoiceButtons(QVBoxLayout& layout);
    void AddDeviceLists(QVBoxLayout& layout);
    void AddPortsList(QVBoxLayout& layout);
    void FillDeviceLists(const CDataHub& hub);
    void ShowChoice();
    void OnAllPorts();
    void OnSpecificPorts();
    void OnBy(int nBy);
    void OnPortChanged(QListWidgetItem* pItem);

    std::vector<std::string>& m_arrResult;
    std::shared_ptr<const HubPorts> m_pPortsSnapshot;
    bool m_bFilling = false;
};
