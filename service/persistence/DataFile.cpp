#include "service/persistence/DataFile.h"

#include "common/archive/Archive.h"

#include "platform/AtomicFile.h"
#include "platform/EventLog.h"
#include "platform/Paths.h"
#include "service/core/RunState.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <system_error>
#include <unistd.h>

CDataFile::LoadResult CDataFile::Load(const std::string& strFolder, const std::function<void(CArchive&)>& fnRead,
                                      std::chrono::milliseconds retryWait)
{
    const std::string strPath = zpath::Join(strFolder, m_strName);
    std::string strFailure;
    m_damage.reset();
    for (int nTry = 0; nTry < kLoadTries; ++nTry) {
        if (nTry > 0 && !CRunState::SleepWhileRunning(retryWait))
            break;
        std::string bytes;
        const int rc = zfile::ReadWhole(strPath, bytes);
        if (rc == ENOENT) {
            m_bDigestWritten = true; // nothing on disk to describe
            return LoadResult::Missing;
        }
        if (rc != 0) {
            strFailure = std::strerror(rc);
            m_damage.reset();
            continue;
        }
        CChunkHashes arrChunks = HashChunks(bytes);
        const DigestRead digestRead = ReadDigest(strPath);
        if (digestRead.state == DigestRead::State::Damaged)
            SetDigestAside(strPath, digestRead.strWhy);
        DigestCheck check;
        const DigestStanding standing = WeighDigest(bytes, arrChunks, digestRead, check);
        if (standing == DigestStanding::OtherSize) {
            // Of a size the digest never named: a file put back whole is
            // its own file when its format reads it to its end. It is kept
            // aside all the same, and its records loaded.
            CArchive ar = CArchive::ForReading(bytes.data(), bytes.size(), m_strName);
            try {
                fnRead(ar);
                if (ar.GetBytesLeft() == 0) {
                    m_damage = CDamage {0, bytes.size(), "", true};
                    break;
                }
            } catch (const std::exception&) {
            }
        }
        // Only the bytes the digest vouches for are read.
        const uint64_t nReadable = check.bIntact ? bytes.size() : check.nTrusted;
        CArchive ar = CArchive::ForReading(bytes.data(), nReadable, m_strName);
        std::optional<CDamage> damage;
        try {
            fnRead(ar);
        } catch (const std::exception& e) {
            damage = CDamage {nReadable - ar.GetBytesLeft(), bytes.size(), e.what()};
        }
        if (!check.bIntact && (!check.bShort || !damage)) {
            // A read that ends where the digest stops vouching only shows
            // that end: the damage is the bytes that differ.
            damage = CDamage {check.nTrusted, bytes.size(),
                              check.bShort
                                  ? "it is shorter than it was saved"
                                  : "its bytes from there differ from those saved (" + m_strName + kDigestSuffix + ")"};
        }
        if (!damage) {
            m_written = ContentOf(bytes, std::move(arrChunks));
            m_bDigestWritten = standing == DigestStanding::Matches;
            return LoadResult::Loaded;
        }
        m_damage = std::move(damage);
    }
    m_bRenameAside = true;
    if (m_damage && m_damage->bReplaced)
        return LoadResult::Replaced;
    if (m_damage)
        return LoadResult::Damaged;
    m_strLoadFailure = strFailure.empty() ? "stopped" : strFailure;
    return LoadResult::Failed;
}

void CDataFile::SetDigestAside(const std::string& strPath, const std::string& strWhy)
{
    const std::string strDigest = DigestPathOf(strPath);
    const std::string strAside = zfile::RenameAside(strDigest);
    if (!strAside.empty())
        LogEvent("The digest %s is damaged (%s); it was kept as %s, and %s is judged by its own format",
                 strDigest.c_str(), strWhy.c_str(), strAside.c_str(), m_strName.c_str());
    else
        LogEvent("The digest %s is damaged (%s) and cannot be renamed aside (%s); %s is judged by its own format",
                 strDigest.c_str(), strWhy.c_str(), std::strerror(errno), m_strName.c_str());
}

namespace {

// Keeps the file at strPath as "NAME.bad-<seconds>" by a second link, so
// that NAME stays until the save renames its new content over it: a crash
// between the two leaves the file where it was. A file system without
// links has it renamed. Returns the new name, or "".
std::string KeepAside(const std::string& strPath)
{
    const std::string strAside = strPath + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (::link(strPath.c_str(), strAside.c_str()) == 0)
        return strAside;
    return zfile::RenameAside(strPath);
}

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
        const std::string strAside = KeepAside(strPath);
        const int nRenameError = strAside.empty() ? errno : 0;
        if (!strAside.empty() && m_damage && m_damage->bReplaced)
            LogEvent("The data file %s does not match its digest (restored or replaced?): %llu bytes, of a size "
                     "the digest %s%s never named, read whole; its %zu records were loaded, and the file was kept "
                     "as %s",
                     strPath.c_str(), static_cast<unsigned long long>(m_damage->nSize), m_strName.c_str(),
                     kDigestSuffix, m_nRecordsKept, strAside.c_str());
        else if (!strAside.empty() && m_damage)
            LogEvent("The data file %s is damaged at byte %llu of %llu (%s); the %zu records before it were kept, "
                     "and the damaged file was kept as %s",
                     strPath.c_str(), static_cast<unsigned long long>(m_damage->nAt),
                     static_cast<unsigned long long>(m_damage->nSize), m_damage->strWhy.c_str(), m_nRecordsKept,
                     strAside.c_str());
        else if (!strAside.empty())
            LogEvent("The data file %s could not be read (%s); it was kept as %s", strPath.c_str(),
                     m_strLoadFailure.c_str(), strAside.c_str());
        else if (nRenameError != ENOENT)
            ThrowSaveError(nRenameError, "the file could not be read and cannot be renamed aside");
        m_bRenameAside = false;
        m_damage.reset();
        m_written.reset();
        m_maybeWritten.reset();
    }
    const std::string strTmp = strPath + ".tmp";
    const int fd = zfile::CreateTemporary(strTmp, 0640);
    if (fd < 0)
        ThrowSaveError(-fd, "cannot create " + m_strName + ".tmp");
    // Every way out before the rename drops the temporary.
    auto fnDrop = [&] {
        ::close(fd);
        ::unlink(strTmp.c_str());
    };
    DataFileContent written;
    try {
        CArchive ar = CArchive::ForWritingFile(fd, m_strName, m_written ? &m_written->arrChunks : nullptr);
        fnStore(ar);
        ar.Flush();
        written.arrChunks = ar.TakeWrittenHashes();
    } catch (...) {
        // The archive's message names the cause (the system's reason for a
        // failed write).
        fnDrop();
        throw;
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0) {
        const int nError = errno;
        fnDrop();
        ThrowSaveError(nError, "cannot examine " + m_strName + ".tmp");
    }
    written.nSize = static_cast<uint64_t>(st.st_size);
    if (m_written && written == *m_written) {
        // The same bytes as on disk: the file stays as it is, and only a
        // digest it lacks is written.
        fnDrop();
        if (!m_bDigestWritten) {
            if (const int rc = WriteDigest(strPath, {{written}}); rc != 0)
                ThrowSaveError(rc, "cannot write " + m_strName + kDigestSuffix);
            m_bDigestWritten = true;
        }
        m_nWrittenHash = nHash;
        return;
    }
    // The digest first, naming the content on disk too: a crash before the
    // rename leaves a file that it names.
    DataFileDigest digest {{written}};
    if (m_written)
        digest.arrContents.push_back(*m_written);
    if (m_maybeWritten && m_maybeWritten != m_written)
        digest.arrContents.push_back(*m_maybeWritten);
    if (const int rc = WriteDigest(strPath, digest); rc != 0) {
        fnDrop();
        ThrowSaveError(rc, "cannot write " + m_strName + kDigestSuffix);
    }
    if (const int rc = zfile::ReplaceWithTemporary(fd, strTmp, strPath); rc != 0) {
        // The rename may have been done (only the folder's fsync failed):
        // the next digest names this content too.
        m_maybeWritten = std::move(written);
        ThrowSaveError(rc, "cannot replace " + m_strName);
    }
    m_maybeWritten.reset();
    // Only now is the content on disk.
    m_nWrittenHash = nHash;
    m_written = std::move(written);
    m_bDigestWritten = true;
}
