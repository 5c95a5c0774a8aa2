/*
 * Opens, reads and sets aside files by name, relative to a folder that is already open.
 * OpenOwnFileAt tests the opened descriptor and not the name, so a file swapped in the folder
 * meanwhile cannot change what was checked, and ReadOwnFileAt reads through that same descriptor.
 * A failed read's errno value can go to IsUnfitFile, and a file it calls unfit to RenameAsideAt.
 */
#include "service/platform/OwnFileAt.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zfile {

int OpenOwnFileAt(int dfd, const std::string& name, struct stat& st, size_t nMax)
{
    // Not through a link, and never waiting on a pipe planted there.
    const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    int rc = ::fstat(fd, &st) != 0 ? errno : 0;
    if (rc == 0 && !S_ISREG(st.st_mode))
        rc = EINVAL;
    else if (rc == 0 && st.st_uid != ::geteuid())
        rc = EPERM;
    else if (rc == 0 && static_cast<unsigned long long>(st.st_size) > nMax)
        rc = EFBIG;
    if (rc == 0) {
        // O_NONBLOCK served only the open; the caller gets a descriptor with ordinary blocking
        // reads.
        const int nFlags = ::fcntl(fd, F_GETFL);
        if (nFlags < 0 || ::fcntl(fd, F_SETFL, nFlags & ~O_NONBLOCK) != 0)
            rc = errno;
    }
    if (rc != 0) {
        ::close(fd);
        return -rc;
    }
    return fd;
}

int ReadOwnFileAt(int dfd, const std::string& name, std::string& out, size_t nMax)
{
    out.clear();
    struct stat st { };
    const int fd = OpenOwnFileAt(dfd, name, st, nMax);
    // The negative errno of the open becomes the positive value that IsUnfitFile compares.
    if (fd < 0)
        return -fd;
    out.reserve(static_cast<size_t>(st.st_size));
    // The bound is passed again because the file can grow after its size was checked.
    const int rc = ReadRest(fd, out, nMax);
    ::close(fd);
    return rc;
}

bool IsUnfitFile(int nError)
{
    return nError == ELOOP || nError == EINVAL || nError == EPERM || nError == EFBIG;
}

std::string RenameAsideAt(int dfd, const std::string& name)
{
    const std::string base = name + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 1; n <= 100; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        // The kernel tests and renames in one step here, so a taken name gives EEXIST and the loop
        // goes on: x.bad-1700000000, then x.bad-1700000000-2, up to -100.
        int rc = ::renameat2(dfd, name.c_str(), dfd, aside.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && errno == EINVAL) {
            // A file system without RENAME_NOREPLACE: look first.
            struct stat st { };
            if (::fstatat(dfd, aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                errno = EEXIST;
            else
                rc = ::renameat(dfd, name.c_str(), dfd, aside.c_str());
        }
        if (rc == 0)
            return aside;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace zfile
