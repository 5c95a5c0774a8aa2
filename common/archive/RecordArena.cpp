#include "common/archive/RecordArena.h"

#include <sys/mman.h>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANDREL_ARENA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZANDREL_ARENA_ASAN 1
#endif
#ifdef ZANDREL_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
// Freed arena memory is poisoned, so that a use after free is caught as on
// the heap; the leak checker looks for heap pointers inside the arena.
#define ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ARENA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ARENA_POISON(p, n) ((void)(p), (void)(n))
#define ARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr size_t nReserveSize = size_t {32} << 30; // address space only
constexpr uint32_t nChunkCount = static_cast<uint32_t>(nReserveSize / CRecordArena::nChunkSize);
constexpr size_t nHeaderSize = 64;

// A chunk starts with the count of its live objects. While a thread takes
// objects from the chunk, the count holds a bias instead of that thread's
// objects, which it settles when it moves on: the count cannot reach zero
// while the chunk is in use.
struct CChunkHeader {
    std::atomic<uint32_t> nLive;
};
constexpr uint32_t nBias = uint32_t {1} << 30;
static_assert(CRecordArena::nChunkSize / 16 < nBias);

std::atomic<uintptr_t> g_nBase {0}; // start of the reserved range; 0 until reserved

struct CChunks {
    std::mutex mutex;
    std::vector<uint32_t> arrFree; // chunks in use before, their memory given back
    std::deque<uint32_t> arrReady; // fresh chunks faulted in ahead, oldest first
    uint32_t nPending = 0;         // fresh chunks from here to nPendingEnd are accessible,
    uint32_t nPendingEnd = 0;      // to be faulted in ahead
    uint32_t nUsed = 0;            // chunks below this one have been made accessible
};

// Never destroyed: threads may free records while the program ends.
CChunks& Chunks()
{
    static CChunks* pChunks = new CChunks;
    return *pChunks;
}

bool Reserve()
{
    static const bool bReserved = [] {
        void* p = ::mmap(nullptr, nReserveSize + CRecordArena::nChunkSize, PROT_NONE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            return false;
        // Chunks aligned to their size: a pointer's chunk is its address
        // rounded down.
        const uintptr_t nBase =
            (reinterpret_cast<uintptr_t>(p) + CRecordArena::nChunkSize - 1) & ~(CRecordArena::nChunkSize - 1);
#ifdef ZANDREL_ARENA_ASAN
        __lsan_register_root_region(reinterpret_cast<void*>(nBase), nReserveSize);
#endif
        g_nBase.store(nBase, std::memory_order_release);
        return true;
    }();
    return bReserved;
}

char* ChunkAt(uint32_t i)
{
    return reinterpret_cast<char*>(g_nBase.load(std::memory_order_relaxed) + size_t {i} * CRecordArena::nChunkSize);
}

uint32_t ChunkIndex(const char* pChunk)
{
    return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(pChunk) - g_nBase.load(std::memory_order_relaxed))
                                 / CRecordArena::nChunkSize);
}

// Makes the next fresh chunk accessible; null when the arena is full. Called
// with the chunks' mutex held.
char* OpenFreshChunk(CChunks& chunks)
{
    if (chunks.nUsed == nChunkCount)
        return nullptr;
    char* pChunk = ChunkAt(chunks.nUsed);
    if (::mprotect(pChunk, CRecordArena::nChunkSize, PROT_READ | PROT_WRITE) != 0)
        return nullptr;
    // Huge pages where the system has them: one fault for the chunk.
    ::madvise(pChunk, CRecordArena::nChunkSize, MADV_HUGEPAGE);
    ++chunks.nUsed;
    return pChunk;
}

// A chunk for a thread to take objects from, its count holding the bias; null
// when the arena is full.
CChunkHeader* AcquireChunk()
{
    if (!Reserve())
        return nullptr;
    CChunks& chunks = Chunks();
    char* pChunk;
    {
        std::lock_guard lock(chunks.mutex);
        if (!chunks.arrFree.empty()) {
            pChunk = ChunkAt(chunks.arrFree.back());
            chunks.arrFree.pop_back();
        } else if (!chunks.arrReady.empty()) {
            pChunk = ChunkAt(chunks.arrReady.front());
            chunks.arrReady.pop_front();
        } else if (chunks.nPending < chunks.nPendingEnd) {
            pChunk = ChunkAt(chunks.nPending++);
        } else if ((pChunk = OpenFreshChunk(chunks)) == nullptr) {
            return nullptr;
        }
    }
    ARENA_UNPOISON(pChunk, nHeaderSize);
    ARENA_POISON(pChunk + nHeaderSize, CRecordArena::nChunkSize - nHeaderSize);
    auto* pHeader = new (pChunk) CChunkHeader;
    pHeader->nLive.store(nBias, std::memory_order_relaxed);
    return pHeader;
}

// The last object of the chunk is gone: the chunk waits to be used again,
// and the system may take its memory back meanwhile (when it needs it: a
// chunk used again before that costs neither a fault nor zeroing).
void ReleaseChunk(CChunkHeader* pHeader)
{
    char* pChunk = reinterpret_cast<char*>(pHeader);
    ARENA_UNPOISON(pChunk, CRecordArena::nChunkSize);
    if (::madvise(pChunk, CRecordArena::nChunkSize, MADV_FREE) != 0)
        ::madvise(pChunk, CRecordArena::nChunkSize, MADV_DONTNEED);
    CChunks& chunks = Chunks();
    std::lock_guard lock(chunks.mutex);
    chunks.arrFree.push_back(ChunkIndex(pChunk));
}

// Writes to every page of a chunk no one else has yet, so that its memory is
// there when the chunk is handed out.
void FaultIn(char* pChunk)
{
    if (::madvise(pChunk, CRecordArena::nChunkSize, MADV_POPULATE_WRITE) == 0)
        return;
    // Systems before MADV_POPULATE_WRITE: a write to each small page (the
    // memory is still all zeros).
    for (size_t n = 0; n < CRecordArena::nChunkSize; n += 4096)
        reinterpret_cast<volatile char*>(pChunk)[n] = 0;
}

void Unref(CChunkHeader* pHeader, uint32_t n)
{
    if (pHeader->nLive.fetch_sub(n, std::memory_order_acq_rel) == n)
        ReleaseChunk(pHeader);
}

// The chunk a thread takes objects from, kept from one scope to the next.
struct CThreadArena {
    char* pCur = nullptr;
    char* pEnd = nullptr;
    CChunkHeader* pChunk = nullptr;
    uint32_t nTaken = 0; // objects taken from pChunk
    int nScopes = 0;
    bool bFull = false; // no chunk was left: the heap serves until the scope ends

    ~CThreadArena() { Retire(); }
    // Settles the bias of the current chunk and lets it go.
    void Retire()
    {
        if (pChunk != nullptr)
            Unref(pChunk, nBias - nTaken);
        pChunk = nullptr;
        pCur = pEnd = nullptr;
        nTaken = 0;
    }
};

thread_local CThreadArena t_arena;

} // namespace

CRecordArena::CScope::CScope()
{
    if (t_arena.nScopes++ == 0)
        t_arena.bFull = false;
}

CRecordArena::CScope::~CScope()
{
    --t_arena.nScopes;
}

struct CRecordArena::CPrefault::CState {
    std::atomic<bool> bStop {false};
    std::thread thread;
};

CRecordArena::CPrefault::CPrefault(size_t nBytes)
{
    // Small loads are not worth a thread.
    constexpr size_t nMinChunks = 4;
    if (nBytes < nMinChunks * nChunkSize || !Reserve())
        return;
    CChunks& chunks = Chunks();
    {
        std::lock_guard lock(chunks.mutex);
        const size_t nWanted = nBytes / nChunkSize;
        const size_t nWaiting = chunks.arrFree.size() + chunks.arrReady.size();
        // One load at a time is helped.
        if (chunks.nPending != chunks.nPendingEnd || nWanted < nWaiting + nMinChunks)
            return;
        // The chunks are made accessible at once: one change to the mapping.
        const uint32_t nFirst = chunks.nUsed;
        const uint32_t nLast = static_cast<uint32_t>(std::min<size_t>(nFirst + (nWanted - nWaiting), nChunkCount));
        char* pFirst = ChunkAt(nFirst);
        const size_t nSize = size_t {nLast - nFirst} * nChunkSize;
        if (nLast == nFirst || ::mprotect(pFirst, nSize, PROT_READ | PROT_WRITE) != 0)
            return;
        ::madvise(pFirst, nSize, MADV_HUGEPAGE);
        chunks.nUsed = nLast;
        chunks.nPending = nFirst;
        chunks.nPendingEnd = nLast;
    }
    auto* pState = new CState;
    try {
        pState->thread = std::thread([pState, &chunks] {
            while (!pState->bStop.load(std::memory_order_relaxed)) {
                char* pChunk;
                {
                    std::lock_guard lock(chunks.mutex);
                    // The loader takes the pending chunks itself when it gets ahead.
                    if (chunks.nPending == chunks.nPendingEnd)
                        return;
                    pChunk = ChunkAt(chunks.nPending++);
                }
                FaultIn(pChunk);
                std::lock_guard lock(chunks.mutex);
                chunks.arrReady.push_back(ChunkIndex(pChunk));
            }
        });
    } catch (const std::system_error&) {
        delete pState; // no thread: the loader faults the chunks in itself
        return;
    }
    m_pState = pState;
}

CRecordArena::CPrefault::~CPrefault()
{
    if (m_pState == nullptr)
        return;
    m_pState->bStop.store(true, std::memory_order_relaxed);
    m_pState->thread.join();
    delete m_pState;
    // What the load did not take goes back to the system.
    CChunks& chunks = Chunks();
    std::deque<uint32_t> arrLeft;
    {
        std::lock_guard lock(chunks.mutex);
        arrLeft.swap(chunks.arrReady);
        // Never touched: they cost no memory.
        for (; chunks.nPending < chunks.nPendingEnd; ++chunks.nPending)
            chunks.arrFree.push_back(chunks.nPending);
    }
    for (uint32_t i : arrLeft)
        ::madvise(ChunkAt(i), nChunkSize, MADV_DONTNEED);
    std::lock_guard lock(chunks.mutex);
    chunks.arrFree.insert(chunks.arrFree.end(), arrLeft.begin(), arrLeft.end());
}

void* CRecordArena::TryAllocate(size_t n)
{
    CThreadArena& arena = t_arena;
    if (arena.nScopes == 0 || n > nMaxObject || arena.bFull)
        return nullptr;
    const size_t nRounded = (n + 15) & ~size_t {15};
    if (static_cast<size_t>(arena.pEnd - arena.pCur) < nRounded) {
        arena.Retire();
        CChunkHeader* pHeader = AcquireChunk();
        if (pHeader == nullptr) {
            arena.bFull = true;
            return nullptr;
        }
        arena.pChunk = pHeader;
        arena.pCur = reinterpret_cast<char*>(pHeader) + nHeaderSize;
        arena.pEnd = reinterpret_cast<char*>(pHeader) + nChunkSize;
    }
    void* p = arena.pCur;
    arena.pCur += nRounded;
    ++arena.nTaken;
    ARENA_UNPOISON(p, n);
    return p;
}

bool CRecordArena::Owns(const void* p)
{
    const uintptr_t nBase = g_nBase.load(std::memory_order_relaxed);
    return nBase != 0 && reinterpret_cast<uintptr_t>(p) - nBase < nReserveSize;
}

void CRecordArena::Free(void* p, size_t n)
{
    ARENA_POISON(p, n);
    Unref(reinterpret_cast<CChunkHeader*>(reinterpret_cast<uintptr_t>(p) & ~(nChunkSize - 1)), 1);
}

void* AllocateRecordMemory(size_t n)
{
    if (void* p = CRecordArena::TryAllocate(n))
        return p;
    return ::operator new(n);
}

void FreeRecordMemory(void* p, size_t n)
{
    if (p == nullptr)
        return;
    if (CRecordArena::Owns(p))
        CRecordArena::Free(p, n);
    else
        ::operator delete(p);
}

void* AllocateRecordTable(size_t n)
{
    if (n < CRecordArena::nChunkSize)
        return std::memset(::operator new(n), 0, n);
    const size_t nRounded = (n + CRecordArena::nChunkSize - 1) & ~(CRecordArena::nChunkSize - 1);
    void* p = std::aligned_alloc(CRecordArena::nChunkSize, nRounded);
    if (p == nullptr)
        throw std::bad_alloc();
    ::madvise(p, nRounded, MADV_HUGEPAGE);
    return std::memset(p, 0, n);
}

void FreeRecordTable(void* p, size_t n)
{
    if (p == nullptr)
        return;
    if (n < CRecordArena::nChunkSize)
        ::operator delete(p);
    else
        std::free(p);
}
