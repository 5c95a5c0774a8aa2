// The process's pool of texts that many records hold alike: the device a
// port belongs to, a port's type, speed and description, a model's system
// description, the time of a pass. A record's text block keeps a 4-byte
// number for such a text instead of its bytes (TextBlock.h); the pool keeps
// each text once, with a count of the texts that refer to it, and frees it
// when the last of them goes.
//
// Any thread may take and release texts. Reading a text by its number takes
// no lock: a number is only read while a reference to it is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class CSharedTexts {
public:
    // Whether this process shares texts; off until turned on. The service
    // turns it on at start, before its threads: its records live for weeks
    // and are loaded once. A process that loads often and keeps little pays
    // only the look-ups and leaves it off.
    static void Enable(bool bEnabled) { s_bEnabled = bEnabled; }
    static bool IsEnabled() { return s_bEnabled; }

    // The shortest text worth sharing: a shorter one takes no more room in
    // a block than the number that would stand for it.
    static constexpr size_t nMinShared = 4;
    // The longest: a longer text is rarely held alike by many records.
    static constexpr size_t nMaxShared = 1024;
    // A shared text can be read this many bytes from its start (past its end
    // into the pool's padding), as a block's texts can up to the block's end.
    static constexpr size_t nReadable = 16;

    // The number of str in the pool, with one more reference to it; str is
    // added when it is not there yet.
    static uint32_t Take(std::string_view str);
    // One more reference to the text numbered n, which the caller holds.
    static void AddRef(uint32_t n);
    // Gives up one reference; the text goes with its last one.
    static void Release(uint32_t n);
    // The text numbered n, followed by a zero byte; it lasts while a
    // reference to it is held.
    static std::string_view Get(uint32_t n)
    {
        const CEntry* p = Entry(n);
        return {p->ach, p->nLength};
    }

    // The texts in the pool and their references, over all threads (for
    // the tests and the benches).
    struct CFigures {
        size_t nTexts = 0;
        size_t nReferences = 0;
        size_t nBytes = 0; // allocated for the texts and their index
    };
    static CFigures Figures();

private:
    struct CEntry {
        uint32_t nRefs;
        uint32_t nLength;
        char ach[nReadable]; // at least; the text and its zero byte
    };
    static constexpr unsigned nShardBits = 4;
    static constexpr unsigned nPageBits = 10;
    static constexpr size_t nShards = size_t {1} << nShardBits;
    static constexpr size_t nPages = 4096; // per shard: 4 Mi texts
    // Each shard's texts by number, in pages that stay where they are once
    // made; a shard's lock guards the pages' making and their entries'
    // change, while a number in use is read without it. Zeros until used.
    static inline CEntry** s_aPages[nShards][nPages] = {};
    static inline bool s_bEnabled = false;
    static const CEntry* Entry(uint32_t n)
    {
        const uint32_t nLocal = n >> nShardBits;
        return s_aPages[n & (nShards - 1)][nLocal >> nPageBits][nLocal & ((1u << nPageBits) - 1)];
    }
    static struct CSharedTextsShard* Shards();
    friend struct CSharedTextsShard;
};
