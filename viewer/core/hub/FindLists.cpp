#include "viewer/core/hub/FindLists.h"

#include "common/records/DeviceIpList.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ranges>
#include <stdexcept>
#include <string_view>

FindTextList::FindTextList(const std::vector<std::string>& arrTexts)
{
    size_t nBytes = 0;
    for (const std::string& str : arrTexts)
        nBytes += str.size();
    Reserve(arrTexts.size(), nBytes);
    for (const std::string& str : arrTexts)
        Add(str);
}

void FindTextList::Reserve(size_t nTexts, size_t nBytes)
{
    m_arrEnds.reserve(nTexts);
    m_strBytes.reserve(nBytes);
}

void FindTextList::Add(std::string_view str)
{
    if (str.size() > UINT32_MAX - m_strBytes.size())
        throw std::length_error("find list longer than 4 GiB");
    m_strBytes += str;
    m_arrEnds.push_back(static_cast<uint32_t>(m_strBytes.size()));
}

size_t FindTextList::Find(std::string_view str) const
{
    const auto places = std::views::iota(size_t {0}, size());
    const auto it = std::ranges::lower_bound(places, str, {}, [this](size_t i) { return (*this)[i]; });
    return it != places.end() && (*this)[*it] == str ? *it : npos;
}

std::vector<std::string> FindTextList::Strings() const
{
    std::vector<std::string> arr;
    arr.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        arr.emplace_back((*this)[i]);
    return arr;
}

namespace {

bool IsUsable(std::string_view str)
{
    return !str.empty() && !std::isspace(static_cast<unsigned char>(str.front()));
}

// A text to sort with its first 16 bytes as two numbers, so that most
// comparisons read the entry alone and not the text: a sort of a million
// texts then stays in line with their number instead of waiting on memory
// for each comparison. A text of 16 bytes or fewer is all in the numbers
// and its size: two such texts, or copies of one (the same port alias on
// thousands of ports), are compared and copied without reading them.
struct SortEntry {
    static constexpr size_t kInPrefix = 16;

    uint64_t nHigh;
    uint64_t nLow;
    std::string_view str;

    explicit SortEntry(std::string_view strText)
        : nHigh(Prefix(strText, 0)),
          nLow(Prefix(strText, 8)),
          str(strText)
    {
    }
    // Bytes nFrom to nFrom + 8 as a big-endian number, zeros past the end:
    // the numbers' order is the texts' (unsigned bytes, a shorter text first).
    static uint64_t Prefix(std::string_view strText, size_t nFrom)
    {
        uint64_t n = 0;
        for (size_t i = nFrom; i < nFrom + 8; ++i)
            n = n << 8 | (i < strText.size() ? static_cast<unsigned char>(strText[i]) : 0u);
        return n;
    }
    // With equal numbers the texts agree up to the shorter one's end (within
    // the first 16 bytes, a zero byte of one where the other has ended).
    bool operator<(const SortEntry& other) const
    {
        if (nHigh != other.nHigh)
            return nHigh < other.nHigh;
        if (nLow != other.nLow)
            return nLow < other.nLow;
        if (str.size() <= kInPrefix || other.str.size() <= kInPrefix)
            return str.size() < other.str.size();
        return str.substr(kInPrefix) < other.str.substr(kInPrefix);
    }
    bool operator==(const SortEntry& other) const
    {
        return nHigh == other.nHigh && nLow == other.nLow && str.size() == other.str.size()
            && (str.size() <= kInPrefix || str.substr(kInPrefix) == other.str.substr(kInPrefix));
    }
    // Appends the text to the list; a short one from the numbers.
    void AddTo(FindTextList& list) const
    {
        if (str.size() > kInPrefix) {
            list.Add(str);
            return;
        }
        char achText[kInPrefix];
        for (size_t i = 0; i < str.size(); ++i)
            achText[i] = static_cast<char>((i < 8 ? nHigh >> (56 - 8 * i) : nLow >> (56 - 8 * (i - 8))) & 0xff);
        list.Add({achText, str.size()});
    }
};

void AddUsable(std::vector<SortEntry>& arr, std::string_view str)
{
    if (IsUsable(str))
        arr.emplace_back(str);
}

} // namespace

FindTextList FindTexts(const HubDevices* pDevices, const HubPorts* pPorts, const HubNodes* pNodes)
{
    // The entries view the records' texts; the devices' addresses, split out
    // of their lists, are kept here meanwhile.
    std::vector<SortEntry> arrEntries;
    std::vector<std::vector<std::string>> arrAddresses;
    size_t nCount = 0;
    if (pDevices != nullptr)
        nCount += 4 * pDevices->m_map.GetCount();
    if (pPorts != nullptr)
        nCount += pPorts->m_map.GetCount();
    if (pNodes != nullptr)
        nCount += 3 * pNodes->m_map.GetCount();
    arrEntries.reserve(nCount);
    if (pDevices != nullptr) {
        arrAddresses.reserve(pDevices->m_map.GetCount());
        for (const auto& [strKey, pDevice] : pDevices->m_map) {
            AddUsable(arrEntries, pDevice->m_strMac);
            AddUsable(arrEntries,
                      IsUsable(pDevice->m_strName) ? pDevice->m_strName.View() : pDevice->m_strSysName.View());
            if (IsUsable(pDevice->m_strIpList)) {
                for (const std::string& strAddress : arrAddresses.emplace_back(SplitIpList(pDevice->m_strIpList)))
                    AddUsable(arrEntries, strAddress);
            }
        }
    }
    if (pPorts != nullptr) {
        for (const auto& [strKey, pPort] : pPorts->m_map)
            AddUsable(arrEntries, pPort->m_strPortAlias);
    }
    if (pNodes != nullptr) {
        for (const auto& [strKey, pNode] : pNodes->m_map) {
            AddUsable(arrEntries, pNode->m_strNodeMac);
            AddUsable(arrEntries, pNode->m_strNodeIp);
            AddUsable(arrEntries, pNode->m_strNodeName);
        }
    }
    std::sort(arrEntries.begin(), arrEntries.end());
    arrEntries.erase(std::unique(arrEntries.begin(), arrEntries.end()), arrEntries.end());
    size_t nBytes = 0;
    for (const SortEntry& entry : arrEntries)
        nBytes += entry.str.size();
    FindTextList list;
    list.Reserve(arrEntries.size(), nBytes);
    for (const SortEntry& entry : arrEntries)
        entry.AddTo(list);
    return list;
}

FindLists BuildFindLists(const HubDevices& devices, const HubPorts& ports, const HubNodes& nodes)
{
    return {std::make_shared<const FindTextList>(FindTexts(&devices, &ports, &nodes)),
            std::make_shared<const FindTextList>(FindTexts(&devices, nullptr, nullptr))};
}
