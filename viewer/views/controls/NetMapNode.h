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
//
// A whole-network tree holds a quarter million nodes, each fresh memory for
// a first build, so a node is small (80 bytes): its ten texts lie in one
// block, the detail text first and the others as spans of it (16-bit
// offset, 8-bit length), a text that is part of another (a port's name and
// key in its detail text) kept once; its children are an array in its
// arena; its arena is one counted pointer; and nothing derives from it, so
// it has no table of virtual functions.
#include "viewer/views/controls/ArenaObjects.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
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

// The same fields as a node hands them out: views of texts in the node's
// own memory, valid while the node (or its arena) lives.
struct NetMapItemTexts {
    std::string_view strMac;
    std::string_view strAddress;
    std::string_view strName;
    std::string_view strPortKey;
    std::string_view strVlan;

    // A copy that outlives the node.
    NetMapItemFields Fields() const;
};

// All texts of a node, as it is made or set, and as Texts hands them out.
struct NetMapNodeTexts {
    std::string_view strDetail; // the details panel, tooltip and sorts read it
    std::string_view strName;
    std::string_view strAddress;
    std::string_view strLinkName; // the link tip, names and addresses form
    std::string_view strLinkAddress;
    NetMapItemTexts item;
};

// An arena shared by the nodes made in it. Each node holds it by a pointer
// and a count: a shared_ptr in each of a quarter million nodes would be
// twice the size, and its control block one more pointer to chase.
class CNetMapArena {
public:
    // A hold on an arena; none (null) for a node that has no texts yet.
    class Hold {
    public:
        Hold() noexcept = default;
        // A new shared arena over pArena (the nodes made in it keep it).
        template <class Resource>
        requires std::is_convertible_v<Resource*, std::pmr::memory_resource*>
        Hold(std::shared_ptr<Resource> pArena) // NOLINT: any arena serves
            : m_p(Make(std::move(pArena)))
        {
        }
        Hold(const Hold& other) noexcept;
        Hold(Hold&& other) noexcept
            : m_p(std::exchange(other.m_p, nullptr))
        {
        }
        Hold& operator=(Hold other) noexcept
        {
            std::swap(m_p, other.m_p);
            return *this;
        }
        ~Hold();
        explicit operator bool() const noexcept { return m_p != nullptr; }
        std::pmr::memory_resource& Memory() const noexcept { return *m_p->m_pArena; }

    private:
        static CNetMapArena* Make(std::shared_ptr<std::pmr::memory_resource> pArena);
        CNetMapArena* m_p = nullptr;
    };

private:
    explicit CNetMapArena(std::shared_ptr<std::pmr::memory_resource> pArena)
        : m_pArena(std::move(pArena))
    {
    }
    std::atomic<size_t> m_nHolds {0};
    std::shared_ptr<std::pmr::memory_resource> m_pArena;
};
using NetMapArena = CNetMapArena::Hold;

class CNetMapNode final {
public:
    // A node made with a parent is appended to the parent's children and
    // owned by it, so it must be made with new; one without is a root. The
    // texts are copied.
    CNetMapNode(std::string_view strDetail, std::string_view strName, std::string_view strAddress,
                MapColour crLabelBack, MapColour crLink, MapColour crLabelText, int nType, CNetMapNode* pParent,
                std::string_view strLinkName = {}, std::string_view strLinkAddress = {});
    CNetMapNode(const NetMapNodeTexts& texts, MapColour crLabelBack, MapColour crLink, MapColour crLabelText, int nType,
                CNetMapNode* pParent);
    ~CNetMapNode();
    CNetMapNode(const CNetMapNode&) = delete;
    CNetMapNode& operator=(const CNetMapNode&) = delete;

    // A node without parent (the constructor's arguments, the parent null)
    // in the arena's memory, its texts and child list too. An arena
    // such as a std::pmr::monotonic_buffer_resource is not thread safe:
    // each thread makes its nodes in its own, and a node's texts are set
    // (SetTexts, SetItem) and its children attached on the thread that
    // makes nodes in its arena, or while none does. A build makes one Hold
    // of each arena and all its nodes share it.
    template <class... Args>
    static std::unique_ptr<CNetMapNode> MakeIn(NetMapArena arena, Args&&... args)
    {
        std::pmr::memory_resource& memory = arena.Memory();
        void* pMemory = memory.allocate(sizeof(CNetMapNode), alignof(CNetMapNode));
        try {
            return std::unique_ptr<CNetMapNode>(
                ::new (pMemory) CNetMapNode(InArena {std::move(arena)}, std::forward<Args>(args)...));
        } catch (...) {
            memory.deallocate(pMemory, sizeof(CNetMapNode), alignof(CNetMapNode));
            throw;
        }
    }
    // Destroys the node and frees its memory where it was made: on the heap
    // (new) or in its arena, which may go with it. The heap's new is named
    // here too, as the pair of that delete.
    void operator delete(CNetMapNode* pNode, std::destroying_delete_t);
    static void* operator new(size_t nSize);
    static void operator delete(void* pMemory); // a constructor threw

    // The texts, views of the node's own memory: valid while the node lives,
    // a text set later (SetTexts) too.
    std::string_view Detail() const { return Text(kDetail); }
    std::string_view Name() const { return Text(kName); }
    std::string_view Address() const { return Text(kAddress); }
    std::string_view LinkName() const { return Text(kLinkName); }
    std::string_view LinkAddress() const { return Text(kLinkAddress); }
    NetMapItemTexts Item() const;
    NetMapNodeTexts Texts() const;
    // Sets every text: views of anything, the node's own texts too. A text
    // that lies in (or reads the same as a part of) one the node keeps is
    // kept once; texts that are all the node's own already take no memory.
    void SetTexts(const NetMapNodeTexts& texts);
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
    int ChildCount() const { return static_cast<int>(m_nChildren); }
    CNetMapNode* Child(int n) const { return m_pChildren[n].get(); }
    // The children in display order, owned; a sort may reorder them.
    std::span<std::unique_ptr<CNetMapNode>> Children() { return {m_pChildren, m_nChildren}; }
    std::span<const std::unique_ptr<CNetMapNode>> Children() const { return {m_pChildren, m_nChildren}; }
    // The nodes of the subtree, this one included.
    size_t CountSubtree() const;

    CNetMapNode* m_pParent = nullptr;

private:
    // The texts' places in m_pTexts, in NetMapNodeTexts' order.
    enum TextIndex : uint8_t {
        kDetail,
        kName,
        kAddress,
        kLinkName,
        kLinkAddress,
        kItemMac,
        kItemAddress,
        kItemName,
        kItemPortKey,
        kItemVlan,
        kTextCount
    };
    using TextViews = std::array<std::string_view, kTextCount>;

    struct InArena {
        NetMapArena arena;
    };
    CNetMapNode(InArena arena, const NetMapNodeTexts& texts, MapColour crLabelBack, MapColour crLink,
                MapColour crLabelText, int nType, CNetMapNode* pParent);
    CNetMapNode(InArena arena, std::string_view strDetail, std::string_view strName, std::string_view strAddress,
                MapColour crLabelBack, MapColour crLink, MapColour crLabelText, int nType, CNetMapNode* pParent,
                std::string_view strLinkName = {}, std::string_view strLinkAddress = {});
    // Where the node's texts and child list go: its arena, or for a node
    // made by new a small arena of its own, made on first use.
    std::pmr::memory_resource& Memory();
    std::string_view Text(size_t nText) const
    {
        if (m_bWideTexts)
            return WideText(nText);
        if (nText == kDetail)
            return m_nDetailSize == 0 ? std::string_view() : std::string_view(m_pTexts, m_nDetailSize);
        const size_t nSize = m_arrSizes[nText - 1];
        return nSize == 0 ? std::string_view() : std::string_view(m_pTexts + m_arrAt[nText - 1], nSize);
    }
    std::string_view WideText(size_t nText) const;
    // Texts at these places (offsets in the block) fit the node's own
    // table: the detail text first, the others short.
    static bool FitsNarrow(const TextViews& arrTexts, const std::array<size_t, kTextCount>& arrAt);
    void PutTexts(const TextViews& arrTexts);
    // Appends pChild (no parent) to the list, which owns it from then on.
    void Append(CNetMapNode* pChild);

private:
    // The fields in an order that leaves no padding: 80 bytes.
    //
    // The children: an array in the node's memory, 2^m_nRoomShift long
    // (none while m_pChildren is null), the first m_nChildren used.
    std::unique_ptr<CNetMapNode>* m_pChildren = nullptr;
    // The texts lie in one block: the detail text first, then the others
    // that are not parts of it, each a span of the block: up to 255 bytes
    // long and 64 KB in. Texts longer or further in (device texts that
    // long) go in a block that begins with a table of 32-bit spans.
    const char* m_pTexts = nullptr;
    // Where the texts and the child list live: the arena MakeIn made the
    // node in, or (made by new) none until a text needs the node's own.
    NetMapArena m_arena;

public:
    MapColour m_crLabelBack = 0;
    MapColour m_crLink = 0;
    MapColour m_crLabelText = 0;
    int16_t m_nType = NMT_NONE;

private:
    uint16_t m_nDetailSize = 0;
    uint32_t m_nChildren = 0;
    std::array<uint16_t, kTextCount - 1> m_arrAt {};
    std::array<uint8_t, kTextCount - 1> m_arrSizes {};
    uint8_t m_nRoomShift : 6 = 0;
    uint8_t m_bInArena : 1 = 0; // the node itself lies in m_arena
    uint8_t m_bWideTexts : 1 = 0;
};
