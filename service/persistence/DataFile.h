// One data file of the service folder: its load, tried again when the file
// exists but cannot be read, and its saves, which write only content that
// changed and never overwrite a file that could not be read.
//
// A save knows the content on disk in two ways: by the hashes of the file's
// bytes, taken as the file is loaded or written (a save that finds it wrote
// the same bytes drops its temporary file), and, for content hashed before
// it is written, by that hash (such a save is skipped before any file is
// opened).
//
// Each save writes the file's digest beside it first ("NAME.sum",
// DataFileDigest.h), naming the new content and the one on disk, and then
// renames the file into place. A load checks the file against its digest
// when there is one (WeighDigest): a file that differs from every content
// saved is damaged as much as one the archive cannot read, unless it is of
// a size the digest never named and reads whole (put back whole: kept
// aside, its records loaded); a digest damaged itself is kept aside and the
// file judged by its format.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "common/datafiles/DataFileDigest.h"

class CArchive;

class CDataFile {
public:
    enum class LoadResult {
        Missing,  // no such file: the collection is empty
        Loaded,   // read whole
        Failed,   // exists but could not be opened or read: nothing was read
        Damaged,  // read up to damage: the collections hold what was read before it
        Replaced, // read whole, but of a size its digest never named (a file put back
                  // whole): its records are held, and the file is kept aside
    };

    static constexpr int kLoadTries = 5;

    explicit CDataFile(std::string strName)
        : m_strName(std::move(strName))
    {
    }
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;

    // The file's name in the folder ("Zandrel.db").
    const std::string& Name() const { return m_strName; }

    // Reads the file of strFolder whole, checks it against its digest when
    // there is one, and hands fnRead an archive over its bytes, or over
    // those before the damage the digest shows; fnRead throws on malformed
    // content and keeps what it read before. The hashes of a file read are
    // kept. A missing file is empty at once; any other failure is tried
    // again, up to kLoadTries tries retryWait apart (a stop of the service
    // ends the waiting). A file that failed or is damaged, or was put back
    // whole (Replaced), is kept aside by the next Save before anything is
    // written.
    LoadResult Load(const std::string& strFolder, const std::function<void(CArchive&)>& fnRead,
                    std::chrono::milliseconds retryWait);
    // After a load found damage: how many records the collections kept, for
    // the line that the save which puts the file aside writes.
    void SetRecordsKept(size_t nRecords) { m_nRecordsKept = nRecords; }
    // The load found damage and the file is still to be put aside.
    bool IsDamaged() const { return m_bRenameAside && m_damage.has_value(); }

    // Content with this hash is on disk already, with its digest: a save of
    // it is skipped.
    void SetWritten(size_t nHash) { m_nWrittenHash = nHash; }
    bool IsWritten(std::optional<size_t> nHash) const
    {
        return nHash && nHash == m_nWrittenHash && m_bDigestWritten && !m_bRenameAside;
    }

    // Writes the file of strFolder atomically: fnStore streams the content
    // into NAME.tmp through the archive's bounded buffers, then the digest
    // is written and the temporary fsync'ed and renamed over NAME, unless
    // its bytes are those of the file last loaded or written: then it is
    // removed, nothing but a missing digest is written and the save counts
    // as done. When the load failed, the original is first kept as
    // NAME.bad-<time> (a second link, so that NAME stays until the new
    // content replaces it; renamed where links cannot be made) and one line
    // says so (for a damaged file, where the damage starts and how many
    // records were kept; for one put back whole, that it does not match its
    // digest); when that fails nothing is written. nHash is the content's hash. The content counts
    // as on disk (its hashes kept) only once the file is in place. A failure
    // throws (the message gives the system's reason) and leaves the previous
    // file and no temporary, so that the next save writes the content again.
    void Save(const std::string& strFolder, std::optional<size_t> nHash, const std::function<void(CArchive&)>& fnStore);

    // Held by a save from taking its snapshot to writing it, so that two
    // saves of the file never cross.
    std::mutex m_csSave;

private:
    // Where a load found the file damaged.
    struct CDamage {
        uint64_t nAt = 0;   // the first byte that could not be read or differs
        uint64_t nSize = 0; // of the file
        std::string strWhy;
        bool bReplaced = false; // read whole, of a size the digest never named
    };

    // Renames a damaged digest aside, with a line: the file is then judged
    // by its own format, and its next save writes a digest again.
    void SetDigestAside(const std::string& strPath, const std::string& strWhy);

    const std::string m_strName;
    std::optional<size_t> m_nWrittenHash;          // of the content on disk, when it was hashed before
    std::optional<DataFileContent> m_written;      // the size and chunk hashes of the bytes on disk
    std::optional<DataFileContent> m_maybeWritten; // of a save whose rename may or may not have happened
    bool m_bDigestWritten = false;                 // the digest on disk names m_written
    bool m_bRenameAside = false;                   // the load failed: keep the original
    std::string m_strLoadFailure;                  // why it failed, for the log
    std::optional<CDamage> m_damage;               // the load read it up to damage
    size_t m_nRecordsKept = 0;
};
