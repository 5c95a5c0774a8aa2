// The texts of one record kept together in one allocation. A record of
// mostly empty texts pays only for the texts it has: an empty text takes no
// room at all, and a record whose texts are all empty holds a null pointer.
//
// The block: a header (which texts are present, the bytes used and
// allocated), the end offset of each present text, then the present texts one
// after another, each followed by a zero byte so that it can be handed out as
// a C string. Setting one text builds the block anew; records are set a few
// texts at a time, while loading fills a whole record through a
// CTextBlockBuilder and allocates once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class CArchive;
class CTextBlockBuilder;

class CTextBlock {
public:
    static constexpr size_t nMaxTexts = 64;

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
        const CHeader& header = Header();
        const uint64_t nBit = uint64_t {1} << i;
        if ((header.nMask & nBit) == 0)
            return {};
        const uint32_t* pEnds = Ends();
        const int j = __builtin_popcountll(header.nMask & (nBit - 1));
        const uint32_t nStart = j == 0 ? 0 : pEnds[j - 1];
        return {Data() + nStart, pEnds[j] - nStart - 1};
    }
    // Walks the texts in order of index, the fast way through all texts of a
    // record: Next(i) is text i, for i = 0, 1, 2, ... in turn. The block must
    // not change meanwhile.
    class CCursor {
    public:
        explicit CCursor(const CTextBlock& block)
        {
            if (block.m_p != nullptr) {
                m_nMask = block.Header().nMask;
                m_pEnds = block.Ends();
                m_pData = block.Data();
                m_pBlockEnd = block.m_p + block.Header().nSize;
            }
        }
        // The end of the block: the texts may be read past their ends up to
        // here.
        const char* BlockEnd() const { return m_pBlockEnd; }
        std::string_view Next(size_t i)
        {
            if ((m_nMask >> i & 1) == 0)
                return {};
            const uint32_t nEnd = *m_pEnds++;
            const std::string_view str(m_pData + m_nStart, nEnd - m_nStart - 1);
            m_nStart = nEnd;
            return str;
        }

    private:
        uint64_t m_nMask = 0;
        const uint32_t* m_pEnds = nullptr;
        const char* m_pData = nullptr;
        const char* m_pBlockEnd = nullptr;
        uint32_t m_nStart = 0;
    };
    // Text i followed by a zero byte.
    const char* CStr(size_t i) const
    {
        std::string_view str = Get(i);
        return str.empty() ? "" : str.data();
    }
    // Sets text i; str may be a text of this block.
    void Set(size_t i, std::string_view str);
    // Makes every text empty and frees the block.
    void Clear();
    // Takes the texts collected by the builder.
    void Assign(const CTextBlockBuilder& builder);

    // The block's bytes as they lie in memory, for a copy that AssignBytes
    // takes back; the allocation is reused when it is large enough.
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
    struct CHeader {
        uint64_t nMask;     // bit i set: text i is present (not empty)
        uint32_t nSize;     // bytes used, header included
        uint32_t nCapacity; // bytes allocated
    };
    const CHeader& Header() const { return *reinterpret_cast<const CHeader*>(m_p); }
    CHeader& Header() { return *reinterpret_cast<CHeader*>(m_p); }
    const uint32_t* Ends() const { return reinterpret_cast<const uint32_t*>(m_p + sizeof(CHeader)); }
    const char* Data() const
    {
        return m_p + sizeof(CHeader) + sizeof(uint32_t) * static_cast<size_t>(__builtin_popcountll(Header().nMask));
    }
    // A new allocation of nSize bytes with its header's capacity set.
    static char* Allocate(size_t nSize);
    static void Free(char* p);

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
