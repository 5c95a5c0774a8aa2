#include "common/records/TextBlock.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "common/archive/Archive.h"
#include "common/archive/RecordArena.h"

namespace {

// Where Set builds a block that then replaces the old one in its place.
char* ScratchBlock(size_t nSize)
{
    thread_local std::unique_ptr<char[]> pScratch;
    thread_local size_t nScratch = 0;
    if (nSize > nScratch) {
        pScratch.reset();
        nScratch = std::max<size_t>(nSize, 1024);
        pScratch.reset(new char[nScratch]);
    }
    return pScratch.get();
}

} // namespace

char* CTextBlock::Allocate(size_t nSize)
{
    // Allocations come in steps of 16 bytes anyway: the block may use them.
    const size_t nCapacity = (nSize + 15) & ~size_t {15};
    char* p = static_cast<char*>(AllocateRecordMemory(nCapacity));
    reinterpret_cast<CHeader*>(p)->nCapacity = static_cast<uint32_t>(nCapacity);
    return p;
}

void CTextBlock::Free(char* p)
{
    if (p != nullptr)
        FreeRecordMemory(p, reinterpret_cast<const CHeader*>(p)->nCapacity);
}

CTextBlock::CTextBlock(const CTextBlock& other)
{
    AssignBytes(other.GetBytes());
}

CTextBlock& CTextBlock::operator=(const CTextBlock& other)
{
    if (this != &other)
        AssignBytes(other.GetBytes());
    return *this;
}

CTextBlock& CTextBlock::operator=(CTextBlock&& other) noexcept
{
    if (this != &other) {
        Free(m_p);
        m_p = other.m_p;
        other.m_p = nullptr;
    }
    return *this;
}

CTextBlock::~CTextBlock()
{
    Free(m_p);
}

void CTextBlock::Clear()
{
    Free(m_p);
    m_p = nullptr;
}

std::string_view CTextBlock::GetBytes() const
{
    if (m_p == nullptr)
        return {};
    return {m_p, Header().nSize};
}

void CTextBlock::AssignBytes(std::string_view bytes)
{
    if (bytes.empty()) {
        Clear();
        return;
    }
    if (m_p == nullptr || Header().nCapacity < bytes.size()) {
        char* p = Allocate(bytes.size());
        Free(m_p);
        m_p = p;
    }
    // The capacity stays that of this allocation.
    const uint32_t nCapacity = Header().nCapacity;
    std::memcpy(m_p, bytes.data(), bytes.size());
    Header().nCapacity = nCapacity;
}

void CTextBlock::Set(size_t i, std::string_view str)
{
    const uint64_t nBit = uint64_t {1} << i;
    const uint64_t nOldMask = m_p == nullptr ? 0 : Header().nMask;
    if ((nOldMask & nBit) == 0 && str.empty())
        return;
    const uint64_t nMask = str.empty() ? nOldMask & ~nBit : nOldMask | nBit;
    if (nMask == 0) {
        Clear();
        return;
    }
    // The new block is built beside the old one: str may lie in the old one.
    const size_t nOld = Get(i).size() + ((nOldMask & nBit) != 0);
    const size_t nOldData = m_p == nullptr ? 0 : Header().nSize - (Data() - m_p);
    const size_t nData = nOldData - nOld + (str.empty() ? 0 : str.size() + 1);
    const size_t nCount = static_cast<size_t>(__builtin_popcountll(nMask));
    const size_t nSize = sizeof(CHeader) + sizeof(uint32_t) * nCount + nData;
    if (nSize > UINT32_MAX)
        throw std::length_error("record texts longer than 4 GiB");
    // A block that has the room keeps its place: the scanners set a few
    // texts of every port at each pass, and a new block each time would
    // leave the loaded one behind. A block that grows gets some room to
    // spare for the next change.
    const bool bInPlace = m_p != nullptr && Header().nCapacity >= nSize;
    char* p = bInPlace ? ScratchBlock(nSize) : Allocate(m_p == nullptr ? nSize : nSize + nSize / 8);
    CHeader& header = *reinterpret_cast<CHeader*>(p);
    header.nMask = nMask;
    header.nSize = static_cast<uint32_t>(nSize);
    uint32_t* pEnds = reinterpret_cast<uint32_t*>(p + sizeof(CHeader));
    char* pData = p + sizeof(CHeader) + sizeof(uint32_t) * nCount;
    uint32_t nEnd = 0;
    for (uint64_t nRest = nMask; nRest != 0; nRest &= nRest - 1) {
        const size_t k = static_cast<size_t>(__builtin_ctzll(nRest));
        const std::string_view strText = k == i ? str : Get(k);
        std::memcpy(pData + nEnd, strText.data(), strText.size());
        nEnd += static_cast<uint32_t>(strText.size());
        pData[nEnd++] = '\0';
        *pEnds++ = nEnd;
    }
    if (bInPlace) {
        const uint32_t nCapacity = Header().nCapacity;
        std::memcpy(m_p, p, nSize);
        Header().nCapacity = nCapacity;
        return;
    }
    Free(m_p);
    m_p = p;
}

void CTextBlock::Assign(const CTextBlockBuilder& builder)
{
    if (builder.m_nMask == 0) {
        Clear();
        return;
    }
    const size_t nEnds = sizeof(uint32_t) * builder.m_nCount;
    const size_t nSize = sizeof(CHeader) + nEnds + builder.m_nSize;
    if (nSize > UINT32_MAX)
        throw std::length_error("record texts longer than 4 GiB");
    if (m_p == nullptr || Header().nCapacity < nSize) {
        char* p = Allocate(nSize);
        Free(m_p);
        m_p = p;
    }
    Header().nMask = builder.m_nMask;
    Header().nSize = static_cast<uint32_t>(nSize);
    std::memcpy(m_p + sizeof(CHeader), builder.m_aEnds, nEnds);
    std::memcpy(m_p + sizeof(CHeader) + nEnds, builder.m_pBytes.get(), builder.m_nSize);
}

void CTextBlockBuilder::AddSlow(size_t i, std::string_view str)
{
    if (i >= CTextBlock::nMaxTexts || (m_nMask >> i) != 0)
        throw std::logic_error("record texts added out of order");
    if (m_nSize + str.size() + 1 > UINT32_MAX)
        throw CArchiveException(CArchiveException::badLength, "record texts longer than 4 GiB");
    if (m_nCapacity - m_nSize <= str.size()) {
        // At most 4 GiB - 1, so that Add needs no check of its own.
        const size_t nCapacity =
            std::min<size_t>(std::max({size_t {4096}, 2 * m_nCapacity, m_nSize + str.size() + 1}), UINT32_MAX);
        auto pBytes = std::make_unique_for_overwrite<char[]>(nCapacity);
        if (m_nSize > 0)
            std::memcpy(pBytes.get(), m_pBytes.get(), m_nSize);
        m_pBytes = std::move(pBytes);
        m_nCapacity = nCapacity;
    }
    Append(i, str);
}

void CTextBlockBuilder::Read(CArchive& ar, size_t i)
{
    std::string_view strShort;
    if (ar.TryReadShortText(strShort)) {
        Add(i, strShort);
        return;
    }
    std::string str;
    ar.ReadString(str);
    Add(i, str);
}

CTextBlockBuilder& CTextBlockBuilder::ForThisThread()
{
    thread_local CTextBlockBuilder builder;
    // A record with very long texts leaves a large buffer behind: let it go.
    if (builder.m_nCapacity > (size_t {1} << 20)) {
        builder.m_pBytes.reset();
        builder.m_nCapacity = 0;
    }
    builder.Clear();
    return builder;
}
