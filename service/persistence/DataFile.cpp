#include "service/persistence/DataFile.h"

#include "common/archive/Archive.h"

#include "platform/AtomicFile.h"
#include "platform/EventLog.h"
#include "platform/Paths.h"
#include "service/core/RunState.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>
#include <unistd.h>

CDataFile::LoadResult CDataFile::Load(const std::string& strFolder,
                                      const std::function<void(const std::string&)>& fnRead,
                                      std::chrono::milliseconds retryWait)
{
    const std::string strPath = zpath::Join(strFolder, m_strName);
    std::string strFailure;
    for (int nTry = 0; nTry < kLoadTries; ++nTry) {
        if (nTry > 0 && !CRunState::SleepWhileRunning(retryWait))
            break;
        std::string bytes;
        const int rc = zfile::ReadWhole(strPath, bytes);
        if (rc == ENOENT)
            return LoadResult::Missing;
        if (rc != 0) {
            strFailure = std::strerror(rc);
            continue;
        }
        try {
            fnRead(bytes);
            m_arrWrittenBytes = HashChunks(bytes);
            return LoadResult::Loaded;
        } catch (const std::exception& e) {
            strFailure = e.what();
        }
    }
    m_bRenameAside = true;
    m_strLoadFailure = strFailure.empty() ? "stopped" : strFailure;
    return LoadResult::Failed;
}

namespace {

[[noreturn]] void ThrowSaveError(int nError, const std::string& strWhat)
{
    throw std::system_error(nError, std::generic_category(), strWhat);
}

} // namespace

void CDataFile::Save(const std::string& strFolder, std::optional<size_t> nHash,
                     const std::function<void(CArchive&)>& fnStore)
{
    const std::string strPath = zpath::Join(strFolder, m_strName);
    if (m_bRenameAside) {
        const std::string strAside = zfile::RenameAside(strPath);
        const int nRenameError = strAside.empty() ? errno : 0;
        if (!strAside.empty())
            LogEvent("The data file %s could not be read (%s); it was kept as %s", strPath.c_str(),
                     m_strLoadFailure.c_str(), strAside.c_str());
        else if (nRenameError != ENOENT)
            ThrowSaveError(nRenameError, "the file could not be read and cannot be renamed aside");
        m_bRenameAside = false;
    }
    const std::string strTmp = strPath + ".tmp";
    const int fd = zfile::CreateTemporary(strTmp, 0640);
    if (fd < 0)
        ThrowSaveError(-fd, "cannot create " + m_strName + ".tmp");
    CChunkHashes arrBytes;
    try {
        CArchive ar = CArchive::ForWritingFile(fd, m_strName, m_arrWrittenBytes ? &*m_arrWrittenBytes : nullptr);
        fnStore(ar);
        ar.Flush();
        arrBytes = ar.TakeWrittenHashes();
    } catch (...) {
        // The archive's message names the cause (the system's reason for a
        // failed write).
        ::close(fd);
        ::unlink(strTmp.c_str());
        throw;
    }
    if (arrBytes == m_arrWrittenBytes) {
        // The same bytes as on disk: the file stays as it is.
        ::close(fd);
        ::unlink(strTmp.c_str());
        m_nWrittenHash = nHash;
        return;
    }
    if (const int rc = zfile::ReplaceWithTemporary(fd, strTmp, strPath); rc != 0)
        ThrowSaveError(rc, "cannot replace " + m_strName);
    // Only now is the content on disk.
    m_nWrittenHash = nHash;
    m_arrWrittenBytes = std::move(arrBytes);
}
