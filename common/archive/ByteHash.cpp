/*
 * Computes XXH3 hashes of whole texts, of texts given in pieces, and of byte streams cut into
 * fixed chunks. CChunkHasher carries an open chunk from one Add to the next, so the hashes depend
 * on the bytes and not on how the calls split them.
 */
#include "common/archive/ByteHash.h"

#include <algorithm>
#include <utility>

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

uint64_t HashBytes(std::string_view str)
{
    return XXH3_64bits(str.data(), str.size());
}

uint64_t HashBytes(std::initializer_list<std::string_view> pieces)
{
    // A short key is joined on the stack; a long one in a string.
    char szShort[128];
    std::string strLong;
    size_t nSize = 0;
    // The sizes are summed first to choose the buffer; exactly 128 bytes still fit on the stack.
    for (std::string_view piece : pieces)
        nSize += piece.size();
    char* pJoined = szShort;
    if (nSize > sizeof szShort) {
        strLong.resize(nSize);
        pJoined = strLong.data();
    }
    size_t nAt = 0;
    for (std::string_view piece : pieces) {
        std::copy(piece.begin(), piece.end(), pJoined + nAt);
        nAt += piece.size();
    }
    return XXH3_64bits(pJoined, nSize);
}

struct CChunkHasher::CState {
    CState() { Reset(); }
    void Reset() { XXH3_64bits_reset(&state); }

    XXH3_state_t state;
};

CChunkHasher::CChunkHasher()
    : m_pState(std::make_unique<CState>())
{
}

// Defined here, where CState is complete, as unique_ptr needs to delete it. A moved-from hasher
// has no state and must be assigned again before Add or Finish.
CChunkHasher::~CChunkHasher() = default;
CChunkHasher::CChunkHasher(CChunkHasher&&) noexcept = default;
CChunkHasher& CChunkHasher::operator=(CChunkHasher&&) noexcept = default;

void CChunkHasher::Add(std::string_view bytes)
{
    while (!bytes.empty()) {
        // Never crosses a chunk's end: 150000 bytes in one call give two hashes and leave 18928
        // bytes open.
        const size_t n = std::min(bytes.size(), kChunkSize - m_nInChunk);
        XXH3_64bits_update(&m_pState->state, bytes.data(), n);
        bytes.remove_prefix(n);
        m_nInChunk += n;
        if (m_nInChunk == kChunkSize) {
            m_arrHashes.push_back(XXH3_64bits_digest(&m_pState->state));
            m_pState->Reset();
            m_nInChunk = 0;
        }
    }
}

CChunkHashes CChunkHasher::Finish()
{
    // A stream ending exactly on a chunk boundary gets no extra hash.
    if (m_nInChunk > 0)
        m_arrHashes.push_back(XXH3_64bits_digest(&m_pState->state));
    m_pState->Reset();
    m_nInChunk = 0;
    return std::exchange(m_arrHashes, {});
}

CChunkHashes HashChunks(std::string_view bytes)
{
    CChunkHasher hasher;
    hasher.Add(bytes);
    return hasher.Finish();
}
