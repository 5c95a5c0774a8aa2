#include "viewer/views/controls/NetMapNode.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The first block of the texts of a node made by new: its texts are few.
constexpr size_t kOwnTextsBlock = 256;

} // namespace

NetMapItemFields NetMapItemTexts::Fields() const
{
    NetMapItemFields fields;
    fields.strMac = strMac;
    fields.strAddress = strAddress;
    fields.strName = strName;
    fields.strPortKey = strPortKey;
    fields.strVlan = strVlan;
    return fields;
}

// A whole-network tree holds a quarter million nodes, each a fresh piece of
// memory for its first build: no field padded out.
static_assert(sizeof(void*) != 8 || sizeof(CNetMapNode) <= 248, "CNetMapNode grew");

CNetMapNode::CNetMapNode(std::string_view strDetail, std::string_view strName, std::string_view strAddress,
                         MapColour crLabelBack, MapColour crLink, MapColour crLabelText, int nType,
                         CNetMapNode* pParent, std::string_view strLinkName, std::string_view strLinkAddress)
    : CNetMapNode(InArena {}, strDetail, strName, strAddress, crLabelBack, crLink, crLabelText, nType, pParent,
                  strLinkName, strLinkAddress)
{
}

CNetMapNode::CNetMapNode(InArena arena, std::string_view strDetail, std::string_view strName,
                         std::string_view strAddress, MapColour crLabelBack, MapColour crLink, MapColour crLabelText,
                         int nType, CNetMapNode* pParent, std::string_view strLinkName, std::string_view strLinkAddress)
    : m_children(arena.pArena ? arena.pArena.get() : std::pmr::new_delete_resource()),
      m_crLabelBack(crLabelBack),
      m_crLink(crLink),
      m_crLabelText(crLabelText),
      m_nType(nType),
      m_pArena(std::move(arena.pArena)),
      m_bInArena(m_pArena != nullptr)
{
    // The texts in one block, one allocation a node; an address that is
    // the name (an end node without name) is kept once.
    const bool bAddressIsName = strAddress == strName;
    const size_t nTotal = strDetail.size() + strName.size() + (bAddressIsName ? 0 : strAddress.size())
        + strLinkName.size() + strLinkAddress.size();
    if (nTotal != 0) {
        char* pNext = static_cast<char*>(TextMemory().allocate(nTotal, 1));
        const auto put = [&pNext](std::string_view strText) {
            if (strText.empty())
                return std::string_view();
            std::memcpy(pNext, strText.data(), strText.size());
            const std::string_view strKept(pNext, strText.size());
            pNext += strText.size();
            return strKept;
        };
        m_strDetail = put(strDetail);
        m_strName = put(strName);
        m_strAddress = bAddressIsName ? m_strName : put(strAddress);
        m_strLinkName = put(strLinkName);
        m_strLinkAddress = put(strLinkAddress);
    }
    if (pParent != nullptr) {
        m_pParent = pParent;
        pParent->m_children.emplace_back(this);
    }
}

CNetMapNode::~CNetMapNode()
{
    if (m_children.empty())
        return;
    // Deep trees are freed without recursion: the grandchildren are taken
    // over before each child goes, so no destructor nests.
    std::vector<std::unique_ptr<CNetMapNode>> pending;
    const auto takeChildren = [&pending](CNetMapNode& node) {
        for (auto& pChild : node.m_children)
            pending.push_back(std::move(pChild));
        node.m_children.clear();
    };
    takeChildren(*this);
    while (!pending.empty()) {
        std::unique_ptr<CNetMapNode> pNode = std::move(pending.back());
        pending.pop_back();
        takeChildren(*pNode);
    }
}

void CNetMapNode::operator delete(CNetMapNode* pNode, std::destroying_delete_t)
{
    // The memory must stay until the node (its children first) is gone; a
    // node made by new keeps its own texts' arena till then.
    std::shared_ptr<std::pmr::memory_resource> pArena = std::move(pNode->m_pArena);
    const bool bInArena = pNode->m_bInArena;
    DestroyFromArena(pNode, bInArena ? std::move(pArena) : nullptr);
}

std::pmr::memory_resource& CNetMapNode::TextMemory()
{
    if (!m_pArena)
        m_pArena = std::make_shared<std::pmr::monotonic_buffer_resource>(kOwnTextsBlock);
    return *m_pArena;
}

std::string_view CNetMapNode::Keep(std::string_view strText)
{
    if (strText.empty())
        return {};
    char* pKept = static_cast<char*>(TextMemory().allocate(strText.size(), 1));
    std::memcpy(pKept, strText.data(), strText.size());
    return {pKept, strText.size()};
}

void CNetMapNode::SetItem(const NetMapItemFields& fields)
{
    m_item.strMac = Keep(fields.strMac);
    m_item.strAddress = Keep(fields.strAddress);
    m_item.strName = Keep(fields.strName);
    m_item.strPortKey = Keep(fields.strPortKey);
    m_item.strVlan = Keep(fields.strVlan);
}

std::unique_ptr<CNetMapNode> CNetMapNode::Detach()
{
    if (m_pParent == nullptr)
        return nullptr;
    auto& siblings = m_pParent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end())
        return nullptr;
    std::unique_ptr<CNetMapNode> pSelf = std::move(*it);
    siblings.erase(it);
    m_pParent = nullptr;
    return pSelf;
}

CNetMapNode& CNetMapNode::Attach(std::unique_ptr<CNetMapNode> pChild)
{
    pChild->m_pParent = this;
    m_children.push_back(std::move(pChild));
    return *m_children.back();
}

std::unique_ptr<CNetMapNode> CNetMapNode::Replace(CNetMapNode* pOld, std::unique_ptr<CNetMapNode> pNew)
{
    const int n = IndexOf(pOld);
    if (n < 0)
        return nullptr;
    std::unique_ptr<CNetMapNode> pTaken = std::move(m_children[static_cast<size_t>(n)]);
    pTaken->m_pParent = nullptr;
    pNew->m_pParent = this;
    m_children[static_cast<size_t>(n)] = std::move(pNew);
    return pTaken;
}

int CNetMapNode::IndexOf(const CNetMapNode* pChild) const
{
    for (size_t n = 0; n < m_children.size(); ++n) {
        if (m_children[n].get() == pChild)
            return static_cast<int>(n);
    }
    return -1;
}

bool CNetMapNode::Contains(const CNetMapNode* pNode) const
{
    for (; pNode != nullptr; pNode = pNode->m_pParent) {
        if (pNode == this)
            return true;
    }
    return false;
}

size_t CNetMapNode::CountSubtree() const
{
    size_t nCount = 0;
    std::vector<const CNetMapNode*> pending {this};
    while (!pending.empty()) {
        const CNetMapNode* pNode = pending.back();
        pending.pop_back();
        ++nCount;
        for (const auto& pChild : pNode->m_children)
            pending.push_back(pChild.get());
    }
    return nCount;
}
