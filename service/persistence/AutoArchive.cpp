#include "service/persistence/AutoArchive.h"

#include "common/records/AlertItem.h"
#include "common/datafiles/AlertsFile.h"
#include "common/archive/Archive.h"
#include "common/datafiles/DataFiles.h"
#include "common/archive/ObMap.h"
#include "platform/AtomicFile.h"
#include "platform/EventLog.h"
#include "service/platform/OwnFileAt.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a day's file that failed to be read with this error is unfit; "" for
// an error that says nothing about the file itself.
std::string UnfitReason(int nError)
{
    switch (nError) {
    case ELOOP:
        return "a symbolic link";
    case EINVAL:
        return "not a regular file";
    case EPERM:
        return "owned by another user";
    case EFBIG:
        return "larger than " + std::to_string(kAutoArchiveMaxBytes >> 20) + " MiB";
    case EBADMSG:
        return "not an alert archive";
    default:
        return {};
    }
}

} // namespace

AutoArchiveResult AppendToAutoArchive(int dfd, const std::string& strName,
                                      const std::vector<std::pair<std::string, const CAlertItem*>>& arrAlerts)
{
    AutoArchiveResult result;
    CObMap<CAlertItem> map;
    std::string bytes;
    int rc = zfile::ReadOwnFileAt(dfd, strName, bytes, kAutoArchiveMaxBytes);
    if (rc == 0) {
        try {
            CArchive ar = CArchive::ForReading(bytes.data(), bytes.size(), strName);
            TAlertsFile<RefPart> {map}.Serialize(ar);
            if (ar.GetBytesLeft() != 0)
                rc = EBADMSG;
        } catch (const CArchiveException&) {
            rc = EBADMSG;
        }
        bytes = std::string();
    }
    result.strUnfit = UnfitReason(rc);
    if (!result.strUnfit.empty()) {
        // Kept for whoever looks into it; the day's alerts go into a new file.
        result.strAside = zfile::RenameAsideAt(dfd, strName);
        if (result.strAside.empty()) {
            result.nError = errno;
            return result;
        }
        map.RemoveAll();
    } else if (rc != 0 && rc != ENOENT) {
        result.nError = rc;
        return result;
    }
    for (const auto& [strKey, pAlert] : arrAlerts)
        map.SetAt(strKey, std::make_unique<CAlertItem>(*pAlert));
    CArchive ar = CArchive::ForWriting(strName);
    TAlertsFile<RefPart> {map}.Serialize(ar);
    result.nError = zfile::WriteAtomicAt(dfd, strName, ar.TakeBytes(), 0640);
    return result;
}

CAutoArchiveQueue::CAutoArchiveQueue() = default;
CAutoArchiveQueue::~CAutoArchiveQueue() = default;

void CAutoArchiveQueue::Add(const std::string& strFolder, int64_t nTime, const std::string& strKey,
                            const CAlertItem& alert)
{
    Entry entry {strFolder, AutoArchiveFileName(nTime), strKey, std::make_unique<CAlertItem>(alert)};
    std::lock_guard lock(m_cs);
    m_arrPending.push_back(std::move(entry));
}

size_t CAutoArchiveQueue::Flush(const std::function<int(const std::string& strFolder)>& fnOpenFolder)
{
    std::lock_guard lockFlush(m_csFlush);
    std::vector<Entry> arrEntries;
    {
        std::lock_guard lock(m_cs);
        arrEntries.swap(m_arrPending);
    }
    // Folder and day files in the order they first came.
    std::vector<std::pair<std::string, std::string>> arrFiles;
    std::map<std::pair<std::string, std::string>, std::vector<std::pair<std::string, const CAlertItem*>>> mapFiles;
    for (const Entry& entry : arrEntries) {
        auto file = std::make_pair(entry.strFolder, entry.strFile);
        auto [it, bNew] = mapFiles.try_emplace(file);
        if (bNew)
            arrFiles.push_back(file);
        it->second.emplace_back(entry.strKey, entry.pAlert.get());
    }
    size_t nWritten = 0;
    for (const auto& file : arrFiles) {
        const int dfd = fnOpenFolder(file.first);
        if (dfd < 0)
            continue;
        const auto& arrAlerts = mapFiles[file];
        AutoArchiveResult result;
        std::string strFailure;
        try {
            result = AppendToAutoArchive(dfd, file.second, arrAlerts);
        } catch (const std::exception& e) {
            // Out of memory, say: this day's alerts are lost to the archive,
            // the other files and the rest of the save go on.
            result = {ENOMEM, {}, {}};
            strFailure = e.what();
        }
        ::close(dfd);
        Report(zpath::Join(file.first, file.second), result, strFailure);
        if (result.nError == 0)
            nWritten += arrAlerts.size();
    }
    return nWritten;
}

void CAutoArchiveQueue::Report(const std::string& strPath, const AutoArchiveResult& result,
                               const std::string& strFailure)
{
    if (result.nError == 0 && result.strUnfit.empty()) {
        m_setLogged.erase(strPath);
        return;
    }
    if (!m_setLogged.insert(strPath).second)
        return;
    const std::string strError = !strFailure.empty() ? strFailure : std::strerror(result.nError);
    std::string strLine;
    if (!result.strAside.empty()) {
        strLine = "The alert archive " + strPath + " was " + result.strUnfit + "; it was renamed to " + result.strAside;
        strLine += result.nError == 0 ? ", the day's alerts go into a new file"
                                      : ", and the new file could not be written: " + strError;
    } else if (!result.strUnfit.empty()) {
        strLine = "Alerts are not archived in " + strPath + ": it is " + result.strUnfit
            + " and cannot be renamed aside: " + strError;
    } else {
        strLine = "Alerts are not archived in " + strPath + ": " + strError;
    }
    LogEvent("%s", strLine.c_str());
}
