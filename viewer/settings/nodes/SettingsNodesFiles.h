#pragma once
// The "Files" page of "Files Options": a text list of node files, typed or
// chosen with "Browse...".
#include "viewer/settings/kit/SettingsTextListPage.h"

#include <functional>

class CSettingsNodesFiles : public CSettingsTextListPage {
    Q_OBJECT
public:
    explicit CSettingsNodesFiles(const SettingsContext& context, QWidget* pParent = nullptr);

    void Browse();

    QPushButton* m_btnBrowse; // 1094
    // Asks for an existing file; empty when none was chosen. Tests replace it.
    std::function<QString()> m_fnChooseFile;
};
