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
#include <string_view>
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

// What the unfit file name in dfd is and whose, for the log.
std::string DescribePlant(int dfd, const std::string& strName, const std::string& strUnfit)
{
    struct stat st { };
    if (::fstatat(dfd, strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return strUnfit;
    return strUnfit + " (owner uid " + std::to_string(st.st_uid) + ")";
}

// Writes bytes to a new file beside strName whose name nobody can foresee,
// "STEM-<random>.log"; sets strWritten to it. Returns 0 or an errno value.
int WriteToNewName(int dfd, const std::string& strName, const std::string& bytes, std::string& strWritten)
{
    constexpr std::string_view kExt = ".log";
    const std::string strStem = strName.ends_with(kExt) ? strName.substr(0, strName.size() - kExt.size()) : strName;
    int rc = EEXIST;
    for (int nTry = 0; nTry < 16 && rc == EEXIST; ++nTry) {
        strWritten = zfile::UniqueName(strStem + "-", std::string(kExt));
        rc = zfile::WriteNewAt(dfd, strWritten, bytes, 0640);
    }
    if (rc != 0)
        strWritten.clear();
    return rc;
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
    bool bLeftInPlace = false;
    if (!result.strUnfit.empty()) {
        // Kept for whoever looks into it; the day's alerts go into a new file.
        result.strAside = zfile::RenameAsideAt(dfd, strName);
        if (result.strAside.empty()) {
            // Another user's plant in a sticky folder: it stays, and the
            // alerts go where it cannot be foreseen.
            result.nAsideError = errno;
            result.strPlant = DescribePlant(dfd, strName, result.strUnfit);
            bLeftInPlace = true;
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
    result.nError = bLeftInPlace ? WriteToNewName(dfd, strName, ar.TakeBytes(), result.strWritten)
                                 : zfile::WriteAtomicAt(dfd, strName, ar.TakeBytes(), 0640);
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
        const auto itRedirect = m_mapRedirects.find(file);
        const std::string strName = itRedirect != m_mapRedirects.end() ? itRedirect->second : file.second;
        AutoArchiveResult result;
        std::string strFailure;
        try {
            result = AppendToAutoArchive(dfd, strName, arrAlerts);
            if (!result.strWritten.empty()) {
                // The folder's redirect of an earlier day is done with.
                std::erase_if(m_mapRedirects, [&](const auto& e) { return e.first.first == file.first; });
                m_mapRedirects[file] = result.strWritten;
            }
        } catch (const std::exception& e) {
            // Out of memory, say: this day's alerts are lost to the archive,
            // the other files and the rest of the save go on.
            result = {};
            result.nError = ENOMEM;
            strFailure = e.what();
        }
        ::close(dfd);
        Report(zpath::Join(file.first, strName), result, strFailure);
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
    // Each new name the alerts go to is told.
    if (!m_setLogged.insert(strPath).second && result.strWritten.empty())
        return;
    const std::string strError = !strFailure.empty() ? strFailure : std::strerror(result.nError);
    std::string strLine;
    if (!result.strPlant.empty()) {
        strLine = "The alert archive " + strPath + " is " + result.strPlant + " and cannot be renamed aside ("
            + std::strerror(result.nAsideError) + "); it is left as it is";
        strLine += result.nError == 0 ? ", the day's alerts go into " + result.strWritten
                                      : ", and no new file could be written for the day's alerts: " + strError;
    } else if (!result.strAside.empty()) {
        strLine = "The alert archive " + strPath + " was " + result.strUnfit + "; it was renamed to " + result.strAside;
        strLine += result.nError == 0 ? ", the day's alerts go into a new file"
                                      : ", and the new file could not be written: " + strError;
    } else {
        strLine = "Alerts are not archived in " + strPath + ": " + strError;
    }
    LogEvent("%s", strLine.c_str());
}
