// The digest that the service writes beside each data file it saves,
// "NAME.sum": the file's size and the hashes of its chunks (ByteHash.h),
// for the content saved last and, while that is on its way to disk, the
// content before it (and one whose save failed at its rename). The archive itself holds no check: a byte changed
// inside a value reads as well as the value saved, and only the digest shows
// it. A file with no digest (saved by an older release) is not checked.
//
// The digest is written crash-safely before the file it describes is
// renamed into place, and names both contents, so that whatever moment a
// crash comes the file on disk matches one of them.
//
// The file is text: a first line "zandrel-digest xxh3-64 CHUNKSIZE", then
// one line per content, its size in bytes and its chunks' hashes in hex,
// then a line "check HASH", the hash of every byte before that line, so
// that a digest damaged itself is told from a data file damaged (digests
// written before have no such line and are read without it).
//
// A digest never outranks a file that its own format reads whole: one that
// is damaged itself leaves the file to its format, and a file of a size
// that no content of the digest has (a backup put back whole) is its own
// file when the archive reads it to its end (WeighDigest). A file of a
// saved size whose chunks differ is damaged, though its values parse: a
// byte changed inside a value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/archive/ByteHash.h"

inline constexpr const char* kDigestSuffix = ".sum";
// The most a digest file may hold: the digest of a file of several
// gigabytes.
inline constexpr size_t kDigestMaxBytes = 4u << 20;

struct DataFileContent {
    uint64_t nSize = 0;
    CChunkHashes arrChunks; // one hash per chunk, the last one possibly shorter

    bool operator==(const DataFileContent&) const = default;
};

struct DataFileDigest {
    std::vector<DataFileContent> arrContents; // the content saved last first
};
// The content saved, the one on disk before, and one whose rename failed.
inline constexpr size_t kDigestMaxContents = 3;

// What a file's bytes are, measured against its digest.
struct DigestCheck {
    bool bIntact = true;
    // Damaged: the bytes from the start that agree with a saved content.
    // Where the file was cut short, the bytes of the chunk it ends in cannot
    // be checked: they count up to the cut.
    uint64_t nTrusted = 0;
    // Damaged: the file is shorter than the content it agrees with longest
    // (cut short).
    bool bShort = false;
};

std::string DigestPathOf(const std::string& strDataPath);
DataFileContent ContentOf(std::string_view bytes, CChunkHashes arrChunks);

std::string FormatDigest(const DataFileDigest& digest);
// Nullopt for anything but a digest of this form and chunk size, or one
// whose check line does not hold its own hash; strWhy (when given) says
// which.
std::optional<DataFileDigest> ParseDigest(std::string_view strText, std::string* pstrWhy = nullptr);

// What is beside a data file as its digest.
struct DigestRead {
    enum class State {
        Missing, // none (an older release's file): the file is not checked
        Damaged, // there, but not a whole digest (strWhy says why): the file's format judges it
        Read,
    };
    State state = State::Missing;
    DataFileDigest digest; // when Read
    std::string strWhy;    // when Damaged
};
DigestRead ReadDigest(const std::string& strDataPath);
// Writes it crash-safely (NAME.sum.tmp, fsync, rename, the folder fsync'ed).
// Returns 0 or an errno value.
int WriteDigest(const std::string& strDataPath, const DataFileDigest& digest);

// The file's bytes, with their chunk hashes, against the digest.
DigestCheck CheckDigest(std::string_view bytes, const CChunkHashes& arrChunks, const DataFileDigest& digest);

// How a data file's bytes stand against what lies beside it as its digest.
enum class DigestStanding {
    Unchecked, // no digest, or a damaged one: the file's own format judges it
    Matches,   // a content the digest names
    OtherSize, // of a size no content it names has: a file put back whole
               // (restored or replaced) when its format reads it to its end,
               // else damaged as check says
    Differs,   // damaged as check says
};
DigestStanding WeighDigest(std::string_view bytes, const CChunkHashes& arrChunks, const DigestRead& read,
                           DigestCheck& check);
