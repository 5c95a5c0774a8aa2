#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zfile {
namespace {

int WriteAll(int fd, const char* p, size_t n)
{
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

std::string FolderOf(const std::string& path)
{
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos)
        return ".";
    if (pos == 0)
        return "/";
    return path.substr(0, pos);
}

// Creates tmp inside dfd with exactly mode, only when nothing is there:
// whatever is at the name (a link, a pipe, a file) is neither followed nor
// opened. Returns the descriptor or -errno.
int CreateNewAt(int dfd, const std::string& tmp, mode_t mode)
{
    int fd = ::openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return -errno;
    if (::fchmod(fd, mode) != 0) {
        const int rc = errno;
        ::close(fd);
        ::unlinkat(dfd, tmp.c_str(), 0);
        return -rc;
    }
    return fd;
}

// Creates tmp anew inside dfd with exactly mode, never through a link: a
// stale temporary (left by a crash) is removed first, a link there removed,
// not followed. Returns the descriptor or -errno.
int CreateTemporaryAt(int dfd, const std::string& tmp, mode_t mode)
{
    ::unlinkat(dfd, tmp.c_str(), 0);
    return CreateNewAt(dfd, tmp, mode);
}

// Ends a temporary written through fd (rc: the writing's error, 0 when it
// went well): fsyncs and closes fd, then renames tmp over path (bReplace) or
// links it to path. On failure tmp is removed. The folder is not synced.
int FinishTemporaryAt(int dfd, int fd, const std::string& tmp, const std::string& path, bool bReplace, int rc)
{
    if (rc == 0 && ::fsync(fd) != 0)
        rc = errno;
    if (::close(fd) != 0 && rc == 0)
        rc = errno;
    if (rc == 0) {
        if (bReplace) {
            if (::renameat(dfd, tmp.c_str(), dfd, path.c_str()) != 0)
                rc = errno;
        } else {
            // A hard link never replaces an existing file.
            if (::linkat(dfd, tmp.c_str(), dfd, path.c_str(), 0) != 0)
                rc = errno;
            ::unlinkat(dfd, tmp.c_str(), 0);
        }
    }
    if (rc != 0)
        ::unlinkat(dfd, tmp.c_str(), 0);
    return rc;
}

// Writes tmp anew inside dfd, then renames it over path (bReplace) or links
// it to path; on failure tmp is removed. The folder is not synced.
int WriteViaAt(int dfd, const std::string& tmp, const std::string& path, const std::string& bytes, mode_t mode,
               bool bReplace)
{
    const int fd = CreateTemporaryAt(dfd, tmp, mode);
    if (fd < 0)
        return -fd;
    return FinishTemporaryAt(dfd, fd, tmp, path, bReplace, WriteAll(fd, bytes.data(), bytes.size()));
}

// Writes a temporary of CreateUniqueTemporaryAt for name, then renames it
// over name (bReplace) or links it to name; on failure the temporary is
// removed. The folder is not synced.
int WriteViaUniqueAt(int dfd, const std::string& name, const std::string& bytes, mode_t mode, bool bReplace)
{
    std::string tmp;
    const int fd = CreateUniqueTemporaryAt(dfd, name, mode, tmp);
    if (fd < 0)
        return -fd;
    return FinishTemporaryAt(dfd, fd, tmp, name, bReplace, WriteAll(fd, bytes.data(), bytes.size()));
}

} // namespace

std::string UniqueName(const std::string& prefix, const std::string& suffix)
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[12] = {};
    size_t nGot = 0;
    while (nGot < sizeof random) {
        const ssize_t n = ::getrandom(random + nGot, sizeof random - nGot, 0);
        if (n > 0) {
            nGot += static_cast<size_t>(n);
        } else if (errno != EINTR) {
            // No random source: a name that is merely new. The exclusive
            // create still opens nothing planted at it.
            static std::atomic<uint64_t> s_nCount {0};
            uint64_t n64 = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
                ^ (static_cast<uint64_t>(::getpid()) << 40) ^ s_nCount++;
            for (size_t i = 0; i < sizeof random; ++i, n64 = n64 * 6364136223846793005ULL + 1442695040888963407ULL)
                random[i] = static_cast<unsigned char>(n64 >> 56);
            break;
        }
    }
    std::string name = prefix;
    for (unsigned char c : random)
        name += kChars[c % (sizeof kChars - 1)];
    return name + suffix;
}

int CreateUniqueTemporaryAt(int dfd, const std::string& name, mode_t mode, std::string& tmpName)
{
    // A name already taken (by chance, or by someone who saw it) is passed
    // over for a fresh one.
    int fd = -EEXIST;
    for (int nTry = 0; nTry < 16 && fd == -EEXIST; ++nTry) {
        tmpName = UniqueName(name + ".", ".tmp");
        fd = CreateNewAt(dfd, tmpName, mode);
    }
    return fd;
}

int SyncFolderOf(const std::string& path)
{
    int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return errno;
    int rc = ::fsync(dfd) == 0 ? 0 : errno;
    ::close(dfd);
    return rc;
}

int WriteAtomic(const std::string& path, const std::string& bytes, mode_t mode)
{
    return WriteVia(path + ".tmp", path, bytes, mode, true);
}

int WriteVia(const std::string& tmp, const std::string& path, const std::string& bytes, mode_t mode, bool bReplace)
{
    const int rc = WriteViaAt(AT_FDCWD, tmp, path, bytes, mode, bReplace);
    if (rc == 0)
        SyncFolderOf(path);
    return rc;
}

int CreateTemporary(const std::string& tmp, mode_t mode)
{
    return CreateTemporaryAt(AT_FDCWD, tmp, mode);
}

int ReplaceWithTemporary(int fd, const std::string& tmp, const std::string& path)
{
    const int rc = FinishTemporaryAt(AT_FDCWD, fd, tmp, path, true, 0);
    return rc != 0 ? rc : SyncFolderOf(path);
}

int WriteAtomicAt(int dfd, const std::string& name, const std::string& bytes, mode_t mode)
{
    const int rc = WriteViaUniqueAt(dfd, name, bytes, mode, true);
    if (rc == 0)
        ::fsync(dfd);
    return rc;
}

int WriteNewAt(int dfd, const std::string& name, const std::string& bytes, mode_t mode)
{
    const int rc = WriteViaUniqueAt(dfd, name, bytes, mode, false);
    if (rc == 0)
        ::fsync(dfd);
    return rc;
}

int OpenRegular(const std::string& path, struct stat& st)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -errno;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int rc = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return -rc;
    }
    return fd;
}

int ReadWhole(const std::string& path, std::string& out, size_t nMax)
{
    out.clear();
    struct stat st { };
    int fd = OpenRegular(path, st);
    if (fd < 0)
        return -fd;
    if (static_cast<unsigned long long>(st.st_size) > nMax) {
        ::close(fd);
        return EFBIG;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    int rc = ReadRest(fd, out, nMax);
    ::close(fd);
    return rc;
}

int ReadRest(int fd, std::string& out, size_t nMax)
{
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            out.clear();
            return errno;
        }
        if (r == 0)
            return 0;
        if (static_cast<size_t>(r) > nMax - out.size()) {
            out.clear();
            return EFBIG;
        }
        out.append(buf, static_cast<size_t>(r));
    }
}

std::string RenameAside(const std::string& path)
{
    const std::string aside = path + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return {};
    return aside;
}

} // namespace zfile
