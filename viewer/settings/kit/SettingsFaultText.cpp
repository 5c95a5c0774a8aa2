/*
 * Turns a settings fault into a message for the user. SettingsFaultTextId picks the string from
 * the cause and, for some causes, the system error; SettingsFaultText loads that string and fills
 * in its marks; TellSettingsFault hands the result to whichever callback the context has.
 */
#include "viewer/settings/kit/SettingsFaultText.h"

#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsContext.h"

#include <cerrno>
#include <cstring>

unsigned SettingsFaultTextId(const SettingsFault& fault)
{
    using Cause = SettingsFault::Cause;
    // Looked at only for Unreachable, ReadFailed and WriteFailed. A ReadFailed with EACCES gives
    // the no-access text, with EIO the read-failed text; a ServiceDenied keeps its own text
    // whatever the error.
    const bool bDenied = fault.nError == EACCES || fault.nError == EPERM;
    switch (fault.cause) {
    case Cause::None:
        break;
    case Cause::ChangeRunning:
        return IDS_SETTINGS_SAVE_CHANGE_RUNNING;
    case Cause::ServiceStopped:
        return IDS_SETTINGS_SAVE_SERVICE_STOPPED;
    case Cause::ServiceStarting:
        return IDS_SETTINGS_SAVE_SERVICE_STARTING;
    case Cause::ServiceDenied:
        return IDS_SETTINGS_SAVE_SERVICE_DENIED;
    case Cause::ServiceRefused:
        return IDS_SETTINGS_SAVE_SERVICE_REFUSED;
    case Cause::ServiceSilent:
        return IDS_SETTINGS_SAVE_SERVICE_SILENT;
    case Cause::Unreachable:
        return bDenied ? IDS_SETTINGS_SAVE_NO_ACCESS : IDS_SETTINGS_SAVE_UNREACHABLE;
    case Cause::NoHandOffFolder:
        return IDS_SETTINGS_SAVE_NO_HANDOFF;
    case Cause::ReadFailed:
        return bDenied ? IDS_SETTINGS_SAVE_NO_ACCESS : IDS_SETTINGS_SAVE_READ_FAILED;
    case Cause::WriteFailed:
        return bDenied ? IDS_SETTINGS_SAVE_NO_ACCESS : IDS_SETTINGS_SAVE_WRITE_FAILED;
    case Cause::Damaged:
        return IDS_SETTINGS_SAVE_DAMAGED;
    case Cause::LockHeld:
        return IDS_SETTINGS_SAVE_LOCK_HELD;
    case Cause::RemoteServer:
        return IDS_SETTINGS_SAVE_REMOTE;
    }
    // Reached for Cause::None and for a value outside the enumeration. With no default label in
    // the switch, compilers can warn when a new cause is not handled.
    return IDS_SETTINGS_SAVE_FAILED;
}

std::string SettingsFaultText(const SettingsFault& fault)
{
    std::string strText = LoadString(SettingsFaultTextId(fault));
    const std::string strError = fault.nError != 0 ? std::strerror(fault.nError) : std::string();
    // %1 takes the path and %2 the error text, the first occurrence of each. A text without a mark
    // stays as it is, and with nError 0 the %2 is replaced by nothing. The pairs hold pointers, so
    // strError has to live until the loop ends.
    for (const auto& [pszMark, strValue] : {std::pair {"%1", &fault.strPath}, std::pair {"%2", &strError}}) {
        if (const size_t nAt = strText.find(pszMark); nAt != std::string::npos)
            strText.replace(nAt, 2, *strValue);
    }
    return strText;
}

void TellSettingsFault(const SettingsContext& context, const SettingsFault& fault)
{
    // fnTell is preferred because it can carry the filled-in text; fnMessage gets the id alone,
    // without path or error. If neither is set, nothing is told.
    if (context.fnTell)
        context.fnTell(QMessageBox::Critical, SettingsFaultTextId(fault), SettingsFaultText(fault));
    else if (context.fnMessage)
        context.fnMessage(QMessageBox::Critical, SettingsFaultTextId(fault));
}
