#pragma once
// What the monitor summary page and its panels use of the application: the
// data hub (figures, the settings snapshot and its one change path), the
// command router, the local user's permission tokens, the information
// window and error messages.
#include <QString>

#include <functional>
#include <string>

class CCommandRouter;
class CDataHub;

struct MonitorSummaryContext {
    CDataHub& hub;
    CCommandRouter& router;
    // The tokens the selected server's users list grants the local user.
    std::function<std::string()> fnPermissions;
    // Shows an HTML page under a title, modally. Unset: a plain text browser.
    std::function<void(const QString& strTitle, const std::string& strHtml)> fnShowPage;
    // Tells the user a text of the string table with the error icon. Unset:
    // a message box.
    std::function<void(unsigned nText)> fnError;
    // The selected server's service state: 1 running, 0 stopped, -1 not
    // known (a remote server, or no answer). Unset: not known.
    std::function<int()> fnServiceState;

    // Whether the user may use what a permission token (a string id)
    // guards: always while the users list is empty.
    bool IsPermitted(unsigned nToken) const;
    void ShowPage(const QString& strTitle, const std::string& strHtml) const;
    void ShowError(unsigned nText) const;
    int ServiceState() const { return fnServiceState ? fnServiceState() : -1; }
};
