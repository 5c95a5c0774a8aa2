#include "service/AutoArchive.h"

#include "common/AlertItem.h"
#include "common/Archive.h"
#include "common/DataFiles.h"
#include "common/ObMap.h"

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

int WriteFileAt(int dfd, const std::string& strName, const std::string& bytes)
{
    const std::string strTemp = strName + ".tmp";
    // A temporary left by an earlier failure goes first; a link there is
    // removed, not followed.
    ::unlinkat(dfd, strTemp.c_str(), 0);
    const int fd = ::openat(dfd, strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0640);
    if (fd < 0)
        return errno;
    int rc = 0;
    for (size_t nDone = 0; rc == 0 && nDone < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (n < 0 && errno != EINTR)
            rc = errno;
        else if (n > 0)
            nDone += static_cast<size_t>(n);
    }
    if (rc == 0 && ::fsync(fd) != 0)
        rc = errno;
    if (::close(fd) != 0 && rc == 0)
        rc = errno;
    if (rc == 0 && ::renameat(dfd, strTemp.c_str(), dfd, strName.c_str()) != 0)
        rc = errno;
    if (rc != 0) {
        ::unlinkat(dfd, strTemp.c_str(), 0);
        return rc;
    }
    ::fsync(dfd);
    return 0;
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
    return WriteFileAt(dfd, strName, ar.TakeBytes());
}
