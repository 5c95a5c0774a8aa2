// A list of records of one class that the list owns: the "list of objects"
// of the archive files, stored as the count and one object reference per
// element from head to tail. Loading accepts elements of class T only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "common/archive/Archive.h"

template <class T>
class CObList {
public:
    using iterator = typename std::list<std::unique_ptr<T>>::iterator;
    using const_iterator = typename std::list<std::unique_ptr<T>>::const_iterator;

    size_t GetCount() const { return m_list.size(); }
    bool IsEmpty() const { return m_list.empty(); }

    T* AddHead(std::unique_ptr<T> p) { return m_list.emplace_front(std::move(p)).get(); }
    T* AddTail(std::unique_ptr<T> p) { return m_list.emplace_back(std::move(p)).get(); }
    T* GetHead() const { return m_list.front().get(); }
    T* GetTail() const { return m_list.back().get(); }
    // Removes the element at it, deleting it; returns the next element.
    iterator Erase(iterator it) { return m_list.erase(it); }
    // Deletes every element.
    void RemoveAll() { m_list.clear(); }

    iterator begin() { return m_list.begin(); }
    iterator end() { return m_list.end(); }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }

    // Stores the count and the elements from head to tail, or empties the
    // list and loads it, appending each element at the tail.
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<uint32_t>(m_list.size()));
            for (const std::unique_ptr<T>& p : m_list)
                ar.WriteRecord(p.get());
        } else {
            RemoveAll();
            uint32_t nCount = ar.ReadCount(2); // a reference takes at least its tag
            for (uint32_t i = 0; i < nCount; ++i) {
                // An element kept in a form of its own reads itself.
                if constexpr (requires { T::ReadRecordFrom(ar); })
                    m_list.push_back(T::ReadRecordFrom(ar));
                else
                    m_list.push_back(ar.ReadRecord<T>());
            }
        }
    }

private:
    std::list<std::unique_ptr<T>> m_list;
};
