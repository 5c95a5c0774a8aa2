#pragma once
// The texts of the two find combos of the view option panels: what a user
// may look for in the current data. Built off the GUI thread from the
// snapshots and shared, never copied: the GUI thread passes the lists on
// as pointers (lists are the same when their pointers are), and each combo
// converts the texts off the GUI thread.
#include "viewer/core/hub/HubSnapshots.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Texts one after another in one block of bytes, each found by where it
// ends: a list of a million texts takes two allocations, not a million
// strings and an array of them.
class FindTextList {
public:
    static constexpr size_t npos = SIZE_MAX;

    FindTextList() = default;
    // The texts in their order.
    explicit FindTextList(const std::vector<std::string>& arrTexts);

    // Room for nTexts texts of nBytes bytes in all.
    void Reserve(size_t nTexts, size_t nBytes);
    // Appends a text; the list's bytes stop at 4 GiB (std::length_error).
    void Add(std::string_view str);

    size_t size() const { return m_arrEnds.size(); }
    bool empty() const { return m_arrEnds.empty(); }
    // Text i; the view lasts while the list is not changed.
    std::string_view operator[](size_t i) const
    {
        const size_t nStart = i == 0 ? 0 : m_arrEnds[i - 1];
        return std::string_view(m_strBytes).substr(nStart, m_arrEnds[i] - nStart);
    }
    // The place of the text in a list sorted by bytes, or npos.
    size_t Find(std::string_view str) const;
    // The texts as strings, in their order.
    std::vector<std::string> Strings() const;

    bool operator==(const FindTextList&) const = default;

private:
    std::string m_strBytes;
    std::vector<uint32_t> m_arrEnds;
};

struct FindLists {
    using Texts = std::shared_ptr<const FindTextList>;

    Texts pFind;    // devices, ports and nodes (Network View); null when none
    Texts pDevices; // devices only (Performance View); null when none

    bool operator==(const FindLists&) const = default;
};

// The usable texts (not empty, not starting with white space) of the
// chosen maps, sorted, each once: a device's MAC, its name (else its system
// name) and every address of its list; a port's alias; a node's MAC,
// address and name. Null maps are skipped.
FindTextList FindTexts(const HubDevices* pDevices, const HubPorts* pPorts, const HubNodes* pNodes);

FindLists BuildFindLists(const HubDevices& devices, const HubPorts& ports, const HubNodes& nodes);
