// The daily alert archive: a file per local day in the settings' archive
// folder, "%Y%m%d_AutoArchive.log", holding the day's alerts in the alert
// log's layout.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/EventLog.h"

class CAlertItem;

// The largest day's file that is read back (some 300,000 alerts).
inline constexpr size_t kAutoArchiveMaxBytes = size_t {64} << 20;

// What one write of a day's file came to.
struct AutoArchiveResult {
    int nError = 0;       // 0 when the alerts were written, else an errno value
    std::string strUnfit; // why the file found there could not be used; "" when it could
    std::string strAside; // the name that file was renamed to; "" when it was not
    // When that file could not be renamed aside: what it is and whose, why
    // it stays, and the new name the alerts went to ("" when none could be
    // written).
    std::string strPlant;
    int nAsideError = 0;
    std::string strWritten;
};

// Adds copies of the alerts under their keys to the archive file strName in
// the folder open as dfd, which others may be able to write to: reads the
// file (a missing one is empty) as zfile::ReadOwnFileAt does, within
// kAutoArchiveMaxBytes, writes the whole map to a temporary of
// zfile::CreateUniqueTemporaryAt, and renames that over the file. A
// file that is unfit (a link, a pipe or anything but a regular file, another
// user's, too large, or not an alert archive) is renamed aside first and the
// alerts go into a new file; when it cannot be renamed (another user's plant
// in a sticky folder) it stays as it is and the alerts go into a new file
// of a name nobody can foresee, beside it ("NAME-<random>.log"). Any other
// read error writes nothing.
AutoArchiveResult AppendToAutoArchive(int dfd, const std::string& strName,
                                      const std::vector<std::pair<std::string, const CAlertItem*>>& arrAlerts);

// The most alerts that wait for the archive: more than a day of one alert a
// second, a third of what the largest day's file holds; some 45 MB of memory.
inline constexpr size_t kAutoArchiveMaxWaiting = 100000;

// What one Flush came to.
struct AutoArchiveFlush {
    size_t nWritten = 0;    // alerts written
    size_t nWaiting = 0;    // alerts whose file could not be written: they wait for the next Flush
    std::string strFailure; // why the first of those files could not be written; "" when none failed
};

// The alerts that still wait for the archive.
struct AutoArchiveWaiting {
    size_t nCount = 0;
    std::string strFirstKey, strLastKey; // the oldest and the newest
    size_t nDropped = 0;                 // dropped over the bound and not told yet
};

// Alerts waiting for the archive. Raising an alert only queues a copy; the
// save loop writes each day's new alerts with one read and one write of the
// day's file, so an alert storm does not rewrite the file once per alert
// while the alerts lock is held.
class CAutoArchiveQueue {
public:
    // nMaxWaiting: the most alerts that wait.
    explicit CAutoArchiveQueue(size_t nMaxWaiting = kAutoArchiveMaxWaiting);
    ~CAutoArchiveQueue();

    // Queues a copy of the alert for the archive of the day of nTime in
    // strFolder. Past the most that wait the oldest is dropped and counted.
    void Add(const std::string& strFolder, int64_t nTime, const std::string& strKey, const CAlertItem& alert);
    // Writes what is queued, one write per folder and day, in the order the
    // alerts came. fnOpenFolder opens a folder for the *at calls (-1 when it
    // cannot be used). Alerts whose folder cannot be used are dropped from
    // the archive (they stay in the alert log). The alerts of a day's file
    // that could not be written (a full disk, a read error, running out of
    // memory) stay queued, ahead of those that came since, for the next
    // Flush; the caller tells that failure. A day's file set aside or left
    // in place is logged, once until the file is written cleanly again. A
    // day's file that had to be left in place sends the rest of that day's
    // alerts to the new file named in the log. A failure of one file does
    // not keep the others from being written. Alerts dropped over the bound
    // are logged once when the dropping begins, and their count once the
    // queue is written whole.
    AutoArchiveFlush Flush(const std::function<int(const std::string& strFolder)>& fnOpenFolder);

    AutoArchiveWaiting Waiting() const;

private:
    // Logs what went wrong with the day's file strPath, once until it is
    // written cleanly again.
    void Report(const std::string& strPath, const AutoArchiveResult& result);
    // Drops the oldest alerts over the bound; under m_cs.
    void TrimToBound();

    struct Entry {
        std::string strFolder;
        std::string strFile;
        std::string strKey;
        std::unique_ptr<CAlertItem> pAlert;
    };
    const size_t m_nMaxWaiting;
    mutable std::mutex m_cs;        // the queue; taken inside the alerts lock
    std::mutex m_csFlush;           // one writer of the archive files at a time
    std::list<Entry> m_listPending; // the oldest first; a list, so that a Flush hands it back without allocating
    size_t m_nDropped = 0;          // dropped over the bound since the queue was last written whole; under m_cs
    bool m_bDropLogged = false;     // the dropping is logged; under m_csFlush
    CLogOnce m_logOnce;             // day files whose trouble is logged
    // The file a day's alerts go to instead of a day's file that could not
    // be set aside, by folder and day's file; one day a folder. Under m_csFlush.
    std::map<std::pair<std::string, std::string>, std::string> m_mapRedirects;
};
