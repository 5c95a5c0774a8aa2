#include "service/persistence/FrozenMap.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace {

// Blocks of kBlockSize bytes between captures: those with their pages in
// (made ready for the next capture), and those whose pages went back to the
// system.
struct CBlockPool {
    std::mutex cs;
    std::vector<char*> arrReady;
    std::vector<char*> arrReleased;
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
    void Value(CRecordText&) { }
    void Value(int32_t& n) { n = Int<int32_t>(); }

private:
    template <class N>
    N Int()
    {
        N n;
        std::memcpy(&n, m_p, sizeof n);
        m_p += sizeof n;
        return n;
    }
    const char* m_p;
    const char* m_pEnd;
};

} // namespace

void CFrozenMap::CBlockBytes::operator()(char* p) const
{
    if (nSize != kBlockSize) {
        ::munmap(p, nSize);
        return;
    }
    // A pool block keeps its address range; its pages go back to the system.
    ::madvise(p, kBlockSize, MADV_DONTNEED);
    CBlockPool& pool = BlockPool();
    std::lock_guard lock(pool.cs);
    pool.arrReleased.push_back(p);
}

CFrozenMap::CBlock CFrozenMap::NewBlock(size_t nSize)
{
    char* p = nullptr;
    if (nSize == kBlockSize) {
        CBlockPool& pool = BlockPool();
        std::lock_guard lock(pool.cs);
        auto& arrFrom = pool.arrReady.empty() ? pool.arrReleased : pool.arrReady;
        if (!arrFrom.empty()) {
            p = arrFrom.back();
            arrFrom.pop_back();
        }
    }
    if (p == nullptr) {
        void* pMapped = ::mmap(nullptr, nSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pMapped == MAP_FAILED)
            throw std::bad_alloc();
        p = static_cast<char*>(pMapped);
    }
    CBlock block;
    block.pBytes = std::unique_ptr<char[], CBlockBytes>(p, CBlockBytes {nSize});
    block.nSize = nSize;
    return block;
}

void CFrozenMap::PrepareBlocks(size_t nBytes)
{
    // A little more than last time: a capture grows with the database.
    const size_t nWanted = nBytes == 0 ? 0 : (nBytes + nBytes / 32) / kBlockSize + 2;
    CBlockPool& pool = BlockPool();
    std::vector<char*> arrFault;
    {
        std::lock_guard lock(pool.cs);
        while (pool.arrReady.size() + arrFault.size() < nWanted && !pool.arrReleased.empty()) {
            arrFault.push_back(pool.arrReleased.back());
            pool.arrReleased.pop_back();
        }
        for (size_t n = pool.arrReady.size() + arrFault.size(); n < nWanted; ++n)
            arrFault.push_back(nullptr);
    }
    for (char*& p : arrFault) {
        if (p == nullptr) {
            void* pMapped = ::mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pMapped == MAP_FAILED)
                continue;
            p = static_cast<char*>(pMapped);
        }
        if (::madvise(p, kBlockSize, MADV_POPULATE_WRITE) != 0)
            for (size_t n = 0; n < kBlockSize; n += 4096)
                static_cast<volatile char*>(p)[n] = 0;
    }
    std::lock_guard lock(pool.cs);
    for (char* p : arrFault)
        if (p != nullptr)
            pool.arrReady.push_back(p);
}

size_t CFrozenMap::GetBlockBytes() const
{
    size_t nBytes = 0;
    for (const CBlock& block : m_arrBlocks)
        nBytes += block.nSize;
    return nBytes;
}

CFrozenMap::~CFrozenMap() = default;

char* CFrozenMap::BeginEntry(size_t nSize)
{
    const size_t nNeeded = sizeof(uint32_t) + nSize;
    if (m_arrBlocks.empty() || m_arrBlocks.back().nSize - m_arrBlocks.back().nUsed < nNeeded)
        m_arrBlocks.push_back(NewBlock(std::max(kBlockSize, nNeeded)));
    CBlock& block = m_arrBlocks.back();
    return block.pBytes.get() + block.nUsed + sizeof(uint32_t);
}

void CFrozenMap::EndEntry(char* p)
{
    CBlock& block = m_arrBlocks.back();
    char* pLength = block.pBytes.get() + block.nUsed;
    const uint32_t n = static_cast<uint32_t>(p - pLength - sizeof(uint32_t));
    std::memcpy(pLength, &n, sizeof n);
    block.nUsed += sizeof n + n;
}

void CFrozenMap::Store(CArchive& ar) const
{
    ar.WriteCount(m_nCount);
    if (m_nCount == 0)
        return;
    std::unique_ptr<CObject> pScratch(m_pClass->CreateObject());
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
            if (m_bPlain) {
                CDbItem& scratch = *static_cast<CDbItem*>(m_pScratch);
                CDbItem::ForEachArchivedField(scratch, [&entry](const char*, auto& member) { entry.Value(member); });
                scratch.m_texts.AssignBytes(entry.Text());
            } else {
                const std::string_view strRecord = entry.Text();
                CArchive record = CArchive::ForReading(strRecord.data(), strRecord.size());
                m_pScratch->Serialize(record);
            }
            ar.WriteRecord(&record);
        }
    }
    m_pScratch = nullptr;
}

void CFrozenMap::Hash(size_t& nSeed) const
{
    auto mix = [&nSeed](size_t nHash) { nSeed ^= nHash + 0x9e3779b97f4a7c15ULL + (nSeed << 6) + (nSeed >> 2); };
    mix(m_nCount);
    for (const CBlock& block : m_arrBlocks)
        mix(std::hash<std::string_view>()(std::string_view(block.pBytes.get(), block.nUsed)));
}
