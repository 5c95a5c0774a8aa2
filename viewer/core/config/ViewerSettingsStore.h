#pragma once
// Owner of the viewer's settings and their file. It lives on the GUI thread,
// and only that thread saves: a thread that changes the settings posts its
// change, which the GUI thread applies and saves in turn, so two saves never
// run at once and no list is lost between them. The file is replaced whole
// on every save (QSettings writes a new file and renames it).
#include "viewer/core/config/ViewerSettings.h"

#include <QObject>
#include <QRect>
#include <QSettings>

#include <functional>
#include <optional>
#include <string>

// The main window's place as the user left it: its rectangle when not
// maximised, and whether it was maximised.
struct FramePlace {
    QRect rcNormal;
    bool bMaximized = false;

    bool operator==(const FramePlace&) const = default;
};

class CViewerSettingsStore : public QObject {
public:
    // Reads the settings from strFile, creating the first-run groups where
    // they are missing; the "Local" server's folder is strLocalFolder.
    CViewerSettingsStore(const QString& strFile, const std::string& strLocalFolder, QObject* pParent = nullptr);

    const CViewerSettings& Settings() const { return m_settings; }
    // For changes made on the GUI thread, saved with SaveLocalSettings.
    CViewerSettings& Edit() { return m_settings; }

    // Rewrites servers, views, ignored devices and commands. False off the
    // GUI thread (nothing written), for a command entry without ";", or when
    // the file cannot be written.
    bool SaveLocalSettings();
    // Replaces the reports and rewrites them; false as above, the reports
    // then unchanged.
    bool SaveReports(const std::vector<CReportItem>& arrReports);

    // From any thread: fnChange runs on the GUI thread over the settings,
    // which are then saved; fnDone, when given, gets the save's result
    // there.
    void PostChange(std::function<void(CViewerSettings&)> fnChange, std::function<void(bool)> fnDone = {});

    // The main window's place (group "Window"); none when none was kept or
    // its rectangle is empty.
    std::optional<FramePlace> KeptFramePlace() const;
    // Keeps the main window's place; false off the GUI thread or when the
    // file cannot be written.
    bool KeepFramePlace(const FramePlace& place);

private:
    bool OnOwnerThread() const;

    QSettings m_store;
    CViewerSettings m_settings;
};
