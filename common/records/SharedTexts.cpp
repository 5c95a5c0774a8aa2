#include "common/records/SharedTexts.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <vector>

// One shard of the pool: the texts whose hash falls on it, found by their
// bytes, and the numbers freed for reuse.
struct CSharedTextsShard {
    using CEntry = CSharedTexts::CEntry;

    std::mutex mutex;
    // The texts by their bytes (the views lie in the entries).
    std::unordered_map<std::string_view, uint32_t> mapNumbers;
    std::vector<uint32_t> arrFree; // local numbers to use again
    uint32_t nNext = 0;            // the next local number never used
    size_t nReferences = 0;
    size_t nBytes = 0;

    static size_t EntryBytes(size_t nLength)
    {
        return offsetof(CEntry, ach) + std::max(nLength + 1, CSharedTexts::nReadable);
    }
    CEntry*& Slot(size_t nShard, uint32_t nLocal)
    {
        CEntry**& pPage = CSharedTexts::s_aPages[nShard][nLocal >> CSharedTexts::nPageBits];
        if (pPage == nullptr)
            pPage = new CEntry*[size_t {1} << CSharedTexts::nPageBits]();
        return pPage[nLocal & ((1u << CSharedTexts::nPageBits) - 1)];
    }
};

// Never destroyed: records may be freed while the program ends.
CSharedTextsShard* CSharedTexts::Shards()
{
    static CSharedTextsShard* pShards = new CSharedTextsShard[nShards];
    return pShards;
}

uint32_t CSharedTexts::Take(std::string_view str)
{
    const size_t nHash = std::hash<std::string_view>()(str);
    // The low bits pick the bucket inside the shard's map: the shard takes
    // high ones.
    const uint32_t nShard = static_cast<uint32_t>(nHash >> (64 - nShardBits));
    CSharedTextsShard& shard = Shards()[nShard];
    std::lock_guard lock(shard.mutex);
    if (auto it = shard.mapNumbers.find(str); it != shard.mapNumbers.end()) {
        auto* p = const_cast<CEntry*>(Entry(it->second));
        ++p->nRefs;
        ++shard.nReferences;
        return it->second;
    }
    uint32_t nLocal;
    if (!shard.arrFree.empty()) {
        nLocal = shard.arrFree.back();
    } else {
        if (shard.nNext == nPages << nPageBits)
            throw std::length_error("too many shared record texts");
        nLocal = shard.nNext;
        // Room to free every number made without an allocation: Release
        // must not fail.
        if (shard.arrFree.capacity() <= nLocal)
            shard.arrFree.reserve(std::max<size_t>(64, 2 * shard.arrFree.capacity()));
    }
    const size_t nBytes = CSharedTextsShard::EntryBytes(str.size());
    auto* p = static_cast<CEntry*>(::operator new(nBytes));
    p->nRefs = 1;
    p->nLength = static_cast<uint32_t>(str.size());
    std::memset(p->ach, 0, nBytes - offsetof(CEntry, ach));
    std::memcpy(p->ach, str.data(), str.size());
    const uint32_t n = nLocal << nShardBits | nShard;
    try {
        shard.Slot(nShard, nLocal) = p;
        shard.mapNumbers.emplace(std::string_view(p->ach, str.size()), n);
    } catch (...) {
        ::operator delete(p);
        throw;
    }
    if (!shard.arrFree.empty())
        shard.arrFree.pop_back();
    else
        ++shard.nNext;
    ++shard.nReferences;
    shard.nBytes += nBytes;
    return n;
}

void CSharedTexts::AddRef(uint32_t n)
{
    CSharedTextsShard& shard = Shards()[n & (nShards - 1)];
    std::lock_guard lock(shard.mutex);
    ++const_cast<CEntry*>(Entry(n))->nRefs;
    ++shard.nReferences;
}

void CSharedTexts::Release(uint32_t n)
{
    const uint32_t nShard = n & (nShards - 1);
    CSharedTextsShard& shard = Shards()[nShard];
    std::lock_guard lock(shard.mutex);
    auto* p = const_cast<CEntry*>(Entry(n));
    --shard.nReferences;
    if (--p->nRefs != 0)
        return;
    shard.mapNumbers.erase(std::string_view(p->ach, p->nLength));
    const uint32_t nLocal = n >> nShardBits;
    shard.Slot(nShard, nLocal) = nullptr;
    // A number to use again: the vector has room for all numbers ever made.
    shard.arrFree.push_back(nLocal);
    shard.nBytes -= CSharedTextsShard::EntryBytes(p->nLength);
    ::operator delete(p);
}

CSharedTexts::CFigures CSharedTexts::Figures()
{
    CFigures figures;
    for (size_t i = 0; i < nShards; ++i) {
        CSharedTextsShard& shard = Shards()[i];
        std::lock_guard lock(shard.mutex);
        figures.nTexts += shard.mapNumbers.size();
        figures.nReferences += shard.nReferences;
        figures.nBytes += shard.nBytes + shard.mapNumbers.bucket_count() * sizeof(void*)
            + shard.mapNumbers.size() * (sizeof(std::string_view) + sizeof(uint32_t) + 2 * sizeof(void*));
    }
    return figures;
}
