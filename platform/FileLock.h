#pragma once
// A lock that holds between processes: flock on a lock file of its own,
// for work that reads a shared file, changes it and writes it back.
#include <chrono>
#include <string>

namespace zfile {

class CFileLock {
public:
    // Opens strPath (created with mode 0660 when missing, never through a
    // symbolic link) and waits up to bound for the exclusive lock (a
    // process that ends releases it). Held() says whether it was taken;
    // Error() the errno value when not (EWOULDBLOCK: still held by another).
    explicit CFileLock(const std::string& strPath, std::chrono::milliseconds bound = std::chrono::seconds(60));
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    int Error() const { return m_nError; }

private:
    int m_fd = -1;
    int m_nError = 0;
};

} // namespace zfile
