#pragma once
// The scan options box of the monitor summary page: a header strip that
// opens to the seven scanner switches with Enable all / Disable all, each
// change one settings change through the hub (20044 and the box put back
// when it fails), and links to the node types, VLAN and user name
// settings sheets, which the program gives it (m_fnOpenSettingsSheet). It
// is closed on every show.
#include "viewer/monitor/summary/MonitorSummaryContext.h"
#include "viewer/monitor/summary/ScanSwitches.h"
#include "viewer/widgets/summarykit/SummaryPanelLook.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class CScanOptionsPanel : public QWidget {
    Q_OBJECT
public:
    CScanOptionsPanel(const MonitorSummaryContext& context, QWidget* pParent);

    bool m_bExpanded = false;               // the box is opened; read and cleared by the page
    std::array<QPixmap, 2> m_ilExpandIcons; // 0 closed, 1 opened

    CPanelLabel m_wndExpand;                               // 1072
    QRadioButton m_wndEnableAll;                           // 1023
    QRadioButton m_wndDisableAll;                          // 1024
    std::array<QCheckBox*, kScannerRows> m_arrBoxes {};    // 1001, 1002, 1004, 1014, 1144, 1143, 1182
    std::array<CPanelLabel*, kScannerRows> m_arrLabels {}; // 1015, 1016, 1009, 1010, 1270, 1288, 1012

    void OnToggleExpand();
    void OnEnableAll();
    void OnDisableAll();
    // A row's box clicked: its switch set to the box through one settings
    // change.
    void OnScanRow(size_t nRow);
    void OnTypesOptions();
    void OnVlansOptions();
    void OnUsernamesOptions();

    // Runs the settings sheet with a caption id over a parent, modally;
    // unset: the links open nothing.
    std::function<void(unsigned nCaption, QWidget* pParent)> m_fnOpenSettingsSheet;

protected:
    // Opens a property sheet of settings pages (modal, its result ignored):
    // the sheet of the caption, whose pages are named for the tests.
    virtual void OpenSheet(unsigned nCaption, const QStringList& arrPages);

    void paintEvent(QPaintEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    // Shows the rows below the heading while the panel is open, else hides them.
    void ShowRows();
    // Sets every row's switch to bOn in one change; the boxes follow, or go
    // back when the change fails.
    void SetAllRows(bool bOn);
    void SetLabelNotify(size_t nRow, bool bNotify);

    const MonitorSummaryContext& m_context;
    QRadioButton* m_pChosen = &m_wndEnableAll; // the radio of the switches saved last
};
