// Memory for the records that loading a file creates: their objects, their
// text blocks and the map entries that hold them. A large file makes hundreds
// of thousands of small objects at once; taking them one after another out
// of large chunks (on huge pages where the system gives them) spares a heap
// allocation each and most of the page faults.
//
// While a CRecordArena::CScope lives on a thread, AllocateRecordMemory takes
// memory from the thread's current chunk; elsewhere it is the heap's.
// FreeRecordMemory gives back either kind, from any thread: arena memory is
// known by its address. A chunk's memory goes back to the system when the
// last object in it is freed, and the chunk is used again. The arena is a
// fixed range of address space reserved at first use; when it is full, or
// cannot be reserved, allocations come from the heap.
#pragma once

#include <cstddef>
#include <cstdint>

class CRecordArena {
public:
    // Scopes nest; the outermost one switches the thread to the arena.
    class CScope {
    public:
        CScope();
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;
    };

    // Faults in, on a thread of its own, the fresh chunks that about nBytes
    // of records will need beyond the chunks waiting to be used again, while
    // the caller loads them: the system zeroes their pages meanwhile rather
    // than when the loader first writes to them. The thread works only on
    // chunks no one has taken yet and hands each over when it is done; it
    // stops when the object ends, and the chunks it prepared that no one
    // took go back to the system.
    class CPrefault {
    public:
        explicit CPrefault(size_t nBytes);
        ~CPrefault();
        CPrefault(const CPrefault&) = delete;
        CPrefault& operator=(const CPrefault&) = delete;

    private:
        struct CState;
        CState* m_pState = nullptr;
    };

    // n bytes aligned to 16 from the arena, or null: no scope on this
    // thread, n too large for the arena, or the arena is full.
    static void* TryAllocate(size_t n);
    // Whether p lies in the arena.
    static bool Owns(const void* p);
    // Gives back the n bytes at p that TryAllocate returned.
    static void Free(void* p, size_t n);

    // The arena's chunks: their size and the largest object taken from them.
    static constexpr size_t nChunkSize = size_t {2} << 20;
    static constexpr size_t nMaxObject = 16384;
};

// n bytes for a record, a text block or a map entry: from the arena inside a
// scope, else from the heap.
void* AllocateRecordMemory(size_t n);
// Frees what AllocateRecordMemory(n) returned (null does nothing).
void FreeRecordMemory(void* p, size_t n);

// n bytes of zeros for the index of a large collection, on huge pages when
// it is large: its look-ups land anywhere in it. Freed with FreeRecordTable(p, n).
void* AllocateRecordTable(size_t n);
void FreeRecordTable(void* p, size_t n);

// Makes a class's objects allocated with new come from AllocateRecordMemory.
#define ZANDREL_RECORD_MEMORY                                                                                          \
    static void* operator new(size_t n)                                                                                \
    {                                                                                                                  \
        return AllocateRecordMemory(n);                                                                                \
    }                                                                                                                  \
    static void operator delete(void* p, size_t n)                                                                     \
    {                                                                                                                  \
        FreeRecordMemory(p, n);                                                                                        \
    }
