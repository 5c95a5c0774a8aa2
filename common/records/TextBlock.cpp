/*
 * Keeps a record's texts in one allocation: a mask of the indexes present, the capacity with two
 * flags, the end of each text, then the bytes. A text in the shared pool is stored as its number,
 * and the block owns one reference for it. Set changes one text and Assign takes all of them from
 * a CTextBlockBuilder; both lay out the result before the old block goes and release the old
 * numbers last. An empty text has no bit, and a block without texts is a null pointer.
 */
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
        // The size is kept only once the block is there: a failed new
        // leaves no size claimed over a missing block.
        const size_t nNew = std::max<size_t>(nSize, 1024);
        pScratch.reset();
        nScratch = 0;
        pScratch.reset(new char[nNew]);
        nScratch = nNew;
    }
    return pScratch.get();
}

} // namespace

// Ends are running totals, so the last one is the length of all the data. It needs a block with at
// least one text, or nCount - 1 wraps; GetBytes checks for null first.
size_t CTextBlock::Size() const
{
    const CLayout layout = Layout(Mask());
    return static_cast<size_t>(layout.pData - m_p) + layout.End(layout.nCount - 1);
}

// Capacities are multiples of 16, which leaves the low four bits free for flags. A wide block of
// 48 bytes with shared texts stores 48 + 1 + 2 = 51, and masking gives 48 again.
size_t CTextBlock::Capacity(const char* p)
{
    if (IsWide(p)) {
        uint32_t n;
        std::memcpy(&n, p + 8, sizeof n);
        return n & ~uint32_t {15};
    }
    uint16_t n;
    std::memcpy(&n, p + 8, sizeof n);
    return n & ~uint16_t {15};
}

void CTextBlock::SetCapacity(char* p, size_t nCapacity, bool bWide, bool bShared)
{
    const uint32_t nFlags = (bWide ? 1u : 0u) | (bShared ? 2u : 0u);
    if (bWide) {
        const uint32_t n = static_cast<uint32_t>(nCapacity) | nFlags;
        std::memcpy(p + 8, &n, sizeof n);
    } else {
        const uint16_t n = static_cast<uint16_t>(nCapacity | nFlags);
        std::memcpy(p + 8, &n, sizeof n);
    }
}

// Rounds up to 16, so 50 bytes become 64, but never past what the form can record. The caller must
// pick a form that holds its real need, since the cap may cut off spare room. The mask is still
// unset on return.
char* CTextBlock::Allocate(size_t nWant, bool bWide)
{
    // Allocations come in steps of 16 bytes anyway: the block may use them.
    size_t nCapacity = std::min<size_t>((nWant + 15) & ~size_t {15}, bWide ? nMaxWide : nMaxNarrow);
    char* p = static_cast<char*>(AllocateRecordMemory(nCapacity));
    SetCapacity(p, nCapacity, bWide, false);
    return p;
}

// Returns the memory but keeps the pool references, for callers that have moved the numbers to a
// new block or will release them separately. Free does both.
void CTextBlock::FreeBytes(char* p)
{
    if (p != nullptr)
        FreeRecordMemory(p, Capacity(p));
}

void CTextBlock::Free(char* p)
{
    ForEachSharedAt(p, [](uint32_t n) { CSharedTexts::Release(n); });
    FreeBytes(p);
}

CTextBlock::CTextBlock(const CTextBlock& other)
{
    AssignBytes(other.GetBytes());
}

CTextBlock& CTextBlock::operator=(const CTextBlock& other)
{
    // Self-assignment must stop here: the bytes would be a view of the very block being
    // overwritten.
    if (this != &other)
        AssignBytes(other.GetBytes());
    return *this;
}

CTextBlock& CTextBlock::operator=(CTextBlock&& other) noexcept
{
    if (this != &other) {
        Free(m_p);
        // The references move with the pointer, so no count changes; the null left behind makes
        // the other block empty.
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

namespace {

// The numbers of the shared texts of a block, released once the block that
// replaces it is in place.
struct CNumbers {
    // One slot for each possible text is enough, as a text holds at most one number.
    uint32_t an[CTextBlock::nMaxTexts];
    size_t nCount = 0;

    void Release() const
    {
        for (size_t j = 0; j < nCount; ++j)
            CSharedTexts::Release(an[j]);
    }
};

} // namespace

void CTextBlock::AssignBytes(std::string_view bytes)
{
    if (bytes.empty()) {
        Clear();
        return;
    }
    // The new content's references first: it may share texts with the old.
    ForEachSharedAt(bytes.data(), [](uint32_t n) { CSharedTexts::AddRef(n); });
    CNumbers old;
    ForEachShared([&old](uint32_t n) { old.an[old.nCount++] = n; });
    const bool bWide = IsWide(bytes.data());
    // The form must match as well as the room, because the ends are copied as they are, in two or
    // four bytes each.
    if (m_p == nullptr || IsWide(m_p) != bWide || Capacity(m_p) < bytes.size()) {
        char* p;
        try {
            p = Allocate(bytes.size(), bWide);
        } catch (...) {
            // Takes back the references added above; the old block and its own references are
            // still untouched.
            ForEachSharedAt(bytes.data(), [](uint32_t n) { CSharedTexts::Release(n); });
            throw;
        }
        FreeBytes(m_p);
        m_p = p;
    }
    // All but the allocation's size, which stays that of this allocation.
    const size_t nHeader = bWide ? nWideHeader : nNarrowHeader;
    std::memcpy(m_p, bytes.data(), sizeof(uint64_t));
    SetCapacity(m_p, Capacity(m_p), bWide, HasShared(bytes.data()));
    std::memcpy(m_p + nHeader, bytes.data() + nHeader, bytes.size() - nHeader);
    old.Release();
}

// Lays out a whole block from nMask. nData must be the exact sum of the data: size plus a zero
// byte for a plain text, four bytes for a shared one. Thus "ab", "cde" and a shared text give 3 +
// 4 + 4 = 11, with ends 3, 7 and 11. References are left to the caller.
template <class FText, class FNumber>
void CTextBlock::Build(uint64_t nMask, uint64_t nSharedMask, size_t nData, bool bGrow, FText&& fnText,
                       FNumber&& fnNumber)
{
    const size_t nCount = CountBits(nMask);
    const size_t nShared = nSharedMask != 0 ? nSharedHeader : 0;
    const size_t nNarrow = nNarrowHeader + nShared + 2 * nCount + nData;
    const size_t nWide = nWideHeader + nShared + 4 * nCount + nData;
    if (nWide > nMaxWide)
        throw std::length_error("record texts longer than 4 GiB");
    // A block that has the room keeps its place (and its form): the
    // scanners set a few texts of every port at each pass, and a new block
    // each time would leave the loaded one behind. A block that grows gets
    // some room to spare for the next change.
    const bool bInPlace = m_p != nullptr && Capacity(m_p) >= (IsWide(m_p) ? nWide : nNarrow);
    const bool bWide = bInPlace ? IsWide(m_p) : nNarrow > nMaxNarrow;
    const size_t nSize = bWide ? nWide : nNarrow;
    // Even with room in place the block is built in scratch, since fnText may return views into
    // the old block that direct writing would overwrite. With bGrow an eighth is added: 200 bytes
    // ask for 225 and get 240.
    char* p = bInPlace ? ScratchBlock(nSize) : Allocate(bGrow && m_p != nullptr ? nSize + nSize / 8 : nSize, bWide);
    const size_t nHeader = bWide ? nWideHeader : nNarrowHeader;
    const size_t nWidth = bWide ? 4 : 2;
    std::memcpy(p, &nMask, sizeof nMask);
    char* pEnds = p + nHeader;
    if (nSharedMask != 0) {
        std::memcpy(pEnds, &nSharedMask, sizeof nSharedMask);
        pEnds += nSharedHeader;
    }
    char* pData = pEnds + nWidth * nCount;
    uint32_t nEnd = 0;
    // Clearing the lowest set bit each time visits the indexes in ascending order, which ties the
    // j-th end to the j-th bit of the mask.
    for (uint64_t nRest = nMask; nRest != 0; nRest &= nRest - 1) {
        const size_t k = static_cast<size_t>(__builtin_ctzll(nRest));
        if ((nSharedMask >> k & 1) != 0) {
            const uint32_t n = fnNumber(k);
            std::memcpy(pData + nEnd, &n, sizeof n);
            nEnd += sizeof n;
        } else {
            const std::string_view strText = fnText(k);
            std::memcpy(pData + nEnd, strText.data(), strText.size());
            nEnd += static_cast<uint32_t>(strText.size());
            pData[nEnd++] = '\0';
        }
        StoreEnd(pEnds, nEnd, nWidth);
        pEnds += nWidth;
    }
    if (bInPlace) {
        // All but the allocation's size.
        std::memcpy(m_p, p, sizeof nMask);
        SetCapacity(m_p, Capacity(m_p), bWide, nSharedMask != 0);
        std::memcpy(m_p + nHeader, p + nHeader, nSize - nHeader);
        return;
    }
    SetCapacity(p, Capacity(p), bWide, nSharedMask != 0);
    // Not Free: numbers carried over to the new block keep the references they had. The callers
    // release those that were replaced.
    FreeBytes(m_p);
    m_p = p;
}

// An empty str removes the text. i must be below 64 for the shift to be defined.
void CTextBlock::Set(size_t i, std::string_view str, bool bShare)
{
    const uint64_t nBit = uint64_t {1} << i;
    const uint64_t nOldMask = m_p == nullptr ? 0 : Mask();
    if ((nOldMask & nBit) == 0 && str.empty())
        return;
    const uint64_t nMask = str.empty() ? nOldMask & ~nBit : nOldMask | nBit;
    // Dropping the last text frees the block, which keeps a non-null block from having a zero
    // mask.
    if (nMask == 0) {
        Clear();
        return;
    }
    // The old block's layout and the place of text i in it.
    CLayout old {};
    size_t nOldData = 0, nOldPlace = 0;
    const char* pOldPlace = nullptr;
    if (m_p != nullptr) {
        old = Layout(nOldMask);
        nOldData = old.End(old.nCount - 1);
        if ((nOldMask & nBit) != 0) {
            // The position among the ends is the number of present texts below i: with mask 10110
            // and i = 4, two bits lie below, so j = 2.
            const size_t j = CountBits(nOldMask & (nBit - 1));
            const uint32_t nStart = j == 0 ? 0 : old.End(j - 1);
            pOldPlace = old.pData + nStart;
            nOldPlace = old.End(j) - nStart;
        }
    }
    const bool bOldShared = (old.nSharedMask & nBit) != 0;
    const uint32_t nOldNumber = bOldShared ? LoadNumber(pOldPlace) : 0;
    // The new text's reference is taken before anything changes: str may
    // lie in the old block or be the shared text it replaces.
    const bool bShareNew = bShare && str.size() >= CSharedTexts::nMinShared && str.size() <= CSharedTexts::nMaxShared
        && CSharedTexts::IsEnabled();
    const uint32_t nNewNumber = bShareNew ? CSharedTexts::Take(str) : 0;
    // The same pooled text is already in place. The extra reference from Take is given back, and
    // the block still holds its own.
    if (bShareNew && bOldShared && nNewNumber == nOldNumber) {
        CSharedTexts::Release(nNewNumber);
        return;
    }
    const uint64_t nSharedMask = bShareNew ? old.nSharedMask | nBit : old.nSharedMask & ~nBit;
    // Replacing "ab" by "wxyz" in 11 bytes of data gives 11 - 3 + 5 = 13, or 12 if the new text is
    // shared.
    const size_t nData = nOldData - nOldPlace + (str.empty() ? 0 : bShareNew ? sizeof nNewNumber : str.size() + 1);
    // The places of the old block, in order of index.
    auto fnOldPlace = [&](size_t k) {
        // Positions are counted in the old mask, because adding or removing text i shifts the
        // positions of the texts after it.
        const size_t j = CountBits(nOldMask & ((uint64_t {1} << k) - 1));
        return old.pData + (j == 0 ? 0 : old.End(j - 1));
    };
    try {
        Build(
            nMask, nSharedMask, nData, true, [&](size_t k) { return k == i ? str : Get(k); },
            [&](size_t k) { return k == i ? nNewNumber : LoadNumber(fnOldPlace(k)); });
    } catch (...) {
        if (bShareNew)
            CSharedTexts::Release(nNewNumber);
        throw;
    }
    // Comes after Build, which may still be copying str out of this pooled text.
    if (bOldShared)
        CSharedTexts::Release(nOldNumber);
}

// Replaces all texts with the builder's. nShareMask marks the indexes that may go to the pool; if
// none qualifies, the plain path below copies the builder's bytes unchanged.
void CTextBlock::Assign(const CTextBlockBuilder& builder, uint64_t nShareMask)
{
    if (builder.m_nMask == 0) {
        Clear();
        return;
    }
    // Collected before the block is overwritten and released at the end, so a text in both old and
    // new content stays in the pool throughout.
    CNumbers old;
    ForEachShared([&old](uint32_t n) { old.an[old.nCount++] = n; });
    const size_t nCount = builder.m_nCount;
    if ((builder.m_nMask & nShareMask) != 0 && CSharedTexts::IsEnabled()) {
        // The texts to share, by index; the others as the builder has them.
        std::string_view astrTexts[nMaxTexts];
        uint32_t anNumbers[nMaxTexts];
        uint64_t nSharedMask = 0;
        size_t nData = builder.m_nSize;
        size_t j = 0;
        for (uint64_t nRest = builder.m_nMask; nRest != 0; nRest &= nRest - 1, ++j) {
            const size_t k = static_cast<size_t>(__builtin_ctzll(nRest));
            const uint32_t nStart = j == 0 ? 0 : builder.m_aEnds[j - 1];
            // The end counts the zero byte, hence the - 1.
            astrTexts[k] = {builder.m_pBytes.get() + nStart, builder.m_aEnds[j] - nStart - 1};
            if ((nShareMask >> k & 1) != 0 && astrTexts[k].size() >= CSharedTexts::nMinShared
                && astrTexts[k].size() <= CSharedTexts::nMaxShared) {
                try {
                    anNumbers[k] = CSharedTexts::Take(astrTexts[k]);
                } catch (...) {
                    // nSharedMask has bits just for numbers already taken; the other slots of
                    // anNumbers are not set.
                    for (uint64_t nTaken = nSharedMask; nTaken != 0; nTaken &= nTaken - 1)
                        CSharedTexts::Release(anNumbers[__builtin_ctzll(nTaken)]);
                    throw;
                }
                nSharedMask |= uint64_t {1} << k;
                // A text of 10 characters shrinks from 11 bytes to 4, so 7 come off. At the
                // minimum length of 4 it is still 1.
                nData -= astrTexts[k].size() + 1 - sizeof(uint32_t);
            }
        }
        if (nSharedMask != 0) {
            try {
                Build(
                    builder.m_nMask, nSharedMask, nData, false, [&](size_t k) { return astrTexts[k]; },
                    [&](size_t k) { return anNumbers[k]; });
            } catch (...) {
                for (uint64_t nTaken = nSharedMask; nTaken != 0; nTaken &= nTaken - 1)
                    CSharedTexts::Release(anNumbers[__builtin_ctzll(nTaken)]);
                throw;
            }
            old.Release();
            return;
        }
    }
    const size_t nNarrow = nNarrowHeader + 2 * nCount + builder.m_nSize;
    const size_t nWide = nWideHeader + 4 * nCount + builder.m_nSize;
    if (nWide > nMaxWide)
        throw std::length_error("record texts longer than 4 GiB");
    if (m_p == nullptr || Capacity(m_p) < (IsWide(m_p) ? nWide : nNarrow)) {
        char* p = Allocate(nNarrow > nMaxNarrow ? nWide : nNarrow, nNarrow > nMaxNarrow);
        FreeBytes(m_p);
        m_p = p;
    } else if (HasShared(m_p)) {
        // A shared flag left over from the old content would make readers look for a shared mask
        // where the ends now start.
        SetCapacity(m_p, Capacity(m_p), IsWide(m_p), false);
    }
    std::memcpy(m_p, &builder.m_nMask, sizeof builder.m_nMask);
    char* pData;
    if (IsWide(m_p)) {
        pData = m_p + nWideHeader + 4 * nCount;
        std::memcpy(m_p + nWideHeader, builder.m_aEnds, 4 * nCount);
    } else {
        pData = m_p + nNarrowHeader + 2 * nCount;
        // The builder keeps four-byte ends, so a narrow block needs each one stored in two. They
        // fit, as the block's whole capacity is itself held in 16 bits.
        for (size_t j = 0; j < nCount; ++j)
            StoreEnd(m_p + nNarrowHeader + 2 * j, builder.m_aEnds[j], 2);
    }
    std::memcpy(pData, builder.m_pBytes.get(), builder.m_nSize);
    old.Release();
}

void CTextBlockBuilder::AddSlow(size_t i, std::string_view str)
{
    // The shift finds index i or a higher one already added: after text 2, index 1 is refused and
    // 3 is accepted. This keeps the ends in index order.
    if (i >= CTextBlock::nMaxTexts || (m_nMask >> i) != 0)
        throw std::logic_error("record texts added out of order");
    if (m_nSize + str.size() + 1 > UINT32_MAX)
        throw CArchiveException(CArchiveException::badLength, "record texts longer than 4 GiB");
    // The zero byte needs room too: with 6 bytes left a text of 5 fits, and one of 6 makes the
    // buffer grow.
    if (m_nCapacity - m_nSize <= str.size()) {
        // At most 4 GiB - 1, so that Add needs no check of its own.
        const size_t nCapacity =
            std::min<size_t>(std::max({size_t {4096}, 2 * m_nCapacity, m_nSize + str.size() + 1}), UINT32_MAX);
        auto pBytes = std::make_unique_for_overwrite<char[]>(nCapacity);
        if (m_nSize > 0)
            std::memcpy(pBytes.get(), m_pBytes.get(), m_nSize);
        // Frees the old buffer before Append reads str, so str must not point into it.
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

// There is one builder per thread, and each call clears it: the texts gathered must be used before
// the next call.
CTextBlockBuilder& CTextBlockBuilder::ForThisThread()
{
    thread_local CTextBlockBuilder builder;
    // A record with very long texts leaves a large buffer behind: let it go.
    if (builder.m_nCapacity > (size_t {1} << 20)) {
        // The capacity must drop to zero with the buffer, so that AddSlow allocates anew.
        builder.m_pBytes.reset();
        builder.m_nCapacity = 0;
    }
    builder.Clear();
    return builder;
}
