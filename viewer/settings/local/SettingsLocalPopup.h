#pragma once
// The "Popup Alerts" page of "View Options": whether alerts pop up, for how
// long (10 to 100 seconds in steps of 10, or until closed) and with which
// sound. Ticking pop-ups ticks the timeout at its least and clears the
// sound. OK stores the viewer's options.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <functional>

class CSettingsLocalPopup : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsLocalPopup(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Popup Alerts"; }
    void Load(const CZandrelDoc& doc) override;
    bool ApplyOwn() override;

    // Asks for a sound file; empty when cancelled. Tests replace it.
    std::function<QString()> m_fnBrowseSound;

    QCheckBox* m_boxPopups;   // 1001
    QCheckBox* m_boxTimeout;  // 1002
    QLabel* m_lblTimeout;     // 1246
    QSlider* m_sldTimeout;    // 1163
    QLabel* m_lblSeconds;     // 1164, the seconds
    QLabel* m_lblUnit;        // 1165
    QCheckBox* m_boxSound;    // 1004
    QLabel* m_lblSound;       // 1248
    QLineEdit* m_editSound;   // 1035
    QPushButton* m_btnBrowse; // 1040

private:
    void OnPopupsClicked();
    void OnTimeoutClicked();
    void OnSoundClicked();
    void ShowSeconds();

    const SettingsContext& m_context;
};
