#include "viewer/views/controls/ArenaObjects.h"

#include <algorithm>
#include <atomic>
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

size_t RoundUp(size_t nBytes, size_t nTo)
{
    return (nBytes + nTo - 1) / nTo * nTo;
}

} // namespace

// The blocks under a store's arenas, shared by all of them: a block an
// arena gives back on emptying is kept for the next arena that asks for its
// size (the arenas ask for the same sizes in the same order, whichever
// thread fills which). Its chunks go only with the last arena.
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
        const std::lock_guard lock(m_mutex);
        auto it = m_free.find({nBytes, nAlign});
        if (it != m_free.end()) {
            void* pBlock = it->second;
            m_free.erase(it);
            return pBlock;
        }
        if (nAlign > kLargePage)
            throw std::bad_alloc();
        // Cut from the current chunk, one after another, so that only the
        // chunk's tail is left unused; a block that does not fit starts a
        // new chunk.
        size_t nOffset = RoundUp(m_nUsed, nAlign);
        if (m_pCurrent == nullptr || nOffset + nBytes > m_nCurrent) {
            m_nCurrent = RoundUp(std::max(nBytes, kChunk), kLargePage);
            m_pCurrent = static_cast<char*>(NewChunk(m_nCurrent));
            nOffset = 0;
        }
        m_nUsed = nOffset + nBytes;
        return m_pCurrent + nOffset;
    }
    void do_deallocate(void* pBlock, size_t nBytes, size_t nAlign) override
    {
        const std::lock_guard lock(m_mutex);
        m_free.emplace(std::pair(nBytes, nAlign), pBlock);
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
    std::multimap<std::pair<size_t, size_t>, void*> m_free;
    std::vector<std::pair<void*, size_t>> m_arrChunks;
    char* m_pCurrent = nullptr; // the chunk blocks are cut from, m_nCurrent bytes
    size_t m_nCurrent = 0;
    size_t m_nUsed = 0;
};

// The blocks first: the arena gives its blocks back to them when it goes.
struct CMapArenaStore::Kept {
    explicit Kept(std::shared_ptr<Blocks> pBlocksIn)
        : pBlocks(std::move(pBlocksIn))
    {
    }
    std::shared_ptr<Blocks> pBlocks;
    std::pmr::monotonic_buffer_resource arena {kFirstBlock, pBlocks.get()};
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
            pKept->arena.release();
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
