// A map of texts to records of one class that the map owns: the "map of
// texts to objects" of the archive files.
//
// Look-ups are hashed. The order of iteration and of the archive is that of a
// 17-bucket hash table: bucket 0 first, and within a bucket the entry entered
// last first. The bucket of a key is h modulo 17 with h = h * 33 + c over its
// bytes (signed), modulo 2^32.
//
// Loading enters the entries so that the map's order is the file's order,
// and a later save writes the same bytes. A key read twice keeps the value
// read last, in the place of its first entry (as SetAt replaces a value).
// Loading accepts values of class T only: a file with another class in the
// map, or a null value, is rejected; saving a null value fails.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "common/archive/Archive.h"
#include "common/archive/RecordArena.h"

template <class T>
class CObMap {
public:
    static constexpr uint32_t nHashTableSize = 17;

    static uint32_t HashBucket(std::string_view strKey)
    {
        uint32_t h = 0;
        for (char ch : strKey)
            h = h * 33 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch)));
        return h % nHashTableSize;
    }

private:
    // An entry: its record, its place in the chain of its bucket (the order
    // of iteration and of the archive) and its key, whose bytes follow it in
    // the same block. Entries stay where they are until removed, so that an
    // iterator survives the removal of other entries.
    struct CAssoc {
        std::unique_ptr<T> pValue;
        CAssoc* pPrev = nullptr; // towards the bucket's newest entry
        CAssoc* pNext = nullptr; // towards the bucket's oldest entry
        uint32_t nHome = 0;      // the low half of the key's hash: its place in the index
        uint32_t nKeySize : 27 = 0;
        uint32_t nBucket : 5 = 0;
        std::string_view Key() const { return {reinterpret_cast<const char*>(this + 1), nKeySize}; }
        static size_t BlockSize(size_t nKeySize) { return sizeof(CAssoc) + nKeySize; }
    };
    // Entries are the most numerous objects after the records: a port's,
    // with its key of 18 bytes, fills four 16-byte steps of the arena.
    static_assert(sizeof(CAssoc) == 32 && nHashTableSize < 32);
    static constexpr size_t nMaxKeySize = (size_t {1} << 27) - 1;
    // The look-up index: open addressing with linear probing over a power of
    // two of slots, at most three quarters full. A slot holds its entry's
    // address in its high 48 bits and the top 16 bits of the key's hash in
    // the low 16, which spare most reads of entries whose key differs; 0 is
    // a free slot. Half the size of a hash beside a pointer: the index of a
    // large map is read at random, and 8 bytes a slot keep twice as much of
    // it in the caches.
    using CSlot = uint64_t;
    static CAssoc* EntryOf(CSlot slot) { return reinterpret_cast<CAssoc*>(slot >> 16); }
    static CSlot SlotOf(CAssoc* pAssoc, size_t nHash)
    {
        return static_cast<CSlot>(reinterpret_cast<uintptr_t>(pAssoc)) << 16 | static_cast<CSlot>(nHash >> 48);
    }
    static bool TagMatches(CSlot slot, size_t nHash) { return (slot & 0xFFFF) == static_cast<CSlot>(nHash >> 48); }
    static size_t Hash(std::string_view strKey) { return std::hash<std::string_view>()(strKey); }
    // Loading: the entries read before they go into the index.
    static constexpr size_t nReadAhead = 8;

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<std::string_view, T*>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        const_iterator() = default;
        value_type operator*() const { return {m_pAssoc->Key(), m_pAssoc->pValue.get()}; }
        // The key lasts as long as its entry.
        std::string_view Key() const { return m_pAssoc->Key(); }
        T* Value() const { return m_pAssoc->pValue.get(); }
        const_iterator& operator++()
        {
            uint32_t nBucket = m_pAssoc->nBucket;
            m_pAssoc = m_pAssoc->pNext;
            while (m_pAssoc == nullptr && ++nBucket < nHashTableSize)
                m_pAssoc = m_pMap->m_aHeads[nBucket];
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator it = *this;
            ++*this;
            return it;
        }
        bool operator==(const const_iterator& other) const { return m_pAssoc == other.m_pAssoc; }

    private:
        friend class CObMap;
        const_iterator(const CObMap* pMap, CAssoc* pAssoc)
            : m_pMap(pMap),
              m_pAssoc(pAssoc)
        {
        }
        const CObMap* m_pMap = nullptr;
        CAssoc* m_pAssoc = nullptr;
    };
    using iterator = const_iterator;

    CObMap() = default;
    CObMap(const CObMap&) = delete;
    CObMap& operator=(const CObMap&) = delete;
    CObMap(CObMap&& other) noexcept { Swap(other); }
    CObMap& operator=(CObMap&& other) noexcept
    {
        CObMap(std::move(other)).Swap(*this);
        return *this;
    }
    ~CObMap() { RemoveAll(); }

    size_t GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    // The record under the key, or null.
    T* Lookup(std::string_view strKey) const
    {
        const CSlot* pSlot = Find(strKey, Hash(strKey));
        return pSlot != nullptr ? EntryOf(*pSlot)->pValue.get() : nullptr;
    }

    // A look-up in steps, for a walk that looks up many keys in turn and
    // would otherwise wait on memory for each: the key's KeyHash, then some
    // look-ups ahead FetchSlot (its place in the index), a few later
    // FetchEntry (the entry that place holds), and Lookup with the hash.
    static size_t KeyHash(std::string_view strKey) { return Hash(strKey); }
    void FetchSlot(size_t nHash) const
    {
        if (m_pSlots != nullptr)
            __builtin_prefetch(&m_pSlots[nHash & m_nMask]);
    }
    void FetchEntry(size_t nHash) const
    {
        if (m_pSlots == nullptr)
            return;
        for (size_t i = nHash & m_nMask; m_pSlots[i] != 0; i = (i + 1) & m_nMask) {
            if (TagMatches(m_pSlots[i], nHash)) {
                // An entry with its key may straddle two cache lines.
                const char* pAssoc = reinterpret_cast<const char*>(EntryOf(m_pSlots[i]));
                __builtin_prefetch(pAssoc);
                __builtin_prefetch(pAssoc + 63);
                return;
            }
        }
    }
    T* Lookup(std::string_view strKey, size_t nHash) const
    {
        const CSlot* pSlot = Find(strKey, nHash);
        return pSlot != nullptr ? EntryOf(*pSlot)->pValue.get() : nullptr;
    }

    // The key's place in the look-up index, from 0 to below Places(); npos
    // when the key is not there. A place stays the key's while the map is
    // not changed: a map never changed once built (a snapshot) can tell its
    // keys apart by place, in an array of Places() beside it.
    static constexpr size_t npos = static_cast<size_t>(-1);
    size_t PlaceOf(std::string_view strKey) const
    {
        const CSlot* pSlot = Find(strKey, Hash(strKey));
        return pSlot != nullptr ? static_cast<size_t>(pSlot - m_pSlots) : npos;
    }
    size_t Places() const { return m_pSlots != nullptr ? m_nMask + 1 : 0; }
    // The record at a place PlaceOf gave (the map unchanged since).
    T* ValueAt(size_t nPlace) const { return EntryOf(m_pSlots[nPlace])->pValue.get(); }

    // Enters the record under the key and returns it. A new key goes first in
    // its bucket; an existing key keeps its place and its old record is
    // deleted.
    T* SetAt(std::string_view strKey, std::unique_ptr<T> pValue) { return Enter(strKey, std::move(pValue), false); }

    // Takes the record out of the map and hands it to the caller (null when the
    // key is not there).
    std::unique_ptr<T> Detach(std::string_view strKey)
    {
        CSlot* pSlot = Find(strKey, Hash(strKey));
        if (pSlot == nullptr)
            return nullptr;
        CAssoc* pAssoc = EntryOf(*pSlot);
        std::unique_ptr<T> pValue = std::move(pAssoc->pValue);
        Unlink(pAssoc);
        RemoveSlot(static_cast<size_t>(pSlot - m_pSlots));
        DeleteAssoc(pAssoc);
        --m_nCount;
        ShrinkIndex();
        return pValue;
    }

    // Removes the key and deletes its record; false when it was not there.
    bool RemoveKey(std::string_view strKey) { return Detach(strKey) != nullptr; }

    // Removes the entry at it, deleting its record; returns the next entry.
    const_iterator Erase(const_iterator it)
    {
        const_iterator itNext = std::next(it);
        RemoveKey(it.Key());
        return itNext;
    }

    // Deletes every record.
    void RemoveAll()
    {
        for (CAssoc* pHead : m_aHeads) {
            while (pHead != nullptr) {
                CAssoc* pNext = pHead->pNext;
                DeleteAssoc(pHead);
                pHead = pNext;
            }
        }
        m_aHeads.fill(nullptr);
        m_aTails.fill(nullptr);
        FreeRecordTable(m_pSlots, m_pSlots != nullptr ? sizeof(CSlot) * (m_nMask + 1) : 0);
        m_pSlots = nullptr;
        m_nMask = 0;
        m_nCount = 0;
    }

    const_iterator begin() const
    {
        for (uint32_t n = 0; n < nHashTableSize; ++n) {
            if (m_aHeads[n] != nullptr)
                return const_iterator(this, m_aHeads[n]);
        }
        return end();
    }
    const_iterator end() const { return const_iterator(this, nullptr); }

    // Stores the count and each key with its record, or empties the map and
    // loads it.
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<uint32_t>(m_nCount));
            for (const auto& [strKey, pValue] : *this) {
                ar.WriteString(strKey);
                ar.WriteRecord(pValue);
            }
        } else {
            RemoveAll();
            // An entry takes at least a one-byte key and a two-byte tag.
            uint32_t nCount = ar.ReadCount(3);
            // Room for the count read, up to a limit: a damaged count must not
            // claim much memory before the entries are there.
            Reserve(std::min<size_t>(nCount, size_t {1} << 20));
            CRecordArena::CScope arena;
            // Entries go into the index a few at a time, in the order read:
            // each key's slot is fetched into the cache when the key is read
            // and filled once the next few entries are read too, by which
            // time it is there. In a large map's index a slot reached at once
            // is a wait on memory, which one record's reading is too short to
            // cover. An entry is made as soon as its record is read, so that
            // entries and records lie in memory as the map's walks meet them.
            // What was read before a damaged entry stays in the map.
            std::array<std::pair<CAssoc*, size_t>, nReadAhead> aRead;
            size_t nRead = 0;
            const auto fnIndexRead = [&] {
                for (size_t n = 0; n < nRead; ++n) {
                    try {
                        Insert(aRead[n].first, aRead[n].second, true);
                    } catch (...) {
                        for (size_t k = n; k < nRead; ++k)
                            DeleteAssoc(aRead[k].first);
                        nRead = 0;
                        throw;
                    }
                }
                nRead = 0;
            };
            std::string strKey;
            try {
                for (uint32_t i = 0; i < nCount; ++i) {
                    ar.ReadString(strKey);
                    if (strKey.size() > nMaxKeySize)
                        throw CArchiveException(CArchiveException::badLength, "map key too long");
                    const size_t nHash = Hash(strKey);
                    if (m_pSlots != nullptr)
                        __builtin_prefetch(&m_pSlots[nHash & m_nMask]);
                    aRead[nRead] = {NewAssoc(strKey, nHash, ar.ReadRecord<T>()), nHash};
                    if (++nRead == nReadAhead)
                        fnIndexRead();
                }
            } catch (...) {
                fnIndexRead();
                throw;
            }
            fnIndexRead();
        }
    }

private:
    T* Enter(std::string_view strKey, std::unique_ptr<T> pValue, bool bAsOldest)
    {
        return Enter(strKey, Hash(strKey), std::move(pValue), bAsOldest);
    }
    T* Enter(std::string_view strKey, size_t nHash, std::unique_ptr<T> pValue, bool bAsOldest)
    {
        if (CSlot* pSlot = Find(strKey, nHash)) {
            CAssoc* pAssoc = EntryOf(*pSlot);
            pAssoc->pValue = std::move(pValue);
            return pAssoc->pValue.get();
        }
        Reserve(m_nCount + 1);
        CAssoc* pAssoc = NewAssoc(strKey, nHash, std::move(pValue));
        Link(pAssoc, nHash, bAsOldest);
        return pAssoc->pValue.get();
    }

    // A new entry, in no index or bucket yet. nHash is the key's Hash.
    static CAssoc* NewAssoc(std::string_view strKey, size_t nHash, std::unique_ptr<T> pValue)
    {
        if (strKey.size() > nMaxKeySize)
            throw std::length_error("map key too long");
        void* pBlock = AllocateRecordMemory(CAssoc::BlockSize(strKey.size()));
        // A slot keeps 48 bits of the address, all that user space has on
        // the systems this runs on.
        if (reinterpret_cast<uintptr_t>(pBlock) >> 48 != 0) {
            FreeRecordMemory(pBlock, CAssoc::BlockSize(strKey.size()));
            throw std::bad_alloc();
        }
        CAssoc* pAssoc = new (pBlock) CAssoc;
        pAssoc->pValue = std::move(pValue);
        pAssoc->nHome = static_cast<uint32_t>(nHash);
        pAssoc->nKeySize = static_cast<uint32_t>(strKey.size());
        pAssoc->nBucket = HashBucket(strKey);
        std::copy(strKey.begin(), strKey.end(), reinterpret_cast<char*>(pAssoc + 1));
        return pAssoc;
    }

    // Puts a new entry into the index and its bucket; one whose key is
    // there already gives its record to the entry there and is freed. The
    // entry is the caller's while this throws.
    void Insert(CAssoc* pAssoc, size_t nHash, bool bAsOldest)
    {
        if (CSlot* pSlot = Find(pAssoc->Key(), nHash)) {
            EntryOf(*pSlot)->pValue = std::move(pAssoc->pValue);
            DeleteAssoc(pAssoc);
            return;
        }
        Reserve(m_nCount + 1);
        Link(pAssoc, nHash, bAsOldest);
    }

    // Enters a new entry into the index, which has room for it, and its
    // bucket.
    void Link(CAssoc* pAssoc, size_t nHash, bool bAsOldest)
    {
        size_t i = nHash & m_nMask;
        while (m_pSlots[i] != 0)
            i = (i + 1) & m_nMask;
        m_pSlots[i] = SlotOf(pAssoc, nHash);
        ++m_nCount;
        if (bAsOldest)
            LinkAsOldest(pAssoc);
        else
            LinkAsNewest(pAssoc);
    }

    static void DeleteAssoc(CAssoc* pAssoc)
    {
        const size_t nBlock = CAssoc::BlockSize(pAssoc->nKeySize);
        pAssoc->~CAssoc();
        FreeRecordMemory(pAssoc, nBlock);
    }

    CSlot* Find(std::string_view strKey, size_t nHash) const
    {
        if (m_nCount == 0)
            return nullptr;
        for (size_t i = nHash & m_nMask;; i = (i + 1) & m_nMask) {
            CSlot& slot = m_pSlots[i];
            if (slot == 0)
                return nullptr;
            if (TagMatches(slot, nHash) && EntryOf(slot)->Key() == strKey)
                return &slot;
        }
    }

    // Makes room in the index for nCount entries.
    void Reserve(size_t nCount)
    {
        const size_t nSlots = m_pSlots != nullptr ? m_nMask + 1 : 0;
        if (4 * nCount > 3 * nSlots)
            Rehash(SlotsFor(nCount));
    }

    // Gives the index back in steps once most entries are gone: a map that
    // keeps a few entries of many (an old snapshot of the port history)
    // must not keep the index of its largest size.
    void ShrinkIndex()
    {
        const size_t nSlots = m_nMask + 1;
        if (m_pSlots == nullptr || nSlots <= 1024 || 8 * m_nCount >= nSlots)
            return;
        try {
            Rehash(SlotsFor(2 * m_nCount));
        } catch (const std::bad_alloc&) {
            // The larger index stays; it serves as well.
        }
    }

    // The slots of an index that holds nCount entries at most three quarters
    // full.
    static size_t SlotsFor(size_t nCount)
    {
        size_t nSlots = 16;
        while (4 * nCount > 3 * nSlots)
            nSlots *= 2;
        return nSlots;
    }

    // Moves the index to nNewSlots slots. An entry's new place comes from
    // the entry: those a few slots ahead are fetched meanwhile.
    void Rehash(size_t nNewSlots)
    {
        const size_t nSlots = m_pSlots != nullptr ? m_nMask + 1 : 0;
        auto* pSlots = static_cast<CSlot*>(AllocateRecordTable(sizeof(CSlot) * nNewSlots));
        const size_t nMask = nNewSlots - 1;
        constexpr size_t nAhead = 16;
        for (size_t n = 0; n < nSlots; ++n) {
            if (n + nAhead < nSlots && m_pSlots[n + nAhead] != 0)
                __builtin_prefetch(EntryOf(m_pSlots[n + nAhead]));
            const CSlot slot = m_pSlots[n];
            if (slot == 0)
                continue;
            size_t i = EntryOf(slot)->nHome & nMask;
            while (pSlots[i] != 0)
                i = (i + 1) & nMask;
            pSlots[i] = slot;
        }
        FreeRecordTable(m_pSlots, sizeof(CSlot) * nSlots);
        m_pSlots = pSlots;
        m_nMask = nMask;
    }

    // Frees slot i, moving back the entries of the probe run behind it that
    // would no longer be found past the gap.
    void RemoveSlot(size_t i)
    {
        for (size_t j = (i + 1) & m_nMask; m_pSlots[j] != 0; j = (j + 1) & m_nMask) {
            const size_t nHome = EntryOf(m_pSlots[j])->nHome & m_nMask;
            // Entry j stays unless its home lies cyclically outside (i, j].
            const bool bStays = i < j ? (nHome > i && nHome <= j) : (nHome > i || nHome <= j);
            if (!bStays) {
                m_pSlots[i] = m_pSlots[j];
                i = j;
            }
        }
        m_pSlots[i] = 0;
    }

    void LinkAsNewest(CAssoc* pAssoc)
    {
        CAssoc*& pHead = m_aHeads[pAssoc->nBucket];
        pAssoc->pNext = pHead;
        if (pHead != nullptr)
            pHead->pPrev = pAssoc;
        else
            m_aTails[pAssoc->nBucket] = pAssoc;
        pHead = pAssoc;
    }

    void LinkAsOldest(CAssoc* pAssoc)
    {
        CAssoc*& pTail = m_aTails[pAssoc->nBucket];
        pAssoc->pPrev = pTail;
        if (pTail != nullptr)
            pTail->pNext = pAssoc;
        else
            m_aHeads[pAssoc->nBucket] = pAssoc;
        pTail = pAssoc;
    }

    void Unlink(CAssoc* pAssoc)
    {
        (pAssoc->pPrev != nullptr ? pAssoc->pPrev->pNext : m_aHeads[pAssoc->nBucket]) = pAssoc->pNext;
        (pAssoc->pNext != nullptr ? pAssoc->pNext->pPrev : m_aTails[pAssoc->nBucket]) = pAssoc->pPrev;
    }

    void Swap(CObMap& other) noexcept
    {
        std::swap(m_pSlots, other.m_pSlots);
        std::swap(m_nMask, other.m_nMask);
        std::swap(m_nCount, other.m_nCount);
        m_aHeads.swap(other.m_aHeads);
        m_aTails.swap(other.m_aTails);
    }

    CSlot* m_pSlots = nullptr; // null until the first entry; zeros are free slots
    size_t m_nMask = 0;        // slots - 1
    size_t m_nCount = 0;
    std::array<CAssoc*, nHashTableSize> m_aHeads {};
    std::array<CAssoc*, nHashTableSize> m_aTails {};
};
