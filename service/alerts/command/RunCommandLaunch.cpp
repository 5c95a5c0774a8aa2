/*
 * Decides under which account an alert command may start, then hands its arguments to
 * zproc::StartDetached. An entry without user and password takes the service's own path; any other
 * must pass the user lookup, the root switch and the password check, in that order, before the
 * start. Refusals over the account go through NotStarted, which fills pstrWhy or writes one log
 * line.
 */
#include "service/alerts/command/RunCommandLaunch.h"

#include "service/platform/DaemonConfig.h"
#include "platform/accounts/DetachedProcess.h"
#include "platform/EventLog.h"
#include "platform/accounts/PamLogon.h"
#include "platform/accounts/UserIdentity.h"

#include <cstring>
#include <unistd.h>

namespace {

// Why the command was not started: to pstrWhy when given, else logged.
void NotStarted(const std::vector<std::string>& arrArgs, const std::string& strWhy, std::string* pstrWhy)
{
    if (pstrWhy != nullptr)
        *pstrWhy = strWhy;
    else
        LogEvent("Alert command %s not started: %s", arrArgs[0].c_str(), strWhy.c_str());
}

void LogUnusable(const std::vector<std::string>& arrArgs, const std::string& strUser, const std::string& strWhy,
                 std::string* pstrWhy)
{
    NotStarted(arrArgs, "the account \"" + strUser + "\" cannot be used (" + strWhy + ")", pstrWhy);
}

// Acts only on the NotStarted outcome and only with pstrWhy. AccountFailed gets its own text from
// the callers, so one start never yields two reasons.
void NoteNotStarted(zproc::StartOutcome outcome, int nErrno, std::string* pstrWhy)
{
    if (outcome == zproc::StartOutcome::NotStarted && pstrWhy != nullptr)
        *pstrWhy = std::string("the program could not be started: ") + std::strerror(nErrno);
}

} // namespace

void LaunchRunCommand(const std::vector<std::string>& arrArgs, const RunCommandEntry& entry, std::string* pstrWhy)
{
    // RunCommandArguments returns an empty vector when nothing is fit to run, and the messages
    // further down read arrArgs[0].
    if (arrArgs.empty())
        return;
    int nErrno = 0;
    // A password without a user does not count as "no account": it goes on below and is refused
    // for having no user name.
    if (entry.strUser.empty() && entry.strPassword.empty()) {
        // Without an account the program runs as the service: as root only
        // when the configuration allows commands to run as root at all.
        if (geteuid() == 0 && !IsConfigSwitchOn(kRunAsRootSwitch)) {
            NotStarted(arrArgs, std::string("the service runs as root, which needs ") + kRunAsRootSwitch + "=1",
                       pstrWhy);
            return;
        }
        const zproc::StartOutcome outcome = zproc::StartDetached(arrArgs, nullptr, nErrno);
        if (outcome == zproc::StartOutcome::AccountFailed)
            NotStarted(arrArgs,
                       std::string("cannot drop the service's groups and capabilities (") + std::strerror(nErrno) + ")",
                       pstrWhy);
        NoteNotStarted(outcome, nErrno, pstrWhy);
        return;
    }
    zproc::UserIdentity user;
    if (entry.strUser.empty()) {
        LogUnusable(arrArgs, entry.strUser, "no user name", pstrWhy);
        return;
    }
    if (!zproc::LookUpUser(entry.strUser, user)) {
        LogUnusable(arrArgs, entry.strUser, "no such user", pstrWhy);
        return;
    }
    // The test is on the uid, so any account name that maps to uid 0 needs the switch, not just
    // "root".
    if (user.nUid == 0 && !IsConfigSwitchOn(kRunAsRootSwitch)) {
        LogUnusable(arrArgs, entry.strUser, std::string("root, which needs ") + kRunAsRootSwitch + "=1", pstrWhy);
        return;
    }
    std::string strError;
    if (!zlogon::CheckPassword(entry.strUser, entry.strPassword, strError)) {
        LogUnusable(arrArgs, entry.strUser, strError, pstrWhy);
        return;
    }
    const zproc::StartOutcome outcome = zproc::StartDetached(arrArgs, &user, nErrno);
    if (outcome == zproc::StartOutcome::AccountFailed)
        LogUnusable(arrArgs, entry.strUser, std::string("cannot switch to it: ") + std::strerror(nErrno), pstrWhy);
    NoteNotStarted(outcome, nErrno, pstrWhy);
}
