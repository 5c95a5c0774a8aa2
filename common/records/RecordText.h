// One text member of a record whose texts share a CTextBlock. It reads and
// writes like a std::string member (assignment, comparison, conversion to
// std::string and std::string_view, empty(), size(), c_str(), ...) but takes
// no room in the record: each member is an empty object of its own type,
// TRecordText<index>, laid at the block's address (ZANDREL_RECORD_TEXTS
// below), so that it finds the block from its own address and knows its
// index from its type. A record of 63 texts is 63 bytes smaller than with a
// one-byte index in each member, which at a few hundred thousand records is
// megabytes.
//
// Text members cannot be copied on their own: copy the value
// (std::string(item.m_strX)) or the whole record. Where texts of different
// members are handled alike (a list of members, a member chosen at run time),
// a CRecordText refers to one: it is made from a member (or from a block and
// an index) and reads and writes that text.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/records/TextBlock.h"

// A text's index in its block, and whether it is a value many records hold
// alike (a type, a model, the device of a port) kept once in the process
// (SharedTexts.h): the tag of a text member.
inline constexpr uint8_t kRecordTextShared = 0x80;
static_assert(CTextBlock::nMaxTexts <= kRecordTextShared);
constexpr uint8_t RecordTextTag(size_t nIndex, bool bShared)
{
    return static_cast<uint8_t>(nIndex | (bShared ? kRecordTextShared : 0));
}

// The reading and writing of a text, for a member (TRecordText) and a
// reference (CRecordText) alike. Text is the derived class: it has Block()
// and Tag().
template <class Text>
class CRecordTextOps {
public:
    using IsRecordText = void;

    Text& operator=(std::string_view str)
    {
        Self().Block().Set(Index(), str, (Self().Tag() & kRecordTextShared) != 0);
        return Self();
    }
    Text& operator=(const std::string& str) { return *this = std::string_view(str); }
    Text& operator=(const char* psz) { return *this = std::string_view(psz); }
    template <class Other>
    requires requires { typename Other::IsRecordText; }
    Text& operator=(const Other& other) { return *this = other.View(); }
    Text& operator=(char) = delete;
    Text& operator+=(std::string_view str) { return *this = std::string(View()).append(str); }
    Text& operator+=(char ch) { return *this = std::string(View()) + ch; }
    void clear() { *this = std::string_view(); }
    void assign(std::string_view str) { *this = str; }

    std::string_view View() const { return Self().Block().Get(Index()); }
    operator std::string_view() const { return View(); }
    operator std::string() const { return std::string(View()); }
    std::string str() const { return std::string(View()); }

    bool empty() const { return View().empty(); }
    size_t size() const { return View().size(); }
    size_t length() const { return View().size(); }
    const char* c_str() const { return Self().Block().CStr(Index()); }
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

    size_t Index() const { return Self().Tag() & (kRecordTextShared - 1); }

private:
    Text& Self() { return static_cast<Text&>(*this); }
    const Text& Self() const { return static_cast<const Text&>(*this); }
};

// A text member or a reference to one.
template <class T>
concept RecordTextType = requires
{
    typename T::IsRecordText;
};

// Comparisons and concatenations of texts, with strings and with one another.
template <RecordTextType A>
bool operator==(const A& a, std::string_view b)
{
    return a.View() == b;
}
template <RecordTextType A, RecordTextType B>
bool operator==(const A& a, const B& b)
{
    return a.View() == b.View();
}
template <RecordTextType A>
std::strong_ordering operator<=>(const A& a, std::string_view b)
{
    return a.View() <=> b;
}
template <RecordTextType A, RecordTextType B>
std::strong_ordering operator<=>(const A& a, const B& b)
{
    return a.View() <=> b.View();
}
template <RecordTextType A>
std::string operator+(const A& a, std::string_view b)
{
    return std::string(a.View()).append(b);
}
template <RecordTextType A>
std::string operator+(const A& a, char b)
{
    return std::string(a.View()) + b;
}
template <RecordTextType B>
std::string operator+(std::string_view a, const B& b)
{
    return std::string(a).append(b.View());
}
template <RecordTextType B>
std::string operator+(const char* a, const B& b)
{
    return std::string(a).append(b.View());
}
template <RecordTextType B>
std::string operator+(std::string&& a, const B& b)
{
    return std::move(a.append(b.View()));
}
template <RecordTextType B>
std::string operator+(char a, const B& b)
{
    return std::string(1, a).append(b.View());
}
template <RecordTextType A, RecordTextType B>
std::string operator+(const A& a, const B& b)
{
    return std::string(a.View()).append(b.View());
}
template <RecordTextType A>
std::ostream& operator<<(std::ostream& out, const A& str)
{
    return out << str.View();
}

// Text member nTag (RecordTextTag) of a record's texts. It holds nothing: it
// lies at the address of the block it belongs to.
template <uint8_t nTag>
class TRecordText : public CRecordTextOps<TRecordText<nTag>> {
public:
    using CRecordTextOps<TRecordText>::operator=;

    TRecordText() = default;
    TRecordText(const TRecordText&) = delete;
    TRecordText& operator=(const TRecordText& other) { return *this = other.View(); }

    static constexpr uint8_t Tag() { return nTag; }
    const CTextBlock& Block() const { return *reinterpret_cast<const CTextBlock*>(this); }
    CTextBlock& Block() { return *reinterpret_cast<CTextBlock*>(this); }
};

// One text of a block, whichever member it is: a reference that reads and
// writes it. It lasts as long as the record.
class CRecordText : public CRecordTextOps<CRecordText> {
public:
    using CRecordTextOps<CRecordText>::operator=;

    template <uint8_t nTag>
    CRecordText(TRecordText<nTag>& text)
        : m_pBlock(&text.Block()),
          m_nTag(nTag)
    {
    }
    CRecordText(CTextBlock& block, uint8_t nTag)
        : m_pBlock(&block),
          m_nTag(nTag)
    {
    }
    CRecordText(const CRecordText&) = default;
    // Sets the text referred to, as assigning to a member does.
    CRecordText& operator=(const CRecordText& other) { return *this = other.View(); }

    uint8_t Tag() const { return m_nTag; }
    const CTextBlock& Block() const { return *m_pBlock; }
    CTextBlock& Block() { return *m_pBlock; }

private:
    CTextBlock* m_pBlock;
    uint8_t m_nTag;
};

// The texts of a record: Texts is a standard-layout struct with the block
// first and a TRecordText for each name of LIST, in LIST's order, which is
// their index. LIST(X, Texts) calls X(Texts, name) for each name; SHARED
// (ZANDREL_RECORD_TEXTS_SHARING) names in the same way the texts that many
// records hold alike, which are kept once (SharedTexts.h), as Texts::
// kSharedTexts says by index. Copying copies the block. The checks below
// the struct hold each member to its place, the block's, and the struct to
// the block's size.
#define ZANDREL_RECORD_TEXT_INDEX(Texts, name) k_##name,
#define ZANDREL_RECORD_TEXT_BIT(Texts, name) | uint64_t {1} << k_##name
#define ZANDREL_RECORD_NO_SHARED_TEXTS(X, Texts)
#define ZANDREL_RECORD_TEXT_MEMBER(Texts, name)                                                                        \
    [[no_unique_address]] TRecordText<RecordTextTag(k_##name, (kSharedTexts >> k_##name & 1) != 0)> name;
#define ZANDREL_RECORD_TEXT_CHECK(Texts, name)                                                                         \
    static_assert(offsetof(Texts, name) == 0, #Texts "::" #name " out of place");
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
    static_assert(sizeof(Texts) == sizeof(CTextBlock), #Texts ": the text members take room");                         \
    static_assert(Texts::nTextCount <= CTextBlock::nMaxTexts, #Texts ": too many texts")

// Text i of a record's texts (a struct that ZANDREL_RECORD_TEXTS makes, or a
// record derived from one), for a text chosen at run time.
template <class Texts>
CRecordText RecordTextAt(Texts& texts, size_t i)
{
    return CRecordText(texts.m_texts, RecordTextTag(i, (Texts::kSharedTexts >> i & 1) != 0));
}
