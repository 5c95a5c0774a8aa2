#pragma once
// The "General" page of "HTML Options": how often the service writes the
// HTML pages and the folder it writes them to.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>

class CExportMinutesBox;

class CSettingsAccessHtml : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsAccessHtml(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "General"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    CExportMinutesBox* m_pMinutes; // 1035 with 1053
    QLineEdit* m_pFolder;          // 1036
    QPushButton* m_pBrowse;        // 1040
    // Asks for a folder (empty: none chosen); tests replace it.
    std::function<QString()> m_fnPickFolder;
};
