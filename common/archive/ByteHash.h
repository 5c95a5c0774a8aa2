// The hashes a file's bytes are compared by: one per chunk of kChunkSize
// bytes, the last chunk possibly shorter. Two files hold the same bytes when
// their lists are equal; a writer that keeps the list of the file it
// replaces learns at the first differing chunk that the new file differs.
// The hash is made for speed (the xxHash library's XXH3, 64 bits); the
// service keeps the list of each data file it saves in the file's digest
// (DataFileDigest.h), where a chunk is the smallest part of a damaged file
// that it can tell apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

using CChunkHashes = std::vector<uint64_t>;

uint64_t HashBytes(std::string_view str);
// The hash of the pieces' bytes end to end: that of the joined text, for a
// key kept in pieces (a port's device, "/" and interface index).
uint64_t HashBytes(std::initializer_list<std::string_view> pieces);

class CChunkHasher {
public:
    static constexpr size_t kChunkSize = size_t {1} << 16;

    CChunkHasher();
    ~CChunkHasher();
    CChunkHasher(CChunkHasher&&) noexcept;
    CChunkHasher& operator=(CChunkHasher&&) noexcept;

    // Adds the next bytes of the stream.
    void Add(std::string_view bytes);
    // The hashes of the chunks completed so far.
    const CChunkHashes& Done() const { return m_arrHashes; }
    // Completes the last, shorter chunk and hands over the list; an empty
    // stream has none. The hasher starts again empty.
    CChunkHashes Finish();

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
    size_t m_nInChunk = 0; // bytes of the open chunk
    CChunkHashes m_arrHashes;
};

// The list of bytes given whole.
CChunkHashes HashChunks(std::string_view bytes);
