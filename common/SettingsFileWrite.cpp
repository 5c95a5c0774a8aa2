/*
 * Writes a settings file in full under a temporary name, then gives it its final name in one step,
 * so a reader of the final path does not meet a half-written file. The first error is kept in rc
 * and skips the steps that depend on success.
 */
#include "common/SettingsFileWrite.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns 0 or an errno value. write may take fewer bytes than asked: if 4 of 10 are taken, the
// next round offers the other 6. A call interrupted by a signal is repeated.
int WriteAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    size_t n = bytes.size();
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return 0;
}

} // namespace

int WriteSettingsFile(const std::string& strTemp, const std::string& strPath, const std::string& bytes,
                      mode_t nMode, bool bReplace)
{
    // A stale temporary (left by a crash) is replaced; a link there is not followed.
    ::unlink(strTemp.c_str());
    int fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, nMode);
    if (fd < 0)
        return errno;
    int rc = WriteAll(fd, bytes);
    // The umask may have cut the mode given to open, for example 0666 to 0644 under umask 022, so
    // it is set again.
    if (rc == 0 && ::fchmod(fd, nMode) != 0)
        rc = errno;
    // The data must reach the disk before the rename or link makes it visible under the final
    // name.
    if (rc == 0 && ::fsync(fd) != 0)
        rc = errno;
    // Closes after a failure too, but an earlier error wins over one from close.
    if (::close(fd) != 0 && rc == 0)
        rc = errno;
    if (rc == 0) {
        if (bReplace) {
            if (::rename(strTemp.c_str(), strPath.c_str()) != 0)
                rc = errno;
        } else {
            // A hard link never replaces an existing file.
            if (::link(strTemp.c_str(), strPath.c_str()) != 0)
                rc = errno;
            ::unlink(strTemp.c_str());
        }
    }
    if (rc != 0) {
        ::unlink(strTemp.c_str());
        return rc;
    }
    zfile::SyncFolderOf(strPath);
    return 0;
}
