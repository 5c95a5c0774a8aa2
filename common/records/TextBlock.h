// The texts of one record kept together in one allocation. A record of
// mostly empty texts pays only for the texts it has: an empty text takes no
// room at all, and a record whose texts are all empty holds a null pointer.
//
// The block: a header (which texts are present, the bytes allocated), the
// end offset of each present text, then the present texts one after another,
// each followed by a zero byte so that it can be handed out as a C string.
// The bytes used end with the last text. A block of up to nMaxNarrow bytes
// allocated is narrow: 2-byte allocation and offsets. A larger one is wide:
// 4 bytes each. The allocation is a multiple of 16, so its lowest bit tells
// the forms apart: set in a wide block. A block keeps its form while it is
// changed in place; one that moves takes the form its size needs. Setting
// one text builds the block anew; records are set a few texts at a time,
// while loading fills a whole record through a CTextBlockBuilder and
// allocates once.
//
// A text that many records hold alike may be shared (SharedTexts.h): its
// place in the block then holds its 4-byte number in the pool instead of its
// bytes. A block with shared texts says so in its allocation's size (the
// second lowest bit) and has a second mask, of its shared texts, after the
// allocation's size. The block holds one reference to each of its shared
// texts.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "common/records/SharedTexts.h"

class CArchive;
class CTextBlockBuilder;

// The bits set in n. The build targets processors without a population
// count instruction, where the compiler's builtin is a library call; the
// blocks count their texts on every read of a layout, and the save reads
// the layout of every record.
inline size_t CountBits(uint64_t n)
{
    n -= (n >> 1) & 0x5555555555555555ULL;
    n = (n & 0x3333333333333333ULL) + ((n >> 2) & 0x3333333333333333ULL);
    n = (n + (n >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<size_t>((n * 0x0101010101010101ULL) >> 56);
}

class CTextBlock {
public:
    static constexpr size_t nMaxTexts = 64;
    // The bytes before the end offsets: the mask of present texts, then the
    // allocation's size (and in a block with shared texts the mask of those).
    static constexpr size_t nNarrowHeader = 8 + 2;
    static constexpr size_t nWideHeader = 8 + 4;
    static constexpr size_t nSharedHeader = 8;
    // The largest allocation of a narrow block: below 64 KiB in steps of 16.
    static constexpr size_t nMaxNarrow = 65536 - 16;
    // The largest allocation of a wide block.
    static constexpr size_t nMaxWide = UINT32_MAX & ~size_t {15};

    CTextBlock() = default;
    CTextBlock(const CTextBlock& other);
    CTextBlock(CTextBlock&& other) noexcept
        : m_p(other.m_p)
    {
        other.m_p = nullptr;
    }
    CTextBlock& operator=(const CTextBlock& other);
    CTextBlock& operator=(CTextBlock&& other) noexcept;
    ~CTextBlock();

    // Text i (below nMaxTexts); empty when it was never set. The view lasts
    // until the block changes.
    std::string_view Get(size_t i) const
    {
        if (m_p == nullptr)
            return {};
        const uint64_t nMask = Mask();
        const uint64_t nBit = uint64_t {1} << i;
        if ((nMask & nBit) == 0)
            return {};
        const CLayout layout = Layout(nMask);
        const size_t j = CountBits(nMask & (nBit - 1));
        const uint32_t nStart = j == 0 ? 0 : layout.End(j - 1);
        if ((layout.nSharedMask & nBit) != 0)
            return CSharedTexts::Get(LoadNumber(layout.pData + nStart));
        return {layout.pData + nStart, layout.End(j) - nStart - 1};
    }
    // Whether text i is shared (for the tests).
    bool IsShared(size_t i) const { return m_p != nullptr && (Layout(Mask()).nSharedMask >> i & 1) != 0; }
    // Walks the texts in order of index, the fast way through all texts of a
    // record: Next(i) is text i, for i = 0, 1, 2, ... in turn. The block must
    // not change meanwhile.
    class CCursor {
    public:
        explicit CCursor(const CTextBlock& block)
        {
            if (block.m_p != nullptr) {
                m_nMask = block.Mask();
                const CLayout layout = block.Layout(m_nMask);
                m_pEnds = layout.pEnds;
                m_pData = layout.pData;
                m_nWidth = layout.nWidth;
                m_nEndMask = layout.nEndMask;
                m_nSharedMask = layout.nSharedMask;
                m_pBlockEnd = layout.pData + layout.End(layout.nCount - 1);
                m_nTextBytes = static_cast<size_t>(m_pBlockEnd - m_pData);
                if (m_nSharedMask != 0)
                    block.ForEachShared(
                        [this](uint32_t n) { m_nTextBytes += CSharedTexts::Get(n).size() + 1 - sizeof n; });
            }
        }
        // The end of the block: the texts may be read past their ends up to
        // here (a shared text for CSharedTexts::nReadable bytes from its
        // start).
        const char* BlockEnd() const { return m_pBlockEnd; }
        // The bytes of all texts, each with its zero byte.
        size_t TextBytes() const { return m_nTextBytes; }
        std::string_view Next(size_t i)
        {
            if ((m_nMask >> i & 1) == 0)
                return {};
            const uint32_t nEnd = LoadEnd(m_pEnds, m_nEndMask);
            m_pEnds += m_nWidth;
            const char* p = m_pData + m_nStart;
            m_nStart = nEnd;
            if ((m_nSharedMask >> i & 1) != 0)
                return CSharedTexts::Get(LoadNumber(p));
            return {p, static_cast<size_t>(m_pData + nEnd - p - 1)};
        }

    private:
        uint64_t m_nMask = 0;
        uint64_t m_nSharedMask = 0;
        size_t m_nTextBytes = 0;
        const char* m_pEnds = nullptr;
        const char* m_pData = nullptr;
        const char* m_pBlockEnd = nullptr;
        size_t m_nWidth = 0;
        uint32_t m_nEndMask = 0;
        uint32_t m_nStart = 0;
    };
    // Text i followed by a zero byte.
    const char* CStr(size_t i) const
    {
        std::string_view str = Get(i);
        return str.empty() ? "" : str.data();
    }
    // Sets text i; str may be a text of this block. With bShare, a text of
    // CSharedTexts::nMinShared to nMaxShared bytes is shared (when the
    // process shares texts).
    void Set(size_t i, std::string_view str, bool bShare = false);
    // Makes every text empty and frees the block.
    void Clear();
    // Takes the texts collected by the builder, sharing those whose bits are
    // set in nShareMask (as Set does).
    void Assign(const CTextBlockBuilder& builder, uint64_t nShareMask = 0);

    // The block's bytes as they lie in memory, for a copy that AssignBytes
    // takes back (while this block, which holds its shared texts, lasts);
    // the allocation is reused when it is large enough.
    std::string_view GetBytes() const;
    // Asks for the block's first bytes ahead of a read (a walk over many
    // records); nothing for a record without texts.
    void Prefetch() const
    {
        if (m_p != nullptr) {
            __builtin_prefetch(m_p);
            __builtin_prefetch(m_p + 64);
        }
    }
    void AssignBytes(std::string_view bytes);

private:
    static_assert(std::endian::native == std::endian::little, "an offset is read as the low bytes of 4");

    // Where the end offsets and the texts of a block lie.
    struct CLayout {
        const char* pEnds;
        const char* pData;
        size_t nCount;        // present texts
        size_t nWidth;        // bytes per offset: 2 or 4
        uint32_t nEndMask;    // the bytes of an offset in 4 read
        uint64_t nSharedMask; // the shared texts
        // The end of the j-th present text from pData. A narrow offset is
        // read with the 2 bytes after it, the next offset's or the first
        // text's (which has at least 2 bytes), then masked.
        uint32_t End(size_t j) const { return LoadEnd(pEnds + nWidth * j, nEndMask); }
    };
    static uint32_t LoadEnd(const char* p, uint32_t nEndMask)
    {
        uint32_t n;
        std::memcpy(&n, p, sizeof n);
        return n & nEndMask;
    }
    static uint32_t LoadNumber(const char* p)
    {
        uint32_t n;
        std::memcpy(&n, p, sizeof n);
        return n;
    }
    static bool IsWide(const char* p) { return (static_cast<unsigned char>(p[8]) & 1) != 0; }
    static bool HasShared(const char* p) { return (static_cast<unsigned char>(p[8]) & 2) != 0; }
    // The size of the allocation at p and the form bits.
    static void SetCapacity(char* p, size_t nCapacity, bool bWide, bool bShared);
    uint64_t Mask() const
    {
        uint64_t n;
        std::memcpy(&n, m_p, sizeof n);
        return n;
    }
    CLayout Layout(uint64_t nMask) const { return LayoutAt(m_p, nMask); }
    static CLayout LayoutAt(const char* p, uint64_t nMask)
    {
        const bool bWide = IsWide(p);
        const size_t nWidth = bWide ? 4 : 2;
        const size_t nCount = CountBits(nMask);
        const char* pEnds = p + (bWide ? nWideHeader : nNarrowHeader);
        uint64_t nSharedMask = 0;
        if (HasShared(p)) {
            std::memcpy(&nSharedMask, pEnds, sizeof nSharedMask);
            pEnds += nSharedHeader;
        }
        return {pEnds, pEnds + nWidth * nCount, nCount, nWidth, bWide ? UINT32_MAX : UINT32_C(0xFFFF), nSharedMask};
    }
    // Calls f(number) for each shared text of the block at p.
    template <class F>
    static void ForEachSharedAt(const char* p, F&& f)
    {
        if (p == nullptr || !HasShared(p))
            return;
        uint64_t nMask;
        std::memcpy(&nMask, p, sizeof nMask);
        const CLayout layout = LayoutAt(p, nMask);
        size_t j = 0;
        for (uint64_t nRest = nMask; nRest != 0; nRest &= nRest - 1, ++j)
            if ((layout.nSharedMask >> __builtin_ctzll(nRest) & 1) != 0)
                f(LoadNumber(layout.pData + (j == 0 ? 0 : layout.End(j - 1))));
    }
    template <class F>
    void ForEachShared(F&& f) const
    {
        ForEachSharedAt(m_p, f);
    }
    // Builds the block for the texts fnText(k) of nMask, those of
    // nSharedMask as the numbers fnNumber(k), in place of this one; the old
    // block's shared texts are the caller's to release.
    template <class FText, class FNumber>
    void Build(uint64_t nMask, uint64_t nSharedMask, size_t nData, bool bGrow, FText&& fnText, FNumber&& fnNumber);
    // The bytes the block uses.
    size_t Size() const;
    // The bytes allocated at p.
    static size_t Capacity(const char* p);
    // A new allocation of nWant bytes, in steps of 16, of the form given,
    // with its header's allocation set. A narrow one stops at nMaxNarrow.
    static char* Allocate(size_t nWant, bool bWide);
    // Frees the block at p: its shared texts, then its memory.
    static void Free(char* p);
    // Frees the memory of the block at p only.
    static void FreeBytes(char* p);
    static void StoreEnd(char* p, uint32_t nEnd, size_t nWidth) { std::memcpy(p, &nEnd, nWidth); }

    char* m_p = nullptr;
};

// Collects the texts of one record in ascending order of index, for
// CTextBlock::Assign. Loading keeps one builder per thread, so that filling a
// record allocates nothing but the record's block.
class CTextBlockBuilder {
public:
    void Clear()
    {
        m_nMask = 0;
        m_nCount = 0;
        m_nSize = 0;
    }
    // Appends text i (greater than the last index added) when it is not empty.
    void Add(size_t i, std::string_view str)
    {
        if (str.empty())
            return;
        if (i >= CTextBlock::nMaxTexts || (m_nMask >> i) != 0 || m_nCapacity - m_nSize <= str.size())
            AddSlow(i, str);
        else
            Append(i, str);
    }
    // Appending a run of short texts straight from an archive's buffer,
    // with the builder's state held by the caller (in registers): BeginRun,
    // TryAppendShort for each text while it succeeds, then EndRun before
    // any other use of the builder.
    struct CRun {
        char* pBase;
        char* pOut;
        char* pOutEnd;
        uint32_t* pEnds;
        uint64_t nMask;
    };
    CRun BeginRun()
    {
        char* pBase = m_pBytes.get();
        return {pBase, pBase + m_nSize, pBase + m_nCapacity, m_aEnds + m_nCount, m_nMask};
    }
    void EndRun(const CRun& run)
    {
        m_nSize = static_cast<size_t>(run.pOut - run.pBase);
        m_nCount = static_cast<size_t>(run.pEnds - m_aEnds);
        m_nMask = run.nMask;
    }
    // The archive text at p, an empty one or one of at most 16 bytes in the
    // one-byte length form, appended as text i (greater than the last one)
    // when its bytes and 16 more are at hand before pEnd: p steps past it.
    // False, with nothing read, for any other text.
    static bool TryAppendShort(CRun& run, size_t i, const char*& p, const char* pEnd)
    {
        constexpr size_t nCopy = 16;
        if (pEnd - p <= static_cast<ptrdiff_t>(nCopy))
            return false;
        const size_t n = static_cast<unsigned char>(*p);
        if (n == 0) {
            ++p;
            return true;
        }
        if (n > nCopy || run.pOutEnd - run.pOut <= static_cast<ptrdiff_t>(nCopy) || i >= CTextBlock::nMaxTexts
            || (run.nMask >> i) != 0)
            return false;
        std::memcpy(run.pOut, p + 1, nCopy);
        run.pOut += n;
        *run.pOut++ = '\0';
        *run.pEnds++ = static_cast<uint32_t>(run.pOut - run.pBase);
        run.nMask |= uint64_t {1} << i;
        p += n + 1;
        return true;
    }
    // Reads text i from the archive, in whatever length form it has.
    void Read(CArchive& ar, size_t i);
    // The builder of the calling thread, cleared.
    static CTextBlockBuilder& ForThisThread();

private:
    friend class CTextBlock;
    // The checks of Add passed and the room is there.
    void Append(size_t i, std::string_view str)
    {
        std::memcpy(m_pBytes.get() + m_nSize, str.data(), str.size());
        m_nSize += str.size();
        m_pBytes[m_nSize++] = '\0';
        m_nMask |= uint64_t {1} << i;
        m_aEnds[m_nCount++] = static_cast<uint32_t>(m_nSize);
    }
    void AddSlow(size_t i, std::string_view str);

    uint64_t m_nMask = 0;
    size_t m_nCount = 0; // texts collected
    uint32_t m_aEnds[CTextBlock::nMaxTexts];
    std::unique_ptr<char[]> m_pBytes;
    size_t m_nSize = 0;
    size_t m_nCapacity = 0;
};
