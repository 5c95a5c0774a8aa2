#pragma once
// The performance view's "View Options" panel in the page's left frame:
// "Set device" and "Top 10" over the device combo (the app's find list of
// devices), and below the caption row the titles (names or addresses), the
// trunking and port-kind filters and "Save selected options". Every change
// rebuilds the charts; options are written only while "Save selected
// options" is checked. "Set device" stays the selected tab, so Enter and a
// picked entry set the device. Its tabs are 70 pixels wide, wider than
// the base's (the labels "Set device" and "Top 10" are 67 pixels wide).
#include "viewer/views/ViewOptionsPanelBase.h"

#include <QCheckBox>
#include <QRadioButton>

#include <string>
#include <string_view>
#include <vector>

class CPerformanceViewWnd;
struct HubDevices;

class CPerformanceOptionsPanel : public CViewOptionsPanelBase {
    Q_OBJECT
public:
    static constexpr int kSetDeviceTab = 101;
    static constexpr int kTop10Tab = 102;

    explicit CPerformanceOptionsPanel(CPerformanceViewWnd& page);
    ~CPerformanceOptionsPanel() override;

    // The app's device find list into the combo.
    void RefreshDevices(CFindComboFeed::Texts pTexts);
    // The MAC of the first device, in the snapshot's order, that the text
    // names (FindTextMatch); empty when none does.
    static std::string MatchDevice(const HubDevices& devices, std::string_view strText);

    // The combo's text selects a device (20025 when none matches; an empty
    // text changes nothing).
    void OnSetDevice();
    // Back to all devices.
    void OnTop10();
    QCheckBox m_chkUntrunking;   // 1002
    QCheckBox m_chkTrunking;     // 1001
    QCheckBox m_chkSaveOptions;  // 1182
    QCheckBox m_chkUnknown;      // 1143
    QCheckBox m_chkVirtual;      // 1144
    QCheckBox m_chkWireless;     // 1014
    QCheckBox m_chkStandard;     // 1004
    QRadioButton m_radNames;     // 1023
    QRadioButton m_radAddresses; // 1024

private:
    CPerformanceViewWnd& m_page;
};
