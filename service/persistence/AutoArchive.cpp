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
#include <list>
#include <set>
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

CAutoArchiveQueue::CAutoArchiveQueue(size_t nMaxWaiting)
    : m_nMaxWaiting(nMaxWaiting)
{
}

CAutoArchiveQueue::~CAutoArchiveQueue() = default;

void CAutoArchiveQueue::Add(const std::string& strFolder, int64_t nTime, const std::string& strKey,
                            const CAlertItem& alert)
{
    std::list<Entry> listNew;
    listNew.push_back({strFolder, AutoArchiveFileName(nTime), strKey, std::make_unique<CAlertItem>(alert)});
    std::lock_guard lock(m_cs);
    m_listPending.splice(m_listPending.end(), listNew);
    TrimToBound();
}

void CAutoArchiveQueue::TrimToBound()
{
    for (; m_listPending.size() > m_nMaxWaiting; ++m_nDropped)
        m_listPending.pop_front();
}

AutoArchiveWaiting CAutoArchiveQueue::Waiting() const
{
    std::lock_guard lock(m_cs);
    AutoArchiveWaiting waiting;
    waiting.nCount = m_listPending.size();
    if (!m_listPending.empty()) {
        waiting.strFirstKey = m_listPending.front().strKey;
        waiting.strLastKey = m_listPending.back().strKey;
    }
    waiting.nDropped = m_nDropped;
    return waiting;
}

AutoArchiveFlush CAutoArchiveQueue::Flush(const std::function<int(const std::string& strFolder)>& fnOpenFolder)
{
    std::lock_guard lockFlush(m_csFlush);
    std::list<Entry> listEntries;
    {
        std::lock_guard lock(m_cs);
        listEntries.splice(listEntries.end(), m_listPending);
    }
    // The alerts not written go back ahead of those that came meanwhile,
    // whatever happens below: splicing allocates nothing.
    struct Requeue {
        CAutoArchiveQueue& queue;
        std::list<Entry>& listEntries;
        ~Requeue()
        {
            std::lock_guard lock(queue.m_cs);
            queue.m_listPending.splice(queue.m_listPending.begin(), listEntries);
            queue.TrimToBound();
        }
    } requeue {*this, listEntries};

    AutoArchiveFlush flush;
    // Folder and day files in the order they first came.
    std::vector<std::pair<std::string, std::string>> arrFiles;
    std::map<std::pair<std::string, std::string>, std::vector<std::pair<std::string, const CAlertItem*>>> mapFiles;
    for (const Entry& entry : listEntries) {
        auto file = std::make_pair(entry.strFolder, entry.strFile);
        auto [it, bNew] = mapFiles.try_emplace(file);
        if (bNew)
            arrFiles.push_back(file);
        it->second.emplace_back(entry.strKey, entry.pAlert.get());
    }
    std::set<std::pair<std::string, std::string>> setDone; // written, or dropped with their folder
    for (const auto& file : arrFiles) {
        const int dfd = fnOpenFolder(file.first);
        if (dfd < 0) {
            setDone.insert(file);
            continue;
        }
        const auto& arrAlerts = mapFiles[file];
        const auto itRedirect = m_mapRedirects.find(file);
        const std::string strName = itRedirect != m_mapRedirects.end() ? itRedirect->second : file.second;
        const std::string strPath = zpath::Join(file.first, strName);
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
            // Out of memory, say: the alerts wait for the next save, the
            // other files and the rest of the save go on.
            result = {};
            result.nError = ENOMEM;
            strFailure = strPath + ": " + e.what();
        }
        ::close(dfd);
        if (strFailure.empty())
            Report(strPath, result);
        if (result.nError == 0) {
            setDone.insert(file);
            flush.nWritten += arrAlerts.size();
        } else {
            flush.nWaiting += arrAlerts.size();
            if (flush.strFailure.empty())
                flush.strFailure =
                    !strFailure.empty() ? strFailure : "cannot update " + strPath + ": " + std::strerror(result.nError);
        }
    }
    listEntries.remove_if([&](const Entry& e) { return setDone.contains({e.strFolder, e.strFile}); });

    // Alerts dropped over the bound: told when the dropping begins, and
    // counted once everything waiting is written.
    size_t nDropped = 0;
    bool bAllWritten = false;
    {
        std::lock_guard lock(m_cs);
        m_listPending.splice(m_listPending.begin(), listEntries);
        TrimToBound();
        nDropped = m_nDropped;
        bAllWritten = flush.nWaiting == 0 && m_listPending.empty();
        if (bAllWritten)
            m_nDropped = 0;
    }
    if (nDropped != 0 && bAllWritten) {
        LogEvent("%zu %s dropped from the alert archive's queue and not archived", nDropped,
                 nDropped == 1 ? "alert was" : "alerts were");
        m_bDropLogged = false;
    } else if (nDropped != 0 && !m_bDropLogged) {
        LogEvent("More than %zu alerts wait for the alert archive: the oldest are dropped from its queue until it "
                 "can be written",
                 m_nMaxWaiting);
        m_bDropLogged = true;
    }
    return flush;
}

void CAutoArchiveQueue::Report(const std::string& strPath, const AutoArchiveResult& result)
{
    if (result.nError == 0 && result.strUnfit.empty()) {
        m_logOnce.Forget(strPath);
        return;
    }
    // A file that could not be written is told by the caller of Flush.
    if (result.strUnfit.empty())
        return;
    // Each new name the alerts go to is told.
    if (!m_logOnce.Take(strPath) && result.strWritten.empty())
        return;
    const std::string strError = std::strerror(result.nError);
    std::string strLine;
    if (!result.strPlant.empty()) {
        strLine = "The alert archive " + strPath + " is " + result.strPlant + " and cannot be renamed aside ("
            + std::strerror(result.nAsideError) + "); it is left as it is";
        strLine += result.nError == 0 ? ", the day's alerts go into " + result.strWritten
                                      : ", and no new file could be written for the day's alerts: " + strError;
    } else {
        strLine = "The alert archive " + strPath + " was " + result.strUnfit + "; it was renamed to " + result.strAside;
        strLine += result.nError == 0 ? ", the day's alerts go into a new file"
                                      : ", and the new file could not be written: " + strError;
    }
    LogEvent("%s", strLine.c_str());
}
