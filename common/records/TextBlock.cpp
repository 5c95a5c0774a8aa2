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

size_t CTextBlock::Size() const
{
    const CLayout layout = Layout(Mask());
    return static_cast<size_t>(layout.pData - m_p) + layout.End(layout.nCount - 1);
}

size_t CTextBlock::Capacity(const char* p)
{
    if (IsWide(p)) {
        uint32_t n;
        std::memcpy(&n, p + 8, sizeof n);
        return n & ~uint32_t {1};
    }
    uint16_t n;
    std::memcpy(&n, p + 8, sizeof n);
    return n;
}

char* CTextBlock::Allocate(size_t nWant, bool bWide)
{
    // Allocations come in steps of 16 bytes anyway: the block may use them.
    size_t nCapacity = std::min<size_t>((nWant + 15) & ~size_t {15}, bWide ? nMaxWide : nMaxNarrow);
    char* p = static_cast<char*>(AllocateRecordMemory(nCapacity));
    if (bWide) {
        const uint32_t n = static_cast<uint32_t>(nCapacity) | 1;
        std::memcpy(p + 8, &n, sizeof n);
    } else {
        const uint16_t n = static_cast<uint16_t>(nCapacity);
        std::memcpy(p + 8, &n, sizeof n);
    }
    return p;
}

void CTextBlock::Free(char* p)
{
    if (p != nullptr)
        FreeRecordMemory(p, Capacity(p));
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
    return {m_p, Size()};
}

void CTextBlock::AssignBytes(std::string_view bytes)
{
    if (bytes.empty()) {
        Clear();
        return;
    }
    const bool bWide = IsWide(bytes.data());
    if (m_p == nullptr || IsWide(m_p) != bWide || Capacity(m_p) < bytes.size()) {
        char* p = Allocate(bytes.size(), bWide);
        Free(m_p);
        m_p = p;
    }
    // All but the allocation's size, which stays that of this allocation.
    const size_t nHeader = bWide ? nWideHeader : nNarrowHeader;
    std::memcpy(m_p, bytes.data(), sizeof(uint64_t));
    std::memcpy(m_p + nHeader, bytes.data() + nHeader, bytes.size() - nHeader);
}

void CTextBlock::Set(size_t i, std::string_view str)
{
    const uint64_t nBit = uint64_t {1} << i;
    const uint64_t nOldMask = m_p == nullptr ? 0 : Mask();
    if ((nOldMask & nBit) == 0 && str.empty())
        return;
    const uint64_t nMask = str.empty() ? nOldMask & ~nBit : nOldMask | nBit;
    if (nMask == 0) {
        Clear();
        return;
    }
    // The new block is built beside the old one: str may lie in the old one.
    size_t nOldData = 0;
    if (m_p != nullptr) {
        const CLayout layout = Layout(nOldMask);
        nOldData = layout.End(layout.nCount - 1);
    }
    const size_t nOld = Get(i).size() + ((nOldMask & nBit) != 0);
    const size_t nData = nOldData - nOld + (str.empty() ? 0 : str.size() + 1);
    const size_t nCount = CountBits(nMask);
    const size_t nNarrow = nNarrowHeader + 2 * nCount + nData;
    const size_t nWide = nWideHeader + 4 * nCount + nData;
    if (nWide > nMaxWide)
        throw std::length_error("record texts longer than 4 GiB");
    // A block that has the room keeps its place (and its form): the
    // scanners set a few texts of every port at each pass, and a new block
    // each time would leave the loaded one behind. A block that grows gets
    // some room to spare for the next change.
    const bool bInPlace = m_p != nullptr && Capacity(m_p) >= (IsWide(m_p) ? nWide : nNarrow);
    const bool bWide = bInPlace ? IsWide(m_p) : nNarrow > nMaxNarrow;
    const size_t nSize = bWide ? nWide : nNarrow;
    char* p = bInPlace ? ScratchBlock(nSize) : Allocate(m_p == nullptr ? nSize : nSize + nSize / 8, bWide);
    const size_t nHeader = bWide ? nWideHeader : nNarrowHeader;
    const size_t nWidth = bWide ? 4 : 2;
    std::memcpy(p, &nMask, sizeof nMask);
    char* pEnds = p + nHeader;
    char* pData = pEnds + nWidth * nCount;
    uint32_t nEnd = 0;
    for (uint64_t nRest = nMask; nRest != 0; nRest &= nRest - 1) {
        const size_t k = static_cast<size_t>(__builtin_ctzll(nRest));
        const std::string_view strText = k == i ? str : Get(k);
        std::memcpy(pData + nEnd, strText.data(), strText.size());
        nEnd += static_cast<uint32_t>(strText.size());
        pData[nEnd++] = '\0';
        StoreEnd(pEnds, nEnd, nWidth);
        pEnds += nWidth;
    }
    if (bInPlace) {
        // All but the allocation's size.
        std::memcpy(m_p, p, sizeof nMask);
        std::memcpy(m_p + nHeader, p + nHeader, nSize - nHeader);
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
    const size_t nCount = builder.m_nCount;
    const size_t nNarrow = nNarrowHeader + 2 * nCount + builder.m_nSize;
    const size_t nWide = nWideHeader + 4 * nCount + builder.m_nSize;
    if (nWide > nMaxWide)
        throw std::length_error("record texts longer than 4 GiB");
    if (m_p == nullptr || Capacity(m_p) < (IsWide(m_p) ? nWide : nNarrow)) {
        char* p = Allocate(nNarrow > nMaxNarrow ? nWide : nNarrow, nNarrow > nMaxNarrow);
        Free(m_p);
        m_p = p;
    }
    std::memcpy(m_p, &builder.m_nMask, sizeof builder.m_nMask);
    char* pData;
    if (IsWide(m_p)) {
        pData = m_p + nWideHeader + 4 * nCount;
        std::memcpy(m_p + nWideHeader, builder.m_aEnds, 4 * nCount);
    } else {
        pData = m_p + nNarrowHeader + 2 * nCount;
        for (size_t j = 0; j < nCount; ++j)
            StoreEnd(m_p + nNarrowHeader + 2 * j, builder.m_aEnds[j], 2);
    }
    std::memcpy(pData, builder.m_pBytes.get(), builder.m_nSize);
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
