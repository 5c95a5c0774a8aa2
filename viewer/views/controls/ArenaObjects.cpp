#include "viewer/views/controls/ArenaObjects.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace {

// The first block of an arena; later blocks grow from it.
constexpr size_t kFirstBlock = 64 * 1024;
// The blocks of a store's arenas are cut from chunks of whole large pages,
// asked for in large pages where the system gives them on request: a first
// build writes some hundred megabytes of fresh memory, and each small page
// of it is a fault of its own (on a virtual machine, one that costs tens of
// microseconds). The blocks lie end to end in a chunk: a block in a chunk
// of its own, rounded up to whole large pages, would leave the rest of its
// last large page to be cleared for nothing.
constexpr size_t kLargePage = 2 * 1024 * 1024;
// A chunk's least size: pages of it that no block reaches are never
// touched, so only the memory map holds them.
constexpr size_t kChunk = 32 * 1024 * 1024;

// The largest block of a store's arena, the least request that gets a block
// of its own, and the least alignment of every block.
constexpr size_t kArenaBlock = 1024 * 1024;
constexpr size_t kOwnBlock = kArenaBlock / 4;
constexpr size_t kBlockAlign = 64;

size_t RoundUp(size_t nBytes, size_t nTo)
{
    return (nBytes + nTo - 1) / nTo * nTo;
}

size_t Padding(const void* pAt, size_t nAlign)
{
    const auto nAt = reinterpret_cast<uintptr_t>(pAt);
    return RoundUp(nAt, nAlign) - nAt;
}

} // namespace

// The blocks under a store's arenas, shared by all of them. A block an
// arena gives back on emptying joins the free memory next to it, and a
// request is served from the least free range that holds it, cut to size:
// an arena of this build grows over the memory of the last one whatever
// sizes its blocks come in (the arenas grow their blocks geometrically, and
// which thread fills which arena, how far, differs from build to build).
// A new chunk is cut only when no free range holds the request; its chunks
// go only with the last arena.
class CMapArenaStore::Blocks : public std::pmr::memory_resource {
public:
    Blocks() = default;
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;
    ~Blocks() override
    {
        for (const auto& [pChunk, nBytes] : m_arrChunks)
            std::pmr::new_delete_resource()->deallocate(pChunk, nBytes, kLargePage);
    }

private:
    void* do_allocate(size_t nBytes, size_t nAlign) override
    {
        if (nAlign > kLargePage)
            throw std::bad_alloc();
        const std::lock_guard lock(m_mutex);
        // The least free range that holds the block: memory an earlier
        // build touched, its pages still mapped.
        auto best = m_free.end();
        for (auto it = m_free.begin(); it != m_free.end(); ++it) {
            if (it->second >= Padding(it->first, nAlign) + nBytes
                && (best == m_free.end() || it->second < best->second))
                best = it;
        }
        if (best != m_free.end()) {
            auto [pRange, nRange] = *best;
            m_free.erase(best);
            return Cut(pRange, nRange, nBytes, nAlign);
        }
        // Else cut from the current chunk, blocks one after another, so that
        // only the chunk's tail is left untouched; a block that does not fit
        // starts a new chunk, and the old one's tail is free for smaller ones.
        if (m_pCurrent == nullptr || Padding(m_pCurrent, nAlign) + nBytes > m_nCurrent) {
            if (m_nCurrent != 0)
                Free(m_pCurrent, m_nCurrent);
            m_nCurrent = RoundUp(std::max(nBytes, kChunk), kLargePage);
            m_pCurrent = static_cast<char*>(NewChunk(m_nCurrent));
        }
        char* pBlock = m_pCurrent + Padding(m_pCurrent, nAlign);
        m_nCurrent -= static_cast<size_t>(pBlock + nBytes - m_pCurrent);
        m_pCurrent = pBlock + nBytes;
        return pBlock;
    }
    // Cuts a block from the front of a free range (aligned), the rest of it
    // staying free.
    void* Cut(char* pRange, size_t nRange, size_t nBytes, size_t nAlign)
    {
        const size_t nSkip = Padding(pRange, nAlign);
        if (nSkip != 0)
            m_free.emplace(pRange, nSkip);
        if (nRange > nSkip + nBytes)
            m_free.emplace(pRange + nSkip + nBytes, nRange - nSkip - nBytes);
        return pRange + nSkip;
    }
    void do_deallocate(void* pBlock, size_t nBytes, size_t /*nAlign*/) override
    {
        const std::lock_guard lock(m_mutex);
        Free(static_cast<char*>(pBlock), nBytes);
    }
    // A range back in the free ranges, joined with those either side
    // (chunks next to each other in the address space join too: it is all
    // memory the store holds).
    void Free(char* pStart, size_t nBytes)
    {
        size_t nSize = nBytes;
        auto next = m_free.lower_bound(pStart);
        if (next != m_free.end() && next->first == pStart + nSize) {
            nSize += next->second;
            next = m_free.erase(next);
        }
        if (next != m_free.begin()) {
            auto previous = std::prev(next);
            if (previous->first + previous->second == pStart) {
                previous->second += nSize;
                return;
            }
        }
        m_free.emplace_hint(next, pStart, nSize);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    // A chunk of nChunk bytes (whole large pages).
    void* NewChunk(size_t nChunk)
    {
        m_arrChunks.reserve(m_arrChunks.size() + 1);
        void* pChunk = std::pmr::new_delete_resource()->allocate(nChunk, kLargePage);
        (void)madvise(pChunk, nChunk, MADV_HUGEPAGE); // a request only
        m_arrChunks.emplace_back(pChunk, nChunk);
        return pChunk;
    }

    std::mutex m_mutex;
    std::map<char*, size_t> m_free; // ranges given back, by address: start, size
    std::vector<std::pair<void*, size_t>> m_arrChunks;
    char* m_pCurrent = nullptr; // the untouched rest of the newest chunk, m_nCurrent bytes
    size_t m_nCurrent = 0;
};

// An arena of the store: objects cut one after another from blocks that
// double from kFirstBlock up to kArenaBlock and stay there, so that an
// arena leaves at most the rest of its last block unused (a growth without
// end would leave up to a third of its memory so, and the next build,
// filling arenas in another order, touches it); a request of
// more than a quarter block gets a block of its own, given back as soon as
// it is freed (a growing list leaves no copies behind). Other frees do
// nothing: the arena is emptied as a whole (Release). As with any arena,
// one thread allocates in it at a time.
class CMapArenaStore::Arena : public std::pmr::memory_resource {
public:
    explicit Arena(std::shared_ptr<Blocks> pBlocks)
        : m_pBlocks(std::move(pBlocks))
    {
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() override { Release(); }

    // Every block back to the store's blocks.
    void Release()
    {
        for (const auto& [pBlock, nBytes] : m_arrBlocks)
            m_pBlocks->deallocate(pBlock, nBytes, kBlockAlign);
        m_arrBlocks.clear();
        m_nNextBlock = kFirstBlock;
        for (const auto& [pBlock, nBytes] : m_arrOwn)
            m_pBlocks->deallocate(pBlock, nBytes, kBlockAlign);
        m_arrOwn.clear();
        m_pNext = nullptr;
        m_nLeft = 0;
    }

private:
    void* do_allocate(size_t nBytes, size_t nAlign) override
    {
        if (nAlign > kBlockAlign)
            throw std::bad_alloc();
        if (nBytes > kOwnBlock) {
            const std::lock_guard lock(m_ownMutex);
            m_arrOwn.reserve(m_arrOwn.size() + 1);
            void* pBlock = m_pBlocks->allocate(nBytes, kBlockAlign);
            m_arrOwn.emplace_back(pBlock, nBytes);
            return pBlock;
        }
        size_t nSkip = Padding(m_pNext, nAlign);
        if (m_pNext == nullptr || nSkip + nBytes > m_nLeft) {
            while (m_nNextBlock < nBytes) // at most kArenaBlock
                m_nNextBlock *= 2;
            m_arrBlocks.reserve(m_arrBlocks.size() + 1);
            m_pNext = static_cast<char*>(m_pBlocks->allocate(m_nNextBlock, kBlockAlign));
            m_arrBlocks.emplace_back(m_pNext, m_nNextBlock);
            m_nLeft = m_nNextBlock;
            m_nNextBlock = std::min(m_nNextBlock * 2, kArenaBlock);
            nSkip = 0;
        }
        char* pObject = m_pNext + nSkip;
        m_pNext = pObject + nBytes;
        m_nLeft -= nSkip + nBytes;
        return pObject;
    }
    void do_deallocate(void* pObject, size_t nBytes, size_t /*nAlign*/) override
    {
        if (nBytes <= kOwnBlock)
            return;
        // A tree may be freed on another thread than the one that made it.
        const std::lock_guard lock(m_ownMutex);
        auto it = std::find(m_arrOwn.begin(), m_arrOwn.end(), std::pair(pObject, nBytes));
        if (it == m_arrOwn.end())
            return;
        *it = m_arrOwn.back();
        m_arrOwn.pop_back();
        m_pBlocks->deallocate(pObject, nBytes, kBlockAlign);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::shared_ptr<Blocks> m_pBlocks;
    std::vector<std::pair<void*, size_t>> m_arrBlocks;
    size_t m_nNextBlock = kFirstBlock;
    char* m_pNext = nullptr; // the rest of the last block, m_nLeft bytes
    size_t m_nLeft = 0;
    std::mutex m_ownMutex;
    std::vector<std::pair<void*, size_t>> m_arrOwn; // the blocks of large requests
};

// An arena of the store with its blocks.
struct CMapArenaStore::Kept {
    explicit Kept(const std::shared_ptr<Blocks>& pBlocks)
        : arena(pBlocks)
    {
    }
    Arena arena;
};

CMapArenaStore::CMapArenaStore()
    : m_pBlocks(std::make_shared<Blocks>())
{
}

CMapArenaStore::~CMapArenaStore() = default;

MapArena CMapArenaStore::Take()
{
    const std::lock_guard lock(m_mutex);
    // Every arena no object lives in any more (only the store holds it, and
    // no one else can take it meanwhile) gives its blocks back, so that the
    // arenas of this build share all the memory of the last one.
    std::shared_ptr<Kept> pIdle;
    for (const std::shared_ptr<Kept>& pKept : m_arrKept) {
        if (pKept.use_count() == 1) {
            std::atomic_thread_fence(std::memory_order_acquire);
            pKept->arena.Release();
            if (!pIdle)
                pIdle = pKept;
        }
    }
    if (!pIdle)
        pIdle = m_arrKept.emplace_back(std::make_shared<Kept>(m_pBlocks));
    Kept* pKept = pIdle.get();
    return MapArena(std::move(pIdle), &pKept->arena);
}

MapArena TakeArena(CMapArenaStore* pStore)
{
    if (pStore != nullptr)
        return pStore->Take();
    return std::make_shared<std::pmr::monotonic_buffer_resource>(kFirstBlock);
}
