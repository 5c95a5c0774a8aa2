#include "viewer/views/network/MapSorts.h"

#include "viewer/views/controls/MapDetailText.h"
#include "viewer/core/hub/SpreadWork.h"

#include <algorithm>
#include <vector>

namespace {

// The leading decimal number of the text: blanks, a sign, digits; 0 when
// there are none (a negative number counts as 0).
uint64_t LeadingNumber(std::string_view str)
{
    size_t i = 0;
    while (i < str.size() && (str[i] == ' ' || str[i] == '\t'))
        ++i;
    bool bNegative = false;
    if (i < str.size() && (str[i] == '+' || str[i] == '-'))
        bNegative = str[i++] == '-';
    uint64_t n = 0;
    for (; i < str.size() && str[i] >= '0' && str[i] <= '9'; ++i)
        n = n * 10 + uint64_t(str[i] - '0');
    return bNegative ? 0 : n;
}

// A dotted IPv4 address as its 32-bit value; nothing else is one.
bool Ipv4Value(std::string_view str, uint64_t& nValue)
{
    nValue = 0;
    int nParts = 0;
    size_t i = 0;
    while (nParts < 4) {
        size_t nDigits = 0;
        uint64_t nPart = 0;
        while (i < str.size() && str[i] >= '0' && str[i] <= '9' && nDigits < 4) {
            nPart = nPart * 10 + uint64_t(str[i++] - '0');
            ++nDigits;
        }
        if (nDigits == 0 || nPart > 255)
            return false;
        nValue = nValue << 8 | nPart;
        if (++nParts < 4) {
            if (i >= str.size() || str[i] != '.')
                return false;
            ++i;
        }
    }
    return i == str.size();
}

using SortBuffer = std::vector<std::pair<uint64_t, std::unique_ptr<CNetMapNode>>>;

// Sorts the children by their values, keeping the order of equal ones. A
// node with fewer than two children, or with its children in order, is left
// alone; arrBuffer is working space that a whole tree's sort reuses.
template <typename Less>
void StableSortChildren(CNetMapNode& node, uint64_t (*fnValue)(std::string_view), Less less, SortBuffer& arrBuffer)
{
    if (node.Children().size() < 2)
        return;
    arrBuffer.clear();
    bool bInOrder = true;
    for (std::unique_ptr<CNetMapNode>& pChild : node.Children()) {
        const uint64_t nValue = fnValue(pChild->Detail());
        bInOrder = bInOrder && (arrBuffer.empty() || !less(nValue, arrBuffer.back().first));
        arrBuffer.emplace_back(nValue, nullptr);
    }
    if (bInOrder)
        return;
    for (size_t i = 0; i < arrBuffer.size(); ++i)
        arrBuffer[i].second = std::move(node.Children()[i]);
    std::stable_sort(arrBuffer.begin(), arrBuffer.end(),
                     [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
    for (size_t i = 0; i < arrBuffer.size(); ++i)
        node.Children()[i] = std::move(arrBuffer[i].second);
}

// The depth of the subtrees that SortTreeBySpeed sorts apart.
constexpr int kSortSplitDepth = 3;

bool SpeedLess(uint64_t a, uint64_t b)
{
    return a > b;
}

} // namespace

uint64_t AddressSortValue(std::string_view strDetail)
{
    if (strDetail.substr(0, 5) == "Port=") {
        const std::string strKey = DetailValue(strDetail, "Port");
        const size_t nSlash = strKey.find('/');
        return nSlash == std::string::npos ? 0 : LeadingNumber(std::string_view(strKey).substr(nSlash + 1));
    }
    std::string strAddress;
    if (strDetail.find("Ip=") != std::string_view::npos)
        strAddress = DetailValue(strDetail, "Ip");
    else if (strDetail.size() > 2)
        strAddress = std::string(strDetail.substr(2, strDetail.find('&', 2) - 2));
    uint64_t nValue = 0;
    if (Ipv4Value(strAddress, nValue))
        return nValue;
    return LeadingNumber(strAddress);
}

uint64_t SpeedSortValue(std::string_view strDetail)
{
    std::string_view strSpeed;
    const size_t nAt = strDetail.find("peed=");
    if (nAt != std::string_view::npos)
        strSpeed = strDetail.substr(nAt + 5);
    else if (strDetail.size() > 4)
        strSpeed = strDetail.substr(4);
    strSpeed = strSpeed.substr(0, strSpeed.find('&'));
    const size_t nBlank = strSpeed.find(' ');
    std::string strNumber(nBlank == std::string_view::npos ? std::string_view() : strSpeed.substr(0, nBlank));
    if (strSpeed.find("Gb") != std::string_view::npos)
        strNumber += "000000000";
    if (strSpeed.find("Mb") != std::string_view::npos)
        strNumber += "000000";
    if (strSpeed.find("Kb") != std::string_view::npos)
        strNumber += "000";
    return LeadingNumber(strNumber);
}

void SortChildrenByIp(CNetMapNode& node)
{
    SortBuffer arrBuffer;
    StableSortChildren(
        node, AddressSortValue, [](uint64_t a, uint64_t b) { return a < b; }, arrBuffer);
}

void SortChildrenBySpeed(CNetMapNode& node)
{
    SortBuffer arrBuffer;
    StableSortChildren(node, SpeedSortValue, SpeedLess, arrBuffer);
}

void SortTreeBySpeed(CNetMapNode& node)
{
    // The children of each node below this one, the node's own children
    // left as they are. The nodes kSortSplitDepth levels down head subtrees
    // that are sorted apart (SpreadWork): a sort changes only its node's
    // child list, so the order of the work does not matter. Iterative: the
    // trees can be deep chains of uplinks.
    SortBuffer arrBuffer;
    std::vector<CNetMapNode*> arrSubtrees;
    for (auto& pChild : node.Children())
        arrSubtrees.push_back(pChild.get());
    for (int nDepth = 1; nDepth < kSortSplitDepth; ++nDepth) {
        std::vector<CNetMapNode*> arrBelow;
        for (CNetMapNode* p : arrSubtrees) {
            StableSortChildren(*p, SpeedSortValue, SpeedLess, arrBuffer);
            for (auto& pChild : p->Children())
                arrBelow.push_back(pChild.get());
        }
        arrSubtrees.swap(arrBelow);
    }
    std::vector<SortBuffer> arrBuffers(kSpreadThreads);
    std::vector<std::vector<CNetMapNode*>> arrStacks(kSpreadThreads);
    SpreadWork(arrSubtrees.size(), 1, [&](size_t nBegin, size_t nEnd, size_t nWorker) {
        std::vector<CNetMapNode*>& arrStack = arrStacks[nWorker];
        arrStack.assign(arrSubtrees.begin() + static_cast<std::ptrdiff_t>(nBegin),
                        arrSubtrees.begin() + static_cast<std::ptrdiff_t>(nEnd));
        while (!arrStack.empty()) {
            CNetMapNode* p = arrStack.back();
            arrStack.pop_back();
            StableSortChildren(*p, SpeedSortValue, SpeedLess, arrBuffers[nWorker]);
            for (auto& pChild : p->Children())
                arrStack.push_back(pChild.get());
        }
    });
}
