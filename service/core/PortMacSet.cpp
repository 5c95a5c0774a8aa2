/*
 * Answers whether a text is in a set, which is held in two stores: Pack turns a well-formed MAC
 * into a number for a hash table with linear probing, and any other text goes to a set of strings.
 * Insert and Contains both ask Pack first, so they look in the same store.
 */
#include "service/core/PortMacSet.h"

#include <algorithm>
#include <bit>

std::optional<uint64_t> CPortMacSet::Pack(std::string_view strMac)
{
    if (strMac.size() != 12)
        return std::nullopt;
    // Twelve shifts of four bits carry this 1 to bit 48: "00000000000A" becomes 0x100000000000A.
    uint64_t n = 1;
    for (char c : strMac) {
        if (c >= '0' && c <= '9')
            n = (n << 4) | static_cast<uint64_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            n = (n << 4) | static_cast<uint64_t>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return n;
}

size_t CPortMacSet::Home(uint64_t nMac) const
{
    // Fibonacci hashing spreads the neighbouring MACs of one maker.
    return static_cast<size_t>((nMac * 0x9E3779B97F4A7C15ull) >> m_nShift);
}

// Needs a free slot, or the probe for a new number would not end; Insert and Grow see to that.
void CPortMacSet::Place(uint64_t nMac)
{
    const size_t nMask = m_arrSlots.size() - 1;
    for (size_t i = Home(nMac);; i = (i + 1) & nMask) {
        if (m_arrSlots[i] == nMac)
            return;
        if (m_arrSlots[i] == 0) {
            m_arrSlots[i] = nMac;
            ++m_nPacked;
            return;
        }
    }
}

void CPortMacSet::Grow()
{
    std::vector<uint64_t> arrOld(std::max<size_t>(1024, 2 * m_arrSlots.size()), 0);
    arrOld.swap(m_arrSlots);
    // Set before Place runs, since Home shifts by it: 1024 slots give 64 - 10 = 54.
    m_nShift = 64 - std::countr_zero(m_arrSlots.size());
    m_nPacked = 0;
    for (uint64_t nMac : arrOld)
        if (nMac != 0)
            Place(nMac);
}

void CPortMacSet::Insert(std::string_view strMac)
{
    const std::optional<uint64_t> nMac = Pack(strMac);
    if (!nMac) {
        if (!m_setOther.contains(strMac))
            m_setOther.emplace(strMac);
        return;
    }
    // 1024 slots take 768 numbers; with 768 held, 4 * 769 > 3 * 1024 and the table doubles.
    if (4 * (m_nPacked + 1) > 3 * m_arrSlots.size())
        Grow();
    Place(*nMac);
}

bool CPortMacSet::Contains(std::string_view strMac) const
{
    const std::optional<uint64_t> nMac = Pack(strMac);
    if (!nMac)
        return m_setOther.contains(strMac);
    if (m_arrSlots.empty())
        return false;
    const size_t nMask = m_arrSlots.size() - 1;
    for (size_t i = Home(*nMac); m_arrSlots[i] != 0; i = (i + 1) & nMask)
        if (m_arrSlots[i] == *nMac)
            return true;
    return false;
}

void CPortMacSet::Clear()
{
    std::fill(m_arrSlots.begin(), m_arrSlots.end(), 0);
    m_nPacked = 0;
    m_setOther.clear();
}
