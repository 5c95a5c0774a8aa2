#include "viewer/core/hub/FindLists.h"

#include "common/records/DeviceIpList.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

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
    std::string Text() const
    {
        if (str.size() > kInPrefix)
            return std::string(str);
        std::string strText(str.size(), '\0');
        for (size_t i = 0; i < str.size(); ++i)
            strText[i] = static_cast<char>((i < 8 ? nHigh >> (56 - 8 * i) : nLow >> (56 - 8 * (i - 8))) & 0xff);
        return strText;
    }
};

void AddUsable(std::vector<SortEntry>& arr, std::string_view str)
{
    if (IsUsable(str))
        arr.emplace_back(str);
}

} // namespace

std::vector<std::string> FindTexts(const HubDevices* pDevices, const HubPorts* pPorts, const HubNodes* pNodes)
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
    std::vector<std::string> arr;
    arr.reserve(arrEntries.size());
    for (const SortEntry& entry : arrEntries)
        arr.push_back(entry.Text());
    return arr;
}

FindLists BuildFindLists(const HubDevices& devices, const HubPorts& ports, const HubNodes& nodes)
{
    return {std::make_shared<const std::vector<std::string>>(FindTexts(&devices, &ports, &nodes)),
            std::make_shared<const std::vector<std::string>>(FindTexts(&devices, nullptr, nullptr))};
}
