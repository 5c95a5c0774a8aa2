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

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "common/Archive.h"

template <class T>
class CObMap {
public:
  static constexpr uint32_t nHashTableSize = 17;

  static uint32_t HashBucket(std::string_view strKey) {
    uint32_t h = 0;
    for (char ch : strKey)
      h = h * 33 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch)));
    return h % nHashTableSize;
  }

private:
  struct CAssoc {
    std::unique_ptr<T> pValue;
    const std::string* pKey = nullptr;
    CAssoc* pPrev = nullptr;  // towards the bucket's newest entry
    CAssoc* pNext = nullptr;  // towards the bucket's oldest entry
    uint32_t nBucket = 0;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view str) const { return std::hash<std::string_view>()(str); }
  };
  using Table = std::unordered_map<std::string, CAssoc, KeyHash, std::equal_to<>>;

public:
  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::pair<const std::string&, T*>;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;

    const_iterator() = default;
    value_type operator*() const { return {*m_pAssoc->pKey, m_pAssoc->pValue.get()}; }
    const std::string& Key() const { return *m_pAssoc->pKey; }
    T* Value() const { return m_pAssoc->pValue.get(); }
    const_iterator& operator++() {
      uint32_t nBucket = m_pAssoc->nBucket;
      m_pAssoc = m_pAssoc->pNext;
      while (m_pAssoc == nullptr && ++nBucket < nHashTableSize)
        m_pAssoc = m_pMap->m_aHeads[nBucket];
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator it = *this;
      ++*this;
      return it;
    }
    bool operator==(const const_iterator& other) const { return m_pAssoc == other.m_pAssoc; }

  private:
    friend class CObMap;
    const_iterator(const CObMap* pMap, CAssoc* pAssoc) : m_pMap(pMap), m_pAssoc(pAssoc) {}
    const CObMap* m_pMap = nullptr;
    CAssoc* m_pAssoc = nullptr;
  };
  using iterator = const_iterator;

  CObMap() = default;
  CObMap(const CObMap&) = delete;
  CObMap& operator=(const CObMap&) = delete;
  CObMap(CObMap&& other) noexcept { Swap(other); }
  CObMap& operator=(CObMap&& other) noexcept {
    CObMap(std::move(other)).Swap(*this);
    return *this;
  }

  size_t GetCount() const { return m_table.size(); }
  bool IsEmpty() const { return m_table.empty(); }

  // The record under the key, or null.
  T* Lookup(std::string_view strKey) const {
    auto it = m_table.find(strKey);
    return it != m_table.end() ? it->second.pValue.get() : nullptr;
  }

  // Enters the record under the key and returns it. A new key goes first in
  // its bucket; an existing key keeps its place and its old record is
  // deleted.
  T* SetAt(std::string_view strKey, std::unique_ptr<T> pValue) { return Enter(strKey, std::move(pValue), false); }

  // Takes the record out of the map and hands it to the caller (null when the
  // key is not there).
  std::unique_ptr<T> Detach(std::string_view strKey) {
    auto it = m_table.find(strKey);
    if (it == m_table.end())
      return nullptr;
    std::unique_ptr<T> pValue = std::move(it->second.pValue);
    Unlink(&it->second);
    m_table.erase(it);
    return pValue;
  }

  // Removes the key and deletes its record; false when it was not there.
  bool RemoveKey(std::string_view strKey) { return Detach(strKey) != nullptr; }

  // Removes the entry at it, deleting its record; returns the next entry.
  const_iterator Erase(const_iterator it) {
    const_iterator itNext = std::next(it);
    RemoveKey(it.Key());
    return itNext;
  }

  // Deletes every record.
  void RemoveAll() {
    m_table.clear();
    m_aHeads.fill(nullptr);
    m_aTails.fill(nullptr);
  }

  const_iterator begin() const {
    for (uint32_t n = 0; n < nHashTableSize; ++n) {
      if (m_aHeads[n] != nullptr)
        return const_iterator(this, m_aHeads[n]);
    }
    return end();
  }
  const_iterator end() const { return const_iterator(this, nullptr); }

  // Stores the count and each key with its record, or empties the map and
  // loads it.
  void Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
      ar.WriteCount(static_cast<uint32_t>(m_table.size()));
      for (const auto& [strKey, pValue] : *this) {
        ar.WriteString(strKey);
        ar.WriteRecord(pValue);
      }
    } else {
      RemoveAll();
      // An entry takes at least a one-byte key and a two-byte tag.
      uint32_t nCount = ar.ReadCount(3);
      m_table.reserve(nCount);
      std::string strKey;
      for (uint32_t i = 0; i < nCount; ++i) {
        ar.ReadString(strKey);
        Enter(strKey, ar.ReadRecord<T>(), true);
      }
    }
  }

private:
  T* Enter(std::string_view strKey, std::unique_ptr<T> pValue, bool bAsOldest) {
    auto [it, bInserted] = m_table.try_emplace(std::string(strKey));
    CAssoc& assoc = it->second;
    assoc.pValue = std::move(pValue);
    if (bInserted) {
      assoc.pKey = &it->first;
      assoc.nBucket = HashBucket(strKey);
      if (bAsOldest)
        LinkAsOldest(&assoc);
      else
        LinkAsNewest(&assoc);
    }
    return assoc.pValue.get();
  }

  void LinkAsNewest(CAssoc* pAssoc) {
    CAssoc*& pHead = m_aHeads[pAssoc->nBucket];
    pAssoc->pNext = pHead;
    if (pHead != nullptr)
      pHead->pPrev = pAssoc;
    else
      m_aTails[pAssoc->nBucket] = pAssoc;
    pHead = pAssoc;
  }

  void LinkAsOldest(CAssoc* pAssoc) {
    CAssoc*& pTail = m_aTails[pAssoc->nBucket];
    pAssoc->pPrev = pTail;
    if (pTail != nullptr)
      pTail->pNext = pAssoc;
    else
      m_aHeads[pAssoc->nBucket] = pAssoc;
    pTail = pAssoc;
  }

  void Unlink(CAssoc* pAssoc) {
    (pAssoc->pPrev != nullptr ? pAssoc->pPrev->pNext : m_aHeads[pAssoc->nBucket]) = pAssoc->pNext;
    (pAssoc->pNext != nullptr ? pAssoc->pNext->pPrev : m_aTails[pAssoc->nBucket]) = pAssoc->pPrev;
  }

  void Swap(CObMap& other) noexcept {
    m_table.swap(other.m_table);
    m_aHeads.swap(other.m_aHeads);
    m_aTails.swap(other.m_aTails);
  }

  // The table's nodes stay where they are when it grows, so the bucket
  // chains can point into it.
  Table m_table;
  std::array<CAssoc*, nHashTableSize> m_aHeads{};
  std::array<CAssoc*, nHashTableSize> m_aTails{};
};
