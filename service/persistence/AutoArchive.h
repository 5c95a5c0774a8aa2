// The daily alert archive: a file per local day in the settings' archive
// folder, "%Y%m%d_AutoArchive.log", holding the day's alerts in the alert
// log's layout.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CAlertItem;

// Adds copies of the alerts under their keys to the archive file strName in
// the folder open as dfd: reads the file (a missing one is empty), writes the
// whole map to strName followed by ".tmp" (created anew, never through a
// link), and renames that over the file. A file that exists but cannot be
// read whole is left as it is and nothing is written. Returns 0 or an errno
// value (EBADMSG for malformed content).
int AppendToAutoArchive(int dfd, const std::string& strName,
                        const std::vector<std::pair<std::string, const CAlertItem*>>& arrAlerts);

// Alerts waiting for the archive. Raising an alert only queues a copy; the
// save loop writes each day's new alerts with one read and one write of the
// day's file, so an alert storm does not rewrite the file once per alert
// while the alerts lock is held.
class CAutoArchiveQueue {
public:
    CAutoArchiveQueue();
    ~CAutoArchiveQueue();

    // Queues a copy of the alert for the archive of the day of nTime in
    // strFolder.
    void Add(const std::string& strFolder, int64_t nTime, const std::string& strKey, const CAlertItem& alert);
    // Writes what is queued, one write per folder and day, in the order the
    // alerts came. fnOpenFolder opens a folder for the *at calls (-1 when it
    // cannot be used). Alerts whose folder or file cannot be used are
    // dropped from the archive (they stay in the alert log). Returns how many
    // alerts were written.
    size_t Flush(const std::function<int(const std::string& strFolder)>& fnOpenFolder);

private:
    struct Entry {
        std::string strFolder;
        std::string strFile;
        std::string strKey;
        std::unique_ptr<CAlertItem> pAlert;
    };
    std::mutex m_cs;      // the queue; taken inside the alerts lock
    std::mutex m_csFlush; // one writer of the archive files at a time
    std::vector<Entry> m_arrPending;
};
