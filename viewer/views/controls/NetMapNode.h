#pragma once
// One item of the network map: a VLAN, a device, a port or an end node,
// with its picture type, colours, titles, tooltip texts and the fields that
// say what it stands for. A node owns its children; deleting a node deletes
// its subtree. A node is never in two child lists: Detach takes it out of
// its parent's list (and hands over ownership), Attach appends it to a new
// parent.
//
// A build makes its many nodes in arenas (MakeIn) rather than one heap
// block each, and with them their texts and child lists: a node made there
// keeps its arena alive, so it (and every text view it hands out) may
// outlive the tree it was made for, and deleting it (whichever way it was
// made) hands its memory back to where it came from. A node's texts are
// views of memory it keeps; whoever keeps a text past the node copies it
// (NetMapItemTexts::Fields for the item fields).
#include "viewer/views/controls/ArenaObjects.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A colour as 0xRRGGBB; 0 in a node means the map control's default.
using MapColour = uint32_t;
constexpr MapColour MapRgb(int r, int g, int b)
{
    return (static_cast<MapColour>(r & 0xFF) << 16) | (static_cast<MapColour>(g & 0xFF) << 8)
        | static_cast<MapColour>(b & 0xFF);
}

// The node types, one picture each (green up or active, red down or
// inactive, grey unmanaged or not in the database).
enum NetMapType : int {
    NMT_NONE = -1, // no picture
    NMT_ROOT = 0,
    NMT_VLAN_UP = 1, // 1 to 3 VLANs
    NMT_ROUTER_SWITCH = 4,
    NMT_ROUTER = 7,
    NMT_DEVICE = 10, // 10 to 12 other devices
    NMT_PORT_STANDARD = 13,
    NMT_PORT_WIRELESS = 16,
    NMT_PORT_VIRTUAL = 19,
    NMT_PORT_OTHER = 22,
    NMT_END_ROUTER = 25,
    NMT_END_SERVER = 28,
    NMT_END_WORKSTATION = 31,
    NMT_END_PRINTER = 34,
    NMT_END_OTHER = 37,
    NMT_COUNT = 40
};
inline bool IsVlanType(int nType)
{
    return nType >= 1 && nType <= 3;
}
inline bool IsDeviceType(int nType)
{
    return nType >= 4 && nType <= 12;
}
inline bool IsRouterType(int nType)
{
    return nType >= 4 && nType <= 9;
}
inline bool IsPortType(int nType)
{
    return nType >= 13 && nType <= 24;
}
inline bool IsEndpointType(int nType)
{
    return nType >= 25 && nType <= 39;
}

// What an item stands for, as the commands and pages read it. The detail
// text shows the same values to people, but it is never parsed back: a
// device-supplied text may hold "&" or "=" and would read as other keys.
struct NetMapItemFields {
    std::string strMac;     // device or end node MAC
    std::string strAddress; // device address or end node IP
    std::string strName;    // device or end node name, port description
    std::string strPortKey; // port: device MAC, "/", ifIndex; end node: its port's key
    std::string strVlan;    // VLAN: its name; device: the VLAN it is placed in
};

// The same fields as a node keeps them: views of texts in the node's own
// memory, valid while the node (or its arena) lives.
struct NetMapItemTexts {
    std::string_view strMac;
    std::string_view strAddress;
    std::string_view strName;
    std::string_view strPortKey;
    std::string_view strVlan;

    // A copy that outlives the node.
    NetMapItemFields Fields() const;
};

class CNetMapNode {
public:
    // A node made with a parent is appended to the parent's children and
    // owned by it, so it must be made with new; one without is a root. The
    // texts are copied.
    CNetMapNode(std::string_view strDetail, std::string_view strName, std::string_view strAddress,
                MapColour crLabelBack, MapColour crLink, MapColour crLabelText, int nType, CNetMapNode* pParent,
                std::string_view strLinkName = {}, std::string_view strLinkAddress = {});
    virtual ~CNetMapNode();
    CNetMapNode(const CNetMapNode&) = delete;
    CNetMapNode& operator=(const CNetMapNode&) = delete;

    // A node without parent (the constructor's arguments, the parent null)
    // in the arena's memory, its texts and child list too. An arena
    // such as a std::pmr::monotonic_buffer_resource is not thread safe:
    // each thread makes its nodes in its own, and a node's texts are set
    // (Keep, SetItem) and its children attached on the thread that makes
    // nodes in its arena, or while none does.
    template <class... Args>
    static std::unique_ptr<CNetMapNode> MakeIn(std::shared_ptr<std::pmr::memory_resource> pArena, Args&&... args)
    {
        std::pmr::memory_resource& arena = *pArena;
        void* pMemory = arena.allocate(sizeof(CNetMapNode), alignof(CNetMapNode));
        try {
            return std::unique_ptr<CNetMapNode>(
                ::new (pMemory) CNetMapNode(InArena {std::move(pArena)}, std::forward<Args>(args)...));
        } catch (...) {
            arena.deallocate(pMemory, sizeof(CNetMapNode), alignof(CNetMapNode));
            throw;
        }
    }
    // Destroys the node and frees its memory where it was made: on the heap
    // (new) or in its arena, which may go with it.
    void operator delete(CNetMapNode* pNode, std::destroying_delete_t);

    // A copy of strText in the node's memory, as long-lived as the node's
    // own texts: the way to set a text after the node is made.
    std::string_view Keep(std::string_view strText);
    // Sets the item fields to copies of fields' texts.
    void SetItem(const NetMapItemFields& fields);

    // Takes the node out of its parent's child list and returns the owning
    // pointer; a root (no parent) cannot be detached and gives null.
    std::unique_ptr<CNetMapNode> Detach();
    // Appends a node that has no parent at the tail of this node's children.
    CNetMapNode& Attach(std::unique_ptr<CNetMapNode> pChild);
    // Puts pNew (no parent) in pOld's place among the children and returns
    // pOld, now without parent.
    std::unique_ptr<CNetMapNode> Replace(CNetMapNode* pOld, std::unique_ptr<CNetMapNode> pNew);
    // Position of the child in the list; -1 when it is not a child.
    int IndexOf(const CNetMapNode* pChild) const;
    // True when pNode is this node or lies below it.
    bool Contains(const CNetMapNode* pNode) const;
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    CNetMapNode* Child(int n) const { return m_children[static_cast<size_t>(n)].get(); }
    // The nodes of the subtree, this one included.
    size_t CountSubtree() const;

    CNetMapNode* m_pParent = nullptr;
    std::pmr::vector<std::unique_ptr<CNetMapNode>> m_children; // in display order; owned
    MapColour m_crLabelBack = 0;
    MapColour m_crLink = 0;
    MapColour m_crLabelText = 0;
    int m_nType = NMT_NONE; // beside the colours: 16 bytes without padding
    std::string_view m_strName;
    std::string_view m_strAddress;
    std::string_view m_strDetail;
    std::string_view m_strLinkName;
    std::string_view m_strLinkAddress;
    NetMapItemTexts m_item;

private:
    struct InArena {
        std::shared_ptr<std::pmr::memory_resource> pArena;
    };
    CNetMapNode(InArena arena, std::string_view strDetail, std::string_view strName, std::string_view strAddress,
                MapColour crLabelBack, MapColour crLink, MapColour crLabelText, int nType, CNetMapNode* pParent,
                std::string_view strLinkName = {}, std::string_view strLinkAddress = {});
    // Where the node's texts go: its arena, or for a node made by new a
    // small arena of its own, made on first use.
    std::pmr::memory_resource& TextMemory();

    // Where the texts and the child list live: the arena MakeIn made the
    // node in, or (made by new) null until a text needs the node's own.
    std::shared_ptr<std::pmr::memory_resource> m_pArena;
    bool m_bInArena = false; // the node itself lies in m_pArena
};
