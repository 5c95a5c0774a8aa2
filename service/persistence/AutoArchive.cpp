#include "service/persistence/AutoArchive.h"

#include "common/records/AlertItem.h"
#include "common/datafiles/AlertsFile.h"
#include "common/archive/Archive.h"
#include "common/datafiles/DataFiles.h"
#include "common/archive/ObMap.h"
#include "platform/AtomicFile.h"

#include <cerrno>
#include <exception>
#include <map>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the regular file name of dfd whole; ENOENT when there is none.
int ReadFileAt(int dfd, const std::string& strName, std::string& bytes)
{
    // Not through a link, and never waiting on a pipe planted there.
    const int fd = ::openat(dfd, strName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st { };
    int rc = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EINVAL);
    char buf[65536];
    while (rc == 0) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            rc = errno;
        else if (n == 0)
            break;
        else
            bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return rc;
}

} // namespace

int AppendToAutoArchive(int dfd, const std::string& strName,
                        const std::vector<std::pair<std::string, const CAlertItem*>>& arrAlerts)
{
    CObMap<CAlertItem> map;
    std::string bytes;
    int rc = ReadFileAt(dfd, strName, bytes);
    if (rc != 0 && rc != ENOENT)
        return rc;
    if (rc == 0) {
        try {
            CArchive ar = CArchive::ForReading(bytes.data(), bytes.size(), strName);
            TAlertsFile<RefPart> {map}.Serialize(ar);
        } catch (const std::exception&) {
            return EBADMSG;
        }
    }
    for (const auto& [strKey, pAlert] : arrAlerts)
        map.SetAt(strKey, std::make_unique<CAlertItem>(*pAlert));
    CArchive ar = CArchive::ForWriting(strName);
    TAlertsFile<RefPart> {map}.Serialize(ar);
    return zfile::WriteAtomicAt(dfd, strName, ar.TakeBytes(), 0640);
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
        if (AppendToAutoArchive(dfd, file.second, arrAlerts) == 0)
            nWritten += arrAlerts.size();
        ::close(dfd);
    }
    return nWritten;
}
