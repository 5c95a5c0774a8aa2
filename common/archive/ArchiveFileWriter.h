// Writes a file archive's full buffers on a thread of its own, so that the
// next buffer fills while the last one is written. On a regular file it also
// starts the kernel's writeback of each buffer written: a later fsync, or a
// rename over an existing file, finds most of the data on its way to disk.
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
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CArchiveFileWriter {
public:
    // fd stays open and owned by the caller; strFileName names it in errors.
    CArchiveFileWriter(int fd, std::string strFileName);
    // Stops the thread; buffers not written yet are dropped.
    ~CArchiveFileWriter();
    CArchiveFileWriter(const CArchiveFileWriter&) = delete;
    CArchiveFileWriter& operator=(const CArchiveFileWriter&) = delete;

    // Queues the first nUsed bytes of strBuffer and returns an empty buffer
    // of the same size to fill next; waits while two buffers are queued.
    std::string HandOver(std::string&& strBuffer, size_t nUsed);
    // Waits until everything queued is written.
    void Finish();

    // Buffers of nSize bytes for file archives. A few given back are kept
    // for the next save: a fresh megabyte costs page faults and zeroing.
    static std::string TakeBuffer(size_t nSize);
    static void GiveBackBuffer(std::string&& strBuffer);

private:
    void Run();
    // Throws the kept write error, if any (the mutex is held).
    void ThrowIfFailed() const;

    const int m_fd;
    const std::string m_strFileName;
    bool m_bRegular = false; // writeback is started for regular files only
    uint64_t m_nOffset = 0;  // bytes written so far (the writer thread's)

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
