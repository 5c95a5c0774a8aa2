/*
 * Saves a map of alerts to a file of its own and reads it back, using the same serializer in both
 * directions. Both ways register the record classes first. Failures do not leave as the exceptions
 * caught here: the writer returns their text, the reader an empty optional.
 */
#include "viewer/core/hub/AlertArchive.h"

#include "common/archive/ArchiveException.h"
#include "common/archive/ArchiveFile.h"
#include "common/datafiles/AlertsFile.h"
#include "common/records/ArchiveClasses.h"

#include <unistd.h>

#include <mutex>
#include <new>
#include <stdexcept>

namespace {

void RegisterOnce()
{
    static std::once_flag s_registered;
    // Callers on other threads wait here until the first registration is done.
    std::call_once(s_registered, RegisterViewerClasses);
}

} // namespace

std::string AlertArchivePath(const std::string& strPath)
{
    return strPath.ends_with(".log") ? strPath : strPath + ".log";
}

std::string WriteAlertArchive(const std::string& strPath, const CObMap<CAlertItem>& alerts)
{
    RegisterOnce();
    const std::string strTmp = strPath + ".tmp";
    try {
        // Storing reads the map only.
        SaveArchiveFile(strPath, [&](CArchive& ar) {
            TAlertsFile<RefPart> {const_cast<CObMap<CAlertItem>&>(alerts)}.Serialize(ar);
        });
    } catch (const std::exception& e) {
        // A write that failed half-way leaves its temporary: no trace of it
        // may stay beside the user's files.
        ::unlink(strTmp.c_str());
        return e.what();
    }
    return {};
}

std::optional<CObMap<CAlertItem>> ReadAlertArchive(const std::string& strPath)
{
    RegisterOnce();
    // Filled locally, so a read that fails half-way drops its partial map and the caller gets none
    // of it.
    CObMap<CAlertItem> alerts;
    try {
        if (!LoadArchiveFile(strPath, [&](CArchive& ar) { TAlertsFile<RefPart> {alerts}.Serialize(ar); }))
            return std::nullopt;
    } catch (const CArchiveException&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        // A container asked to hold more than it can throws this; it counts as an unreadable
        // archive.
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return alerts;
}
