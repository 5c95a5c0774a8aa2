#pragma once
// The settings page of the main view: a bar of six area buttons on the
// left (Local, Access, Snmp, Devices, Nodes, Alerts), the chosen area's
// panel on the right, and Save under it.
//
// Each showing selects Local; first, when the server's users list is not
// empty, each area but Local is enabled exactly when the local user holds
// its token (with an empty list every button keeps its state); then the
// server's alert texts are brought in line with the viewer's in one
// settings change, which hands nothing over when every entry holds.
//
// Save writes the shown panel's rows into a fresh read of the server's
// settings and hands them over (20043 when the service took them, 20044
// when the read or the hand-over failed); the Local panel saves the
// viewer's own options instead. Save is disabled after either, and
// whenever a panel is shown, until a change on the panel enables it.
// The area buttons only spare the user what the service would refuse: the
// service decides who may hand settings over.
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/settings/kit/SettingsAreaPanel.h"
#include "viewer/settings/kit/SettingsContext.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <optional>

class CSettingsWnd : public QWidget {
    Q_OBJECT
public:
    explicit CSettingsWnd(SettingsContext context, QWidget* pParent = nullptr);

    static constexpr int kAreas = 6;
    // The areas in bar order: Local, Access, Snmp, Devices, Nodes, Alerts.
    std::array<QToolButton*, kAreas> m_arrAreaButtons {};
    std::array<CSettingsAreaPanel*, kAreas> m_arrPanels {};
    QPushButton m_btnSave;

    // The area commands (ID_SETTINGS_LOCAL ...) and Save (ID_SETTINGS_SAVE).
    void OnSettingsArea(unsigned nCommand);
    void OnSettingsSave();
    // The panel shown now.
    CSettingsAreaPanel* ShownPanel() const;
    // What the alert texts' upkeep of the last showing did.
    std::optional<CDataHub::SettingsChange> LastUpkeep() const { return m_lastUpkeep; }

protected:
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void SelectArea(int nArea);
    void ApplyPermissions();
    void KeepAlertTextsInLine();

    SettingsContext m_context;
    QWidget m_wndAreaBar;
    QButtonGroup m_areaGroup;
    QStackedWidget m_stack;
    // Whether the button pressed last was the shown area's.
    bool m_bPressedOnShown = false;
    std::optional<CDataHub::SettingsChange> m_lastUpkeep;
};
