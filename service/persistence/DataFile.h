// One data file of the service folder: its load, tried again when the file
// exists but cannot be read, and its saves, which write only content that
// changed and never overwrite a file that could not be read.
//
// A save knows the content on disk in two ways: by the hashes of the file's
// bytes, taken as the file is loaded or written (a save that finds it wrote
// the same bytes drops its temporary file), and, for content hashed before
// it is written, by that hash (such a save is skipped before any file is
// opened).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "common/archive/ByteHash.h"

class CArchive;

class CDataFile {
public:
    enum class LoadResult {
        Missing, // no such file: the collection is empty
        Loaded,  // read whole
        Failed,  // exists but could not be opened or read whole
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

    // Reads the file of strFolder whole and hands its bytes to fnRead, which
    // throws on malformed content; the hashes of a file read are kept. A
    // missing file is empty at once; any other failure is tried again, up to
    // kLoadTries tries retryWait apart (a stop of the service ends the
    // waiting). A file that failed is renamed aside by the next Save before
    // anything is written.
    LoadResult Load(const std::string& strFolder, const std::function<void(const std::string&)>& fnRead,
                    std::chrono::milliseconds retryWait);

    // Content with this hash is on disk already: a save of it is skipped.
    void SetWritten(size_t nHash) { m_nWrittenHash = nHash; }
    bool IsWritten(std::optional<size_t> nHash) const { return nHash && nHash == m_nWrittenHash; }

    // Writes the file of strFolder atomically: fnStore streams the content
    // into NAME.tmp through the archive's bounded buffers, then the
    // temporary is fsync'ed and renamed over NAME, unless its bytes are those
    // of the file last loaded or written: then it is removed, nothing on
    // disk changes and the save counts as done. When the load failed, the
    // original is first renamed to NAME.bad-<time> and that is logged; when
    // that rename fails nothing is written. nHash is the content's hash.
    // The content counts as on disk (its hashes kept) only once the file is
    // in place. A failure throws (the message gives the system's reason)
    // and leaves the previous file and no temporary, so that the next save
    // writes the content again.
    void Save(const std::string& strFolder, std::optional<size_t> nHash, const std::function<void(CArchive&)>& fnStore);

    // Held by a save from taking its snapshot to writing it, so that two
    // saves of the file never cross.
    std::mutex m_csSave;

private:
    const std::string m_strName;
    std::optional<size_t> m_nWrittenHash;          // of the content on disk, when it was hashed before
    std::optional<CChunkHashes> m_arrWrittenBytes; // of the bytes on disk
    bool m_bRenameAside = false;                   // the load failed: keep the original
    std::string m_strLoadFailure;                  // why it failed, for the log
};
