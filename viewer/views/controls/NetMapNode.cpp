#include "viewer/views/controls/NetMapNode.h"

#include <algorithm>
#include <utility>

CNetMapNode::CNetMapNode(std::string strDetail, std::string strName, std::string strAddress, MapColour crLabelBack,
                         MapColour crLink, MapColour crLabelText, int nType, CNetMapNode* pParent,
                         std::string strLinkName, std::string strLinkAddress)
    : m_nType(nType),
      m_crLabelBack(crLabelBack),
      m_crLink(crLink),
      m_crLabelText(crLabelText),
      m_strName(std::move(strName)),
      m_strAddress(std::move(strAddress)),
      m_strDetail(std::move(strDetail)),
      m_strLinkName(std::move(strLinkName)),
      m_strLinkAddress(std::move(strLinkAddress))
{
    if (pParent != nullptr) {
        m_pParent = pParent;
        pParent->m_children.emplace_back(this);
    }
}

CNetMapNode::~CNetMapNode()
{
    // Deep trees are freed without recursion: the grandchildren are taken
    // over before each child goes, so no destructor nests.
    std::vector<std::unique_ptr<CNetMapNode>> pending = std::move(m_children);
    m_children.clear();
    while (!pending.empty()) {
        std::unique_ptr<CNetMapNode> pNode = std::move(pending.back());
        pending.pop_back();
        for (auto& pChild : pNode->m_children)
            pending.push_back(std::move(pChild));
        pNode->m_children.clear();
    }
}

void CNetMapNode::operator delete(CNetMapNode* pNode, std::destroying_delete_t)
{
    // The arena must stay until the node (its children first) is gone.
    DestroyFromArena(pNode, std::move(pNode->m_pArena));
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
