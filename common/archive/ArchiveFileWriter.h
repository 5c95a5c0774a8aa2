// Writes a file archive's full buffers on a thread of its own, so that the
// next buffer fills while the last one is written, and hashes the bytes as
// they are written (ByteHash.h). On a regular file it also starts the
// kernel's writeback of each buffer written: a later fsync, or a rename over
// an existing file, finds most of the data on its way to disk. Given the
// hashes of the file the new one is to replace, it starts the writeback
// only from the first chunk that differs: until then the new file may still
// turn out the same and be dropped.
//
// The archive hands over each full buffer and gets an empty one back. A
// write error is kept and thrown (fileError) at the next hand-over or at
// Finish; the buffers after a failed write are dropped.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "common/archive/ByteHash.h"

class CArchiveFileWriter {
public:
    // fd stays open and owned by the caller; strFileName names it in errors.
    // pWrittenBefore: the chunk hashes of the file to be replaced, if known.
    CArchiveFileWriter(int fd, std::string strFileName, const CChunkHashes* pWrittenBefore = nullptr);
    // Stops the thread; buffers not written yet are dropped.
    ~CArchiveFileWriter();
    CArchiveFileWriter(const CArchiveFileWriter&) = delete;
    CArchiveFileWriter& operator=(const CArchiveFileWriter&) = delete;

    // Queues the first nUsed bytes of strBuffer and returns an empty buffer
    // of the same size to fill next; waits while two buffers are queued.
    std::string HandOver(std::string&& strBuffer, size_t nUsed);
    // Waits until everything queued is written.
    void Finish();
    // After Finish: the chunk hashes of everything written.
    CChunkHashes TakeHashes();

    // Buffers of nSize bytes for file archives. A few given back are kept
    // for the next save: a fresh megabyte costs page faults and zeroing.
    static std::string TakeBuffer(size_t nSize);
    static void GiveBackBuffer(std::string&& strBuffer);

private:
    void Run();
    // Throws the kept write error, if any (the mutex is held).
    void ThrowIfFailed() const;
    // Hashes the bytes just written and starts their writeback once the file
    // differs from the one it replaces (the writer thread's).
    void Written(std::string_view bytes);

    const int m_fd;
    const std::string m_strFileName;
    bool m_bRegular = false; // writeback is started for regular files only
    // The writer thread's: bytes written so far, the writeback started up to
    // m_nWritebackEnd, the hashes of the bytes and of the file replaced.
    uint64_t m_nOffset = 0;
    uint64_t m_nWritebackEnd = 0;
    CChunkHasher m_hasher;
    std::optional<CChunkHashes> m_arrBefore;
    size_t m_nChunksCompared = 0;
    bool m_bDiffers; // from the file replaced, or that file is unknown

    std::mutex m_mutex;
    std::condition_variable m_cvWork; // to the thread: a buffer is queued, or stop
    std::condition_variable m_cvDone; // to the archive: a buffer is written
    std::deque<std::pair<std::string, size_t>> m_queue;
    std::vector<std::string> m_arrFree;
    bool m_bBusy = false; // the thread is writing a buffer taken from the queue
    bool m_bStop = false;
    int m_nError = 0; // errno of the first failed write

    std::thread m_thread; // last: starts once the members above exist
};
