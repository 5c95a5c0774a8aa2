// One text member of a record whose texts share a CTextBlock. It reads and
// writes like a std::string member (assignment, comparison, conversion to
// std::string and std::string_view, empty(), size(), c_str(), ...) but holds
// only its index: the texts themselves lie in the block.
//
// A record's texts live in a standard-layout struct (see
// ZANDREL_RECORD_TEXTS below) whose first member is the block, followed by the
// text members in index order, one byte each; a text member finds the block
// from its own address and index. Text members cannot be copied on their
// own: copy the value (std::string(item.m_strX)) or the whole record.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/records/TextBlock.h"

class CRecordText {
public:
    // bShared: a value many records hold alike (a type, a model, the device
    // of a port) kept once in the process (SharedTexts.h).
    explicit constexpr CRecordText(uint8_t nIndex, bool bShared = false)
        : m_nIndex(static_cast<uint8_t>(nIndex | (bShared ? nSharedBit : 0)))
    {
    }
    CRecordText(const CRecordText&) = delete;

    CRecordText& operator=(const CRecordText& other) { return *this = other.View(); }
    CRecordText& operator=(std::string_view str)
    {
        Block().Set(Index(), str, (m_nIndex & nSharedBit) != 0);
        return *this;
    }
    CRecordText& operator=(const std::string& str) { return *this = std::string_view(str); }
    CRecordText& operator=(const char* psz) { return *this = std::string_view(psz); }
    CRecordText& operator=(char) = delete;
    CRecordText& operator+=(std::string_view str) { return *this = std::string(View()).append(str); }
    CRecordText& operator+=(char ch) { return *this = std::string(View()) + ch; }
    void clear() { *this = std::string_view(); }
    void assign(std::string_view str) { *this = str; }

    std::string_view View() const { return Block().Get(Index()); }
    operator std::string_view() const { return View(); }
    operator std::string() const { return std::string(View()); }
    std::string str() const { return std::string(View()); }

    bool empty() const { return View().empty(); }
    size_t size() const { return View().size(); }
    size_t length() const { return View().size(); }
    const char* c_str() const { return Block().CStr(Index()); }
    const char* data() const { return c_str(); }
    const char* begin() const { return c_str(); }
    const char* end() const { return c_str() + size(); }
    char operator[](size_t n) const { return View()[n]; }
    char front() const { return View().front(); }
    char back() const { return View().back(); }
    static constexpr size_t npos = std::string::npos;
    size_t find(std::string_view str, size_t nPos = 0) const { return View().find(str, nPos); }
    size_t find(char ch, size_t nPos = 0) const { return View().find(ch, nPos); }
    size_t rfind(std::string_view str, size_t nPos = npos) const { return View().rfind(str, nPos); }
    size_t rfind(char ch, size_t nPos = npos) const { return View().rfind(ch, nPos); }
    size_t find_first_of(std::string_view str, size_t nPos = 0) const { return View().find_first_of(str, nPos); }
    size_t find_first_not_of(std::string_view str, size_t nPos = 0) const
    {
        return View().find_first_not_of(str, nPos);
    }
    size_t find_last_of(std::string_view str, size_t nPos = npos) const { return View().find_last_of(str, nPos); }
    std::string substr(size_t nPos = 0, size_t n = npos) const { return std::string(View().substr(nPos, n)); }
    bool starts_with(std::string_view str) const { return View().starts_with(str); }
    bool starts_with(char ch) const { return View().starts_with(ch); }
    bool ends_with(std::string_view str) const { return View().ends_with(str); }
    bool ends_with(char ch) const { return View().ends_with(ch); }
    int compare(std::string_view str) const { return View().compare(str); }

    friend bool operator==(const CRecordText& a, const CRecordText& b) { return a.View() == b.View(); }
    friend bool operator==(const CRecordText& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const CRecordText& a, const std::string& b) { return a.View() == b; }
    friend bool operator==(const CRecordText& a, const char* b) { return a.View() == b; }
    friend std::strong_ordering operator<=>(const CRecordText& a, const CRecordText& b)
    {
        return a.View() <=> b.View();
    }
    friend std::strong_ordering operator<=>(const CRecordText& a, std::string_view b) { return a.View() <=> b; }
    friend std::strong_ordering operator<=>(const CRecordText& a, const std::string& b)
    {
        return a.View() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const CRecordText& a, const char* b)
    {
        return a.View() <=> std::string_view(b);
    }

    friend std::string operator+(const CRecordText& a, std::string_view b) { return std::string(a.View()).append(b); }
    friend std::string operator+(const CRecordText& a, const std::string& b) { return std::string(a.View()).append(b); }
    friend std::string operator+(const CRecordText& a, const char* b) { return std::string(a.View()).append(b); }
    friend std::string operator+(const CRecordText& a, char b) { return std::string(a.View()) + b; }
    friend std::string operator+(std::string_view a, const CRecordText& b) { return std::string(a).append(b.View()); }
    friend std::string operator+(const std::string& a, const CRecordText& b) { return std::string(a).append(b.View()); }
    friend std::string operator+(std::string&& a, const CRecordText& b) { return std::move(a.append(b.View())); }
    friend std::string operator+(const char* a, const CRecordText& b) { return std::string(a).append(b.View()); }
    friend std::string operator+(char a, const CRecordText& b) { return std::string(1, a).append(b.View()); }
    friend std::string operator+(const CRecordText& a, const CRecordText& b)
    {
        return std::string(a.View()).append(b.View());
    }
    friend std::ostream& operator<<(std::ostream& out, const CRecordText& str) { return out << str.View(); }

    size_t Index() const { return m_nIndex & (nSharedBit - 1); }

private:
    static constexpr uint8_t nSharedBit = 0x80;
    static_assert(CTextBlock::nMaxTexts <= nSharedBit);

    // The block lies just before text 0, which lies Index() bytes before
    // this one.
    const CTextBlock& Block() const
    {
        return *reinterpret_cast<const CTextBlock*>(reinterpret_cast<const char*>(this) - Index() - sizeof(CTextBlock));
    }
    CTextBlock& Block()
    {
        return *reinterpret_cast<CTextBlock*>(reinterpret_cast<char*>(this) - Index() - sizeof(CTextBlock));
    }

    uint8_t m_nIndex; // the index, and nSharedBit for a shared text
};

// The texts of a record: Texts is a standard-layout struct with the block
// first and a CRecordText for each name of LIST, in LIST's order, which is
// their index. LIST(X, Texts) calls X(Texts, name) for each name; SHARED
// (ZANDREL_RECORD_TEXTS_SHARING) names in the same way the texts that many
// records hold alike, which are kept once (SharedTexts.h), as Texts::
// kSharedTexts says by index. Copying copies the block. The checks below
// the struct hold each member to its place.
#define ZANDREL_RECORD_TEXT_INDEX(Texts, name) k_##name,
#define ZANDREL_RECORD_TEXT_BIT(Texts, name) | uint64_t {1} << k_##name
#define ZANDREL_RECORD_NO_SHARED_TEXTS(X, Texts)
#define ZANDREL_RECORD_TEXT_MEMBER(Texts, name) CRecordText name {k_##name, (kSharedTexts >> k_##name & 1) != 0};
#define ZANDREL_RECORD_TEXT_CHECK(Texts, name)                                                                         \
    static_assert(offsetof(Texts, name) == sizeof(CTextBlock) + Texts::k_##name, #Texts "::" #name " out of place");
#define ZANDREL_RECORD_TEXTS(Texts, LIST) ZANDREL_RECORD_TEXTS_SHARING(Texts, LIST, ZANDREL_RECORD_NO_SHARED_TEXTS)
#define ZANDREL_RECORD_TEXTS_SHARING(Texts, LIST, SHARED)                                                              \
    struct Texts {                                                                                                     \
        enum : uint8_t {                                                                                               \
            LIST(ZANDREL_RECORD_TEXT_INDEX, Texts) nTextCount                                                          \
        };                                                                                                             \
        static constexpr uint64_t kSharedTexts = 0 SHARED(ZANDREL_RECORD_TEXT_BIT, Texts);                             \
        Texts() = default;                                                                                             \
        Texts(const Texts& other)                                                                                      \
            : m_texts(other.m_texts)                                                                                   \
        {                                                                                                              \
        }                                                                                                              \
        Texts(Texts&& other) noexcept                                                                                  \
            : m_texts(std::move(other.m_texts))                                                                        \
        {                                                                                                              \
        }                                                                                                              \
        Texts& operator=(const Texts& other)                                                                           \
        {                                                                                                              \
            m_texts = other.m_texts;                                                                                   \
            return *this;                                                                                              \
        }                                                                                                              \
        Texts& operator=(Texts&& other) noexcept                                                                       \
        {                                                                                                              \
            m_texts = std::move(other.m_texts);                                                                        \
            return *this;                                                                                              \
        }                                                                                                              \
        CTextBlock m_texts;                                                                                            \
        LIST(ZANDREL_RECORD_TEXT_MEMBER, Texts)                                                                        \
    };                                                                                                                 \
    LIST(ZANDREL_RECORD_TEXT_CHECK, Texts)                                                                             \
    static_assert(std::is_standard_layout_v<Texts>, #Texts " must be standard-layout");                                \
    static_assert(offsetof(Texts, m_texts) == 0, #Texts ": the block comes first");                                    \
    static_assert(Texts::nTextCount <= CTextBlock::nMaxTexts, #Texts ": too many texts")
