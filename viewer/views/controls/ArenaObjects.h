#pragma once
// The map's trees make their many objects in arenas of the standard library
// rather than one heap block each. These two steps are shared by every kind
// of object made so: each object keeps its arena alive itself, and its
// destroying delete hands the memory back to where it came from.
#include <memory>
#include <memory_resource>
#include <new>
#include <utility>

using MapArena = std::shared_ptr<std::pmr::memory_resource>;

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
