#include "common/archive/ArchiveFile.h"

#include "common/archive/RecordArena.h"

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

// Opens the file for reading; -1 with errno ENOENT when it does not exist.
int OpenForReading(const std::string& strPath)
{
    int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        ThrowFileError("cannot open", strPath, errno);
    return fd;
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

void WriteFully(int fd, std::string_view bytes, const std::string& strPath)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError("cannot write", strPath, errno);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

std::string FolderOf(const std::string& strPath)
{
    size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

int CreateTemporary(const std::string& strTmpPath)
{
    int fd = ::open(strTmpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0640);
    if (fd < 0)
        ThrowFileError("cannot create", strTmpPath, errno);
    return fd;
}

// Flushes and closes the written temporary file, renames it over the final
// name and flushes the folder.
void Publish(int fdTmp, const std::string& strTmpPath, const std::string& strPath)
{
    CFd fd(fdTmp);
    if (::fsync(fd.Get()) != 0)
        ThrowFileError("cannot flush", strTmpPath, errno);
    if (::close(fd.Release()) != 0)
        ThrowFileError("cannot close", strTmpPath, errno);
    if (::rename(strTmpPath.c_str(), strPath.c_str()) != 0)
        ThrowFileError("cannot replace", strPath, errno);
    std::string strFolder = FolderOf(strPath);
    CFd fdFolder(::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fdFolder.Get() < 0 || ::fsync(fdFolder.Get()) != 0)
        ThrowFileError("cannot flush folder", strFolder, errno);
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
        ThrowFileError("not a regular file:", strPath, EINVAL);
    CArchive ar = CArchive::ForReadingFile(fd.Get(), static_cast<uint64_t>(st.st_size), FileNameOf(strPath));
    // The records loaded take about 1.75 times their size in the file; the
    // memory for them is faulted in while they are read.
    CRecordArena::CPrefault prefault(static_cast<size_t>(st.st_size) / 4 * 7);
    fnLoad(ar);
    return true;
}

void WriteFileAtomically(const std::string& strPath, std::string_view bytes, const std::string& strTmpPath)
{
    CFd fd(CreateTemporary(strTmpPath));
    WriteFully(fd.Get(), bytes, strTmpPath);
    Publish(fd.Release(), strTmpPath, strPath);
}

void SaveArchiveFile(const std::string& strPath, const std::function<void(CArchive&)>& fnStore,
                     const std::string& strTmpPath)
{
    std::string strTmp = strTmpPath.empty() ? strPath + ".tmp" : strTmpPath;
    CFd fd(CreateTemporary(strTmp));
    CArchive ar = CArchive::ForWritingFile(fd.Get(), FileNameOf(strTmp));
    fnStore(ar);
    ar.Flush();
    Publish(fd.Release(), strTmp, strPath);
}
