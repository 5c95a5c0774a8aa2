#include "viewer/views/controls/ArenaObjects.h"

#include <algorithm>
#include <atomic>
#include <map>

#include <sys/mman.h>

namespace {

// The first block of an arena; later blocks grow from it.
constexpr size_t kFirstBlock = 64 * 1024;
// Blocks of this size and more are asked for in large pages where the
// system gives them on request: a first build writes some hundred
// megabytes of fresh memory, in small pages a fault every 4 KiB.
constexpr size_t kLargePage = 2 * 1024 * 1024;

// The alignment a block is asked for with, and given back with.
size_t BlockAlign(size_t nBytes, size_t nAlign)
{
    return nBytes >= kLargePage ? std::max(nAlign, kLargePage) : nAlign;
}

// The blocks under a kept arena: a block the arena gives back on emptying
// is kept for its next fill, which asks for the same sizes in the same
// order. Only the arena's own thread uses it.
class CKeptBlocks : public std::pmr::memory_resource {
public:
    CKeptBlocks() = default;
    CKeptBlocks(const CKeptBlocks&) = delete;
    CKeptBlocks& operator=(const CKeptBlocks&) = delete;
    ~CKeptBlocks() override
    {
        for (const auto& [size, pBlock] : m_free)
            std::pmr::new_delete_resource()->deallocate(pBlock, size.first, BlockAlign(size.first, size.second));
    }

private:
    void* do_allocate(size_t nBytes, size_t nAlign) override
    {
        auto it = m_free.find({nBytes, nAlign});
        if (it == m_free.end()) {
            void* pBlock = std::pmr::new_delete_resource()->allocate(nBytes, BlockAlign(nBytes, nAlign));
            if (nBytes >= kLargePage)
                (void)madvise(pBlock, nBytes - nBytes % kLargePage, MADV_HUGEPAGE); // a request only
            return pBlock;
        }
        void* pBlock = it->second;
        m_free.erase(it);
        return pBlock;
    }
    void do_deallocate(void* pBlock, size_t nBytes, size_t nAlign) override
    {
        m_free.emplace(std::pair(nBytes, nAlign), pBlock);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::multimap<std::pair<size_t, size_t>, void*> m_free;
};

} // namespace

// The blocks first: the arena gives its blocks back to them when it goes.
struct CMapArenaStore::Kept {
    CKeptBlocks blocks;
    std::pmr::monotonic_buffer_resource arena {kFirstBlock, &blocks};
};

MapArena CMapArenaStore::Take()
{
    const std::lock_guard lock(m_mutex);
    for (const std::shared_ptr<Kept>& pKept : m_arrKept) {
        // Only the store holds it: its objects are gone, and no one else
        // can take it meanwhile.
        if (pKept.use_count() == 1) {
            std::atomic_thread_fence(std::memory_order_acquire);
            pKept->arena.release();
            return MapArena(pKept, &pKept->arena);
        }
    }
    const std::shared_ptr<Kept>& pKept = m_arrKept.emplace_back(std::make_shared<Kept>());
    return MapArena(pKept, &pKept->arena);
}

MapArena TakeArena(CMapArenaStore* pStore)
{
    if (pStore != nullptr)
        return pStore->Take();
    return std::make_shared<std::pmr::monotonic_buffer_resource>(kFirstBlock);
}
