/*
 * Moves file writes off the archive's thread through a short queue guarded by one mutex. HandOver
 * queues a full buffer and passes back a recycled or new one; Run takes the buffers out in order,
 * writes each without holding the mutex, then has Written hash it and start its writeback. Spent
 * buffers come back through m_arrFree and, at destruction, go to a process-wide cache for later
 * writers. Finish must come before TakeHashes, and before destruction if the queued bytes matter.
 */
#include "common/archive/ArchiveFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/archive/ArchiveException.h"

CArchiveFileWriter::CArchiveFileWriter(int fd, std::string strFileName, const CChunkHashes* pWrittenBefore)
    : m_fd(fd),
      m_strFileName(std::move(strFileName)),
      m_bDiffers(pWrittenBefore == nullptr)
{
    if (pWrittenBefore != nullptr)
        m_arrBefore = *pWrittenBefore;
    struct stat st { };
    // A failed fstat is no error here: it only leaves writeback off.
    m_bRegular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Started in the body, since the thread reads m_arrBefore and m_bRegular without a lock and
    // both must be set by then.
    m_thread = std::thread([this] { Run(); });
}

CArchiveFileWriter::~CArchiveFileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_cvWork.notify_one();
    m_thread.join();
    // Once the thread is joined, nothing else touches m_arrFree, so no lock is taken.
    for (std::string& strBuffer : m_arrFree)
        GiveBackBuffer(std::move(strBuffer));
}

namespace {

struct CBufferCache {
    static constexpr size_t nMaxKept = 4;
    static constexpr size_t nMaxKeptSize = size_t {2} << 20; // a buffer grown for a huge text goes
    std::mutex mutex;
    std::vector<std::string> arrKept;
};

// Never destroyed: archives may be written while the program ends.
CBufferCache& BufferCache()
{
    static CBufferCache* pCache = new CBufferCache;
    return *pCache;
}

} // namespace

std::string CArchiveFileWriter::TakeBuffer(size_t nSize)
{
    std::string strBuffer;
    {
        CBufferCache& cache = BufferCache();
        std::lock_guard lock(cache.mutex);
        if (!cache.arrKept.empty()) {
            strBuffer = std::move(cache.arrKept.back());
            cache.arrKept.pop_back();
        }
    }
    // Only bytes added by the resize are zeroed; a reused buffer still holds old content.
    strBuffer.resize(nSize);
    return strBuffer;
}

void CArchiveFileWriter::GiveBackBuffer(std::string&& strBuffer)
{
    if (strBuffer.empty() || strBuffer.capacity() > CBufferCache::nMaxKeptSize)
        return;
    CBufferCache& cache = BufferCache();
    std::lock_guard lock(cache.mutex);
    if (cache.arrKept.size() < CBufferCache::nMaxKept)
        cache.arrKept.push_back(std::move(strBuffer));
}

void CArchiveFileWriter::ThrowIfFailed() const
{
    if (m_nError != 0)
        throw CArchiveException(CArchiveException::fileError,
                                "cannot write " + m_strFileName + ": " + std::strerror(m_nError));
}

std::string CArchiveFileWriter::HandOver(std::string&& strBuffer, size_t nUsed)
{
    const size_t nSize = strBuffer.size();
    std::string strNext;
    {
        std::unique_lock lock(m_mutex);
        // With two buffers queued, one being written and one being filled, at most four are in
        // use. An error also ends the wait, as the failed buffer will never be followed by another
        // write.
        m_cvDone.wait(lock, [this] { return m_queue.size() < 2 || m_nError != 0; });
        ThrowIfFailed();
        m_queue.emplace_back(std::move(strBuffer), nUsed);
        if (!m_arrFree.empty()) {
            strNext = std::move(m_arrFree.back());
            m_arrFree.pop_back();
        }
    }
    m_cvWork.notify_one();
    if (strNext.empty())
        return TakeBuffer(nSize);
    strNext.resize(nSize);
    return strNext;
}

void CArchiveFileWriter::Finish()
{
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough: the last buffer leaves it before it is written, and m_bBusy
    // covers that gap.
    m_cvDone.wait(lock, [this] { return (m_queue.empty() && !m_bBusy) || m_nError != 0; });
    ThrowIfFailed();
}

CChunkHashes CArchiveFileWriter::TakeHashes()
{
    std::lock_guard lock(m_mutex);
    return m_hasher.Finish();
}

void CArchiveFileWriter::Written(std::string_view bytes)
{
    m_hasher.Add(bytes);
    m_nOffset += bytes.size();
    const CChunkHashes& arrDone = m_hasher.Done();
    // Only completed chunks are compared. If the old file had 2 chunks and these matched, a
    // completed third one counts as a difference.
    for (; !m_bDiffers && m_nChunksCompared < arrDone.size(); ++m_nChunksCompared)
        m_bDiffers =
            m_nChunksCompared >= m_arrBefore->size() || arrDone[m_nChunksCompared] != (*m_arrBefore)[m_nChunksCompared];
    // m_nWritebackEnd stands still while the files match, so the first start also covers what was
    // held back: after 1 MiB alike and a differing second MiB, the range is 0 to 2 MiB.
    if (m_bDiffers && m_bRegular) {
        // Only a start: nothing waits for the disk here.
        ::sync_file_range(m_fd, static_cast<off64_t>(m_nWritebackEnd),
                          static_cast<off64_t>(m_nOffset - m_nWritebackEnd), SYNC_FILE_RANGE_WRITE);
        m_nWritebackEnd = m_nOffset;
    }
}

void CArchiveFileWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cvWork.wait(lock, [this] { return !m_queue.empty() || m_bStop; });
        if (m_bStop)
            return;
        auto [strBuffer, nUsed] = std::move(m_queue.front());
        m_queue.pop_front();
        m_bBusy = true;
        // Writing unlocked lets HandOver queue the next buffer meanwhile.
        lock.unlock();

        int nError = 0;
        const char* p = strBuffer.data();
        size_t nLeft = nUsed;
        while (nLeft > 0) {
            ssize_t n = ::write(m_fd, p, nLeft);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                nError = errno;
                break;
            }
            p += n;
            nLeft -= static_cast<size_t>(n);
        }
        if (nError == 0)
            Written(std::string_view(strBuffer.data(), nUsed));

        lock.lock();
        m_bBusy = false;
        if (nError != 0 && m_nError == 0) {
            m_nError = nError;
            m_queue.clear(); // nothing after a failed write goes to the file
        }
        m_arrFree.push_back(std::move(strBuffer));
        m_cvDone.notify_all();
    }
}
