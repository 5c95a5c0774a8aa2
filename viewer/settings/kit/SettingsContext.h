#pragma once
// What the settings window, its area panels, sheets and pages reach of the
// viewer: the data hub (the selected server's settings and the one settings
// change), the rights the local user holds, the viewer's own settings, and
// the message boxes, which tests replace.
#include <QMessageBox>

#include <functional>
#include <string>

class CDataHub;
class CViewerSettingsStore;

struct SettingsContext {
    CDataHub& hub;
    // The permission tokens the selected server's users list grants the
    // local user ("token;" each).
    std::function<std::string()> fnPermissions;
    // Tells the user a text of the string table with an icon.
    std::function<void(QMessageBox::Icon icon, unsigned nText)> fnMessage;
    // The viewer's own settings (the Local area and the View Options
    // pages); null where none are kept.
    CViewerSettingsStore* pViewerSettings = nullptr;
    // Connects the viewer to a server as the Local area lists it (name,
    // folder, and the host serving the folder, empty for this computer);
    // null where the viewer cannot connect.
    std::function<void(const std::string& strName, const std::string& strPath, const std::string& strHost)> fnConnect =
        {};
    // Tells a text made from string nText with its details (a path, an
    // error) filled in, strText; where not given, fnMessage tells nText.
    std::function<void(QMessageBox::Icon icon, unsigned nText, const std::string& strText)> fnTell = {};
};
