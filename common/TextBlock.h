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
            }
        }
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
