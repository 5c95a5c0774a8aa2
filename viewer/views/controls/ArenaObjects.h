#pragma once
// The map's trees make their many objects in arenas of the standard library
// rather than one heap block each. These two steps are shared by every kind
// of object made so: each object keeps its arena alive itself, and its
// destroying delete hands the memory back to where it came from.

#include <memory>
#include <memory_resource>
#include <mutex>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

using MapArena = std::shared_ptr<std::pmr::memory_resource>;

// Arenas that live across builds. A tree of a quarter million nodes takes
// some hundred megabytes: made anew for every build, that memory would be
// fresh pages to fault in each time. The store keeps the arenas it hands
// out; once every object made in one is gone, the next Take empties it and
// hands it out again, its blocks still mapped. The arenas take blocks of
// one size, and the emptied arenas' blocks serve all the store's arenas: a
// build whose threads fill the arenas in another order or to other sizes
// than the last one did still grows over the last one's memory. It holds
// about the memory of the trees alive at once (the shown one and the one
// being built). Take is safe from any thread; each arena, as before, serves
// one thread.
class CMapArenaStore {
public:
    CMapArenaStore();
    ~CMapArenaStore();
    CMapArenaStore(const CMapArenaStore&) = delete;
    CMapArenaStore& operator=(const CMapArenaStore&) = delete;

    // An arena no object lives in any more, emptied; a new one when all are
    // in use.
    MapArena Take();

private:
    class Blocks;
    class Arena;
    struct Kept;
    std::mutex m_mutex;
    std::shared_ptr<Blocks> m_pBlocks;
    std::vector<std::shared_ptr<Kept>> m_arrKept;
};

// An arena from the store, or a new one of its own without a store.
MapArena TakeArena(CMapArenaStore* pStore);

// An allocator for the standard containers a build fills by the hundred
// thousand (its port index, its lists of nodes made): their memory comes
// from an arena's blocks, in large pages, not from small heap pages faulted
// in one by one. Each copy keeps the arena alive, so a container may outlive
// every other holder of it; without an arena it uses the heap. The arena
// goes with the container's contents on every assignment and swap, so a
// moved container never reaches memory it was not made in. As with the
// nodes, a container that allocates is used on one thread at a time with
// the arena.
template <class T>
class ArenaAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    ArenaAllocator() noexcept = default;
    explicit ArenaAllocator(MapArena pArena) noexcept
        : m_pArena(std::move(pArena))
    {
    }
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept // NOLINT: converting, as allocators are
        : m_pArena(other.Arena())
    {
    }

    T* allocate(size_t nCount)
    {
        if (nCount > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const size_t nBytes = nCount * sizeof(T);
        if (m_pArena)
            return static_cast<T*>(m_pArena->allocate(nBytes, alignof(T)));
        return static_cast<T*>(::operator new(nBytes, std::align_val_t(alignof(T))));
    }
    void deallocate(T* pMemory, size_t nCount) noexcept
    {
        if (m_pArena)
            m_pArena->deallocate(pMemory, nCount * sizeof(T), alignof(T));
        else
            ::operator delete(pMemory, nCount * sizeof(T), std::align_val_t(alignof(T)));
    }

    const MapArena& Arena() const noexcept { return m_pArena; }

    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const noexcept
    {
        return m_pArena == other.Arena();
    }

private:
    MapArena m_pArena;
};

// A T built in the arena's memory; the memory goes back if the constructor
// throws.
template <class T, class... Args>
T* ConstructInArena(std::pmr::memory_resource& arena, Args&&... args)
{
    void* pMemory = arena.allocate(sizeof(T), alignof(T));
    try {
        return ::new (pMemory) T(std::forward<Args>(args)...);
    } catch (...) {
        arena.deallocate(pMemory, sizeof(T), alignof(T));
        throw;
    }
}

// Destroys the object, then frees its memory in the arena it was made in, or
// on the heap when it was made by new (no arena). The arena is taken before
// the destructor runs, so it lasts until the memory is back.
template <class T>
void DestroyFromArena(T* pObject, MapArena pArena)
{
    pObject->~T();
    if (pArena)
        pArena->deallocate(pObject, sizeof(T), alignof(T));
    else
        ::operator delete(pObject);
}
