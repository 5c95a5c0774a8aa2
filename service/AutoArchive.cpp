/*
 * Adds one alert to a day's file by loading the whole map, setting the entry and replacing the
 * file. Reading and writing both go through the caller's folder descriptor, so the folder's path
 * is not resolved again in between. A failed read or parse returns before the write, which leaves
 * the existing file alone.
 */
#include "service/AutoArchive.h"

#include "common/AlertItem.h"
#include "common/Archive.h"
#include "common/DataFiles.h"
#include "common/ObMap.h"
#include "platform/AtomicFile.h"

#include <cerrno>
#include <exception>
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
    struct stat st {};
    // O_NONBLOCK lets the open of a pipe succeed, so the type is checked here, before the first
    // read; a folder or a pipe gives EINVAL.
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

int AppendToAutoArchive(int dfd, int64_t nTime, const std::string& strKey, const CAlertItem& alert)
{
    const std::string strName = AutoArchiveFileName(nTime);
    CObMap<CAlertItem> map;
    std::string bytes;
    int rc = ReadFileAt(dfd, strName, bytes);
    if (rc != 0 && rc != ENOENT)
        return rc;
    // An existing file of zero bytes is parsed too; only ENOENT skips this and starts from an
    // empty map.
    if (rc == 0) {
        try {
            CArchive ar = CArchive::ForReading(bytes.data(), bytes.size(), strName);
            map.Serialize(ar);
        } catch (const std::exception&) {
            return EBADMSG;
        }
    }
    map.SetAt(strKey, std::make_unique<CAlertItem>(alert));
    CArchive ar = CArchive::ForWriting(strName);
    map.Serialize(ar);
    return zfile::WriteAtomicAt(dfd, strName, ar.TakeBytes(), 0640);
}
