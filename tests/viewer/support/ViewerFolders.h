#pragma once
// Folders of one viewer test: the user's configuration and runtime folders
// and the service's state folder, the service's folder variables pointed at
// them (the hand-off folder is named, never created).
#include "viewer/ZandrelApp.h"

#include <QString>
#include <QTemporaryDir>

class CViewerFolders {
public:
    CViewerFolders();
    bool IsValid() const { return m_root.isValid(); }
    QString Path(const char* pszName) const { return m_root.path() + "/" + pszName; }
    QString SettingsFile() const { return Path("config") + "/Quorvex/Zandrel.conf"; }
    // Options of an application on these folders, quick to load, with the
    // program's areas.
    CZandrelApp::Options AppOptions() const;
    // Two servers in the viewer's settings: "Local" (the default) on the
    // state folder and "Other" on strOther.
    void WriteServers(const QString& strOther) const;

private:
    QTemporaryDir m_root;
};
