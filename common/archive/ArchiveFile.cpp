#include "common/archive/ArchiveFile.h"

#include "common/archive/RecordArena.h"
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

[[noreturn]] void ThrowFileError(const std::string& strWhat, const std::string& strPath, int nError)
{
    throw CArchiveException(CArchiveException::fileError, strWhat + " " + strPath + ": " + std::strerror(nError));
}

class CFd {
public:
    explicit CFd(int fd)
        : m_fd(fd)
    {
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    ~CFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    int Release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Opens the file for reading without waiting (a FIFO without a writer
// would hold a blocking open for good), then makes its reads block as
// usual; -1 with errno ENOENT when it does not exist.
int OpenForReading(const std::string& strPath)
{
    int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT)
            ThrowFileError("cannot open", strPath, errno);
        return fd;
    }
    CFd owned(fd);
    const int nFlags = ::fcntl(fd, F_GETFL);
    if (nFlags < 0 || ::fcntl(fd, F_SETFL, nFlags & ~O_NONBLOCK) < 0)
        ThrowFileError("cannot open", strPath, errno);
    return owned.Release();
}

// Reads up to nSize bytes into p; returns the number read (less at the end
// of the file).
size_t ReadFully(int fd, char* p, size_t nSize, const std::string& strPath)
{
    size_t nDone = 0;
    while (nDone < nSize) {
        ssize_t n = ::read(fd, p + nDone, nSize - nDone);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError("cannot read", strPath, errno);
        }
        if (n == 0)
            break;
        nDone += static_cast<size_t>(n);
    }
    return nDone;
}

// The size of an open file as far as fstat knows it (0 for pipes and the like).
size_t KnownSize(int fd, const std::string& strPath)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        ThrowFileError("cannot examine", strPath, errno);
    return S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
}

} // namespace

std::string FileNameOf(const std::string& strPath)
{
    size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

bool ReadWholeFile(const std::string& strPath, std::string& strBytes)
{
    CFd fd(OpenForReading(strPath));
    if (fd.Get() < 0)
        return false;
    strBytes.resize(KnownSize(fd.Get(), strPath));
    strBytes.resize(ReadFully(fd.Get(), strBytes.data(), strBytes.size(), strPath));
    // The file may have grown since fstat, or have no known size.
    char ach[65536];
    while (size_t n = ReadFully(fd.Get(), ach, sizeof ach, strPath))
        strBytes.append(ach, n);
    return true;
}

bool LoadArchiveFile(const std::string& strPath, const std::function<void(CArchive&)>& fnLoad)
{
    CFd fd(OpenForReading(strPath));
    if (fd.Get() < 0)
        return false;
    struct stat st { };
    if (::fstat(fd.Get(), &st) != 0)
        ThrowFileError("cannot examine", strPath, errno);
    if (!S_ISREG(st.st_mode))
        throw CArchiveException(CArchiveException::fileError, "cannot read " + strPath + ": not a regular file");
    CArchive ar = CArchive::ForReadingFile(fd.Get(), static_cast<uint64_t>(st.st_size), FileNameOf(strPath));
    // The records loaded take about 1.75 times their size in the file; the
    // memory for them is faulted in while they are read.
    CRecordArena::CPrefault prefault(static_cast<size_t>(st.st_size) / 4 * 7);
    fnLoad(ar);
    return true;
}

void SaveArchiveFile(const std::string& strPath, const std::function<void(CArchive&)>& fnStore,
                     const std::string& strTmpPath)
{
    std::string strTmp = strTmpPath.empty() ? strPath + ".tmp" : strTmpPath;
    const int fdTmp = zfile::CreateTemporary(strTmp, 0640);
    if (fdTmp < 0)
        ThrowFileError("cannot create", strTmp, -fdTmp);
    CFd fd(fdTmp);
    CArchive ar = CArchive::ForWritingFile(fd.Get(), FileNameOf(strTmp));
    fnStore(ar);
    ar.Flush();
    if (const int rc = zfile::ReplaceWithTemporary(fd.Release(), strTmp, strPath); rc != 0)
        ThrowFileError("cannot replace", strPath, rc);
}
