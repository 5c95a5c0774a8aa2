#pragma once
// The ports' own MAC addresses, for the scanners' one question: is this MAC
// a port's (a switch's) rather than a host's? At 5,000 switches it holds
// some 150,000 addresses for the daemon's whole life, so it keeps no record
// and no string per address: a MAC of twelve upper-case hex digits, the form
// the ports poller writes, is held as a number in a table of 8 bytes a slot
// (open addressing, at most three quarters full). Any other text, the empty
// one included, is kept as it stands in a small set of its own. Keys that
// differ in case are different keys, as in a map of texts.
//
// Not locked: the database lock guards it with the maps.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CPortMacSet {
public:
    void Insert(std::string_view strMac);
    bool Contains(std::string_view strMac) const;
    // Empties the set; the table keeps its size for the addresses to come.
    void Clear();
    size_t Size() const { return m_nPacked + m_setOther.size(); }

private:
    // The number of a MAC of twelve upper-case hex digits, with bit 48 set
    // so that no MAC is 0 (a free slot); none for any other text.
    static std::optional<uint64_t> Pack(std::string_view strMac);
    size_t Home(uint64_t nMac) const;
    void Place(uint64_t nMac);
    void Grow();

    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view str) const { return std::hash<std::string_view>()(str); }
    };

    std::vector<uint64_t> m_arrSlots; // a power of two of them, 0 when free
    int m_nShift = 64;                // 64 less the bits of the slot count
    size_t m_nPacked = 0;
    std::unordered_set<std::string, TextHash, std::equal_to<>> m_setOther;
};
