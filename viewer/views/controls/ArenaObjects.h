#pragma once
// The map's trees make their many objects in arenas of the standard library
// rather than one heap block each. These two steps are shared by every kind
// of object made so: each object keeps its arena alive itself, and its
// destroying delete hands the memory back to where it came from.

#include <memory>
#include <memory_resource>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

using MapArena = std::shared_ptr<std::pmr::memory_resource>;

// Arenas that live across builds. A tree of a quarter million nodes takes
// some hundred megabytes: made anew for every build, that memory would be
// fresh pages to fault in each time. The store keeps the arenas it hands
// out; once every object made in one is gone, the next Take empties it and
// hands it out again, its blocks still mapped. The emptied arenas' blocks
// serve all the store's arenas: a build whose threads fill the arenas in
// another order than the last one did still grows over the last one's
// memory. It holds about the memory of the trees alive at once (the shown
// one and the one being built). Take is safe from any thread; each arena,
// as before, serves one thread.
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
    struct Kept;
    std::mutex m_mutex;
    std::shared_ptr<Blocks> m_pBlocks;
    std::vector<std::shared_ptr<Kept>> m_arrKept;
};

// An arena from the store, or a new one of its own without a store.
MapArena TakeArena(CMapArenaStore* pStore);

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
