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
// one line per content, its size in bytes and its chunks' hashes in hex.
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
// Nullopt for anything but a digest of this form and chunk size.
std::optional<DataFileDigest> ParseDigest(std::string_view strText);

// The digest beside strDataPath: nullopt when there is none or it cannot be
// read as one (the file is then not checked).
std::optional<DataFileDigest> ReadDigest(const std::string& strDataPath);
// Writes it crash-safely (NAME.sum.tmp, fsync, rename, the folder fsync'ed).
// Returns 0 or an errno value.
int WriteDigest(const std::string& strDataPath, const DataFileDigest& digest);

// The file's bytes, with their chunk hashes, against the digest.
DigestCheck CheckDigest(std::string_view bytes, const CChunkHashes& arrChunks, const DataFileDigest& digest);
