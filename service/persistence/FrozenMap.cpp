/*
 * Keeps captured records as length-prefixed bytes in large blocks and replays them into an archive
 * later. Capture brackets each entry with BeginEntry and EndEntry; Store and Hash then walk the
 * used part of each block. Standard-size blocks pass through a pool shared by all maps, under its
 * own mutex.
 */
#include "service/persistence/FrozenMap.h"

#include <algorithm>
#include <functional>
#include <mutex>

namespace {

// Blocks of kBlockSize bytes that earlier captures used.
struct CBlockPool {
    std::mutex cs;
    std::vector<std::unique_ptr<char[]>> arrFree;
};

CBlockPool& BlockPool()
{
    static CBlockPool pool;
    return pool;
}

// Reads back what the capture appended.
class CCaptureReader {
public:
    CCaptureReader(const char* p, size_t n)
        : m_p(p),
          m_pEnd(p + n)
    {
    }
    bool AtEnd() const { return m_p == m_pEnd; }
    std::string_view Text()
    {
        const uint32_t n = Int<uint32_t>();
        std::string_view str(m_p, n);
        m_p += n;
        return str;
    }

private:
    template <class N>
    N Int()
    {
        N n;
        // Entries are packed without padding, so a number may lie unaligned and is copied out.
        std::memcpy(&n, m_p, sizeof n);
        m_p += sizeof n;
        return n;
    }
    const char* m_p;
    const char* m_pEnd;
};

} // namespace

CFrozenMap::~CFrozenMap()
{
    CBlockPool& pool = BlockPool();
    std::lock_guard lock(pool.cs);
    // Larger blocks, made for a single big entry, are freed with the map instead.
    for (CBlock& block : m_arrBlocks)
        if (block.nSize == kBlockSize)
            pool.arrFree.push_back(std::move(block.pBytes));
}

char* CFrozenMap::BeginEntry(size_t nSize)
{
    // nSize is an upper bound. A 5-byte key and a 100-byte record ask for 20 + 104 bytes, 128 with
    // the entry's length.
    const size_t nNeeded = sizeof(uint32_t) + nSize;
    if (m_arrBlocks.empty() || m_arrBlocks.back().nSize - m_arrBlocks.back().nUsed < nNeeded) {
        CBlock block;
        block.nSize = std::max(kBlockSize, nNeeded);
        if (block.nSize == kBlockSize) {
            CBlockPool& pool = BlockPool();
            std::lock_guard lock(pool.cs);
            if (!pool.arrFree.empty()) {
                block.pBytes = std::move(pool.arrFree.back());
                pool.arrFree.pop_back();
            }
        }
        if (!block.pBytes)
            block.pBytes.reset(new char[block.nSize]);
        m_arrBlocks.push_back(std::move(block));
    }
    CBlock& block = m_arrBlocks.back();
    return block.pBytes.get() + block.nUsed + sizeof(uint32_t);
}

void CFrozenMap::EndEntry(char* p)
{
    CBlock& block = m_arrBlocks.back();
    char* pLength = block.pBytes.get() + block.nUsed;
    // The length is known only now: the same entry really takes 9 + 104 = 113 bytes, so nUsed
    // grows by 117 and the next entry overwrites the slack.
    const uint32_t n = static_cast<uint32_t>(p - pLength - sizeof(uint32_t));
    std::memcpy(pLength, &n, sizeof n);
    block.nUsed += sizeof n + n;
}

void CFrozenMap::Store(CArchive& ar) const
{
    ar.WriteCount(m_nCount);
    // A map that never captured has no class to create an object from.
    if (m_nCount == 0)
        return;
    std::unique_ptr<CObject> pScratch(m_pClass->CreateObject());
    // Shared through the map, so two stores of one map must not overlap.
    m_pScratch = pScratch.get();
    // Each entry is a record of its own, written as a new object: one
    // stand-in serves them all, without the archive's table of objects.
    const CRecord record(this);
    for (const CBlock& block : m_arrBlocks) {
        CCaptureReader blockReader(block.pBytes.get(), block.nUsed);
        while (!blockReader.AtEnd()) {
            const std::string_view strEntry = blockReader.Text();
            CCaptureReader entry(strEntry.data(), strEntry.size());
            ar.WriteString(entry.Text());
            const std::string_view strRecord = entry.Text();
            CArchive recordBytes = CArchive::ForReading(strRecord.data(), strRecord.size());
            m_pScratch->Serialize(recordBytes);
            ar.WriteRecord(&record);
        }
    }
    // pScratch frees the object on return.
    m_pScratch = nullptr;
}

void CFrozenMap::Hash(size_t& nSeed) const
{
    MixHash(nSeed, m_nCount);
    // Only used bytes are hashed; what a reused block still holds beyond them must not change the
    // result.
    for (const CBlock& block : m_arrBlocks)
        MixHash(nSeed, HashBytes(std::string_view(block.pBytes.get(), block.nUsed)));
}
