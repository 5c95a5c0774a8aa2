/*
 * Answers the panel's searches on the network map. Text is first looked for in the drawn map;
 * failing that, Find walks the hub's devices, ports and nodes in that order, picks from the layer
 * settings the level that draws the matching record, has the page explore it and searches the new
 * map for the record's key. That part runs on through callbacks after the command has returned,
 * while Trace finishes within its call. Both report through one step that shows the message,
 * returns the focus and signals the outcome. Item filters rebuild the map; title changes repaint
 * it.
 */
#include "viewer/views/network/NetworkOptionsPanel.h"

#include "viewer/core/hub/DataHub.h"
#include "viewer/core/text/FindTextMatch.h"
#include "viewer/core/text/UpperText.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/resources/StringTable.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/views/network/NetworkViewWnd.h"

#include <QMetaObject>

#include <iterator>
#include <optional>

namespace {

// A layer is on when its code occurs in the level's layer string.
bool LayerOn(const std::string& strLayers, const char* pszCode)
{
    // The codes carry their semicolon: "3;" is found in "0;1;3;", and an empty layer string has no
    // layer on.
    return strLayers.find(pszCode) != std::string::npos;
}

// A port's one VLAN; empty when it has none or several.
std::string SingleVlan(const CDbItem& port)
{
    const std::string strVlans = port.m_strPortVlans;
    // "10" gives "10", while "10;20" gives an empty string, which the callers take as no VLAN to
    // explore.
    return strVlans.find(';') == std::string::npos ? strVlans : std::string();
}

// The first record of the map that the text names.
template <class TMap>
const CDbItem* FirstMatch(const TMap& map, const std::string& strText,
                          bool (*pfnMatch)(const CDbItem&, std::string_view))
{
    // A linear walk in the map's own order, so the first match wins when several records fit the
    // text. The result points to a record of the map, so the caller must hold the snapshot while
    // it reads it.
    for (const auto& [strKey, pItem] : map) {
        if (pfnMatch(*pItem, strText))
            return pItem;
    }
    return nullptr;
}

std::string PortKey(const CDbItem& port)
{
    // NodeTarget joins a node's device and ifIndex in the same form, so both give keys that fit
    // the port level.
    return std::string(port.m_strPortDevice) + "/" + std::string(port.m_strPortIfIndex);
}

// What a phase of a Find found: the level to explore (or none) and the
// record's key to look for on the new map.
struct FindTarget {
    // The defaults mean the whole network with no explored item. A phase whose record the network
    // layers already show therefore sets strKey alone.
    bool bExplore = true;
    std::string strExploreKey;
    int nLevel = MAP_LEVEL_NETWORK;
    std::string strKey;
};

// The phases of a Find, each nothing when no record of its kind matches,
// else the level that the layer settings show the record on. A device.
std::optional<FindTarget> DeviceTarget(CDataHub& hub, const CViewerSettings& settings, const std::string& strText)
{
    // The shared snapshot keeps the matched record alive during this call. The target takes copies
    // of its texts, because it is used after the snapshot is let go.
    const auto pDevices = hub.CopyDevices();
    const CDbItem* pDevice = pDevices ? FirstMatch(pDevices->m_map, strText, DeviceMatchesText) : nullptr;
    if (!pDevice)
        return std::nullopt;
    const std::string& L = settings.m_strViewNetworkLayers;
    const std::string strMac = pDevice->m_strMac;
    const bool bRouter = pDevice->m_bRouter != 0;
    FindTarget target;
    target.strKey = strMac;
    // Nothing to set here: the whole network draws the router. With layers "0;2;" a router goes on
    // to the next branch and is explored at the router level, while another device stays on the
    // whole network. With neither "1;" nor "2;" the device itself becomes the explored item.
    if (bRouter && LayerOn(L, "1;")) {
    } else if (LayerOn(L, "2;")) {
        if (bRouter) {
            target.strExploreKey = strMac;
            target.nLevel = MAP_LEVEL_ROUTER;
        }
    } else {
        target.strExploreKey = strMac;
        target.nLevel = bRouter ? MAP_LEVEL_ROUTER : MAP_LEVEL_DEVICE;
    }
    return target;
}

// A port.
std::optional<FindTarget> PortTarget(CDataHub& hub, const CViewerSettings& settings, const std::string& strText)
{
    const auto pPorts = hub.CopyPorts();
    const CDbItem* pPort = pPorts ? FirstMatch(pPorts->m_map, strText, PortMatchesText) : nullptr;
    if (!pPort)
        return std::nullopt;
    const std::string strPortKey = PortKey(*pPort);
    const std::string strDevice = pPort->m_strPortDevice;
    const std::string strVlan = SingleVlan(*pPort);
    CDbItem device;
    const bool bDevice = hub.GetDevice(strDevice, device);
    // Starts from the port's own level, where the port is the root, and keeps it when no branch
    // below applies. The branches go from the widest view to the narrowest, so the first level
    // whose layers include ports wins.
    FindTarget target {true, strPortKey, MAP_LEVEL_PORT, strPortKey};
    if (LayerOn(settings.m_strViewNetworkLayers, "3;")) {
        target.strExploreKey.clear();
        target.nLevel = MAP_LEVEL_NETWORK;
    } else if (LayerOn(settings.m_strViewNetworkLayers0, "3;") && !strVlan.empty()) {
        // Reached only by a port in exactly one VLAN. A port in "10;20" is left to its device's
        // level or its own.
        target.strExploreKey = strVlan;
        target.nLevel = MAP_LEVEL_VLAN;
    } else if (LayerOn(settings.m_strViewNetworkLayers1, "3;") && bDevice && device.m_bRouter) {
        // bDevice is tested before the router flag, since the record holds nothing from the hub
        // when the device is not known there.
        target.strExploreKey = strDevice;
        target.nLevel = MAP_LEVEL_ROUTER;
    } else if (LayerOn(settings.m_strViewNetworkLayers2, "3;") && bDevice && !device.m_bRouter) {
        target.strExploreKey = strDevice;
        target.nLevel = MAP_LEVEL_DEVICE;
    }
    return target;
}

// A node; nothing is explored when no level's layers show nodes.
std::optional<FindTarget> NodeTarget(CDataHub& hub, const CViewerSettings& settings, const std::string& strText)
{
    const auto pNodes = hub.CopyNodes();
    const CDbItem* pNode = pNodes ? FirstMatch(pNodes->m_map, strText, NodeMatchesText) : nullptr;
    if (!pNode)
        return std::nullopt;
    const std::string strMac = pNode->m_strNodeMac;
    const std::string strDevice = pNode->m_strNodeDevice;
    const std::string strIfIndex = pNode->m_strNodeIfIndex;
    const std::string strPortKey = strDevice + "/" + strIfIndex;
    CDbItem port;
    CDbItem device;
    const bool bDevice = hub.GetDevice(strDevice, device);
    FindTarget target;
    target.strKey = strMac;
    // The whole network draws end nodes, so the target keeps its defaults and only the MAC is
    // needed.
    if (LayerOn(settings.m_strViewNetworkLayers, "4;")) {
    } else if (LayerOn(settings.m_strViewNetworkLayers0, "4;") && hub.GetPort(strPortKey, port)
               && !SingleVlan(port).empty()) {
        // The port was fetched by the condition above, which asks for its VLAN only after the hub
        // has found it. The level is then the VLAN of the node's port, as the node's own record is
        // not asked for one.
        target.strExploreKey = SingleVlan(port);
        target.nLevel = MAP_LEVEL_VLAN;
    } else if (LayerOn(settings.m_strViewNetworkLayers1, "4;") && bDevice && device.m_bRouter) {
        target.strExploreKey = strDevice;
        target.nLevel = MAP_LEVEL_ROUTER;
    } else if (LayerOn(settings.m_strViewNetworkLayers2, "4;") && bDevice && !device.m_bRouter) {
        target.strExploreKey = strDevice;
        target.nLevel = MAP_LEVEL_DEVICE;
    } else if (LayerOn(settings.m_strViewNetworkLayers3, "4;") && !strDevice.empty() && !strIfIndex.empty()) {
        target.strExploreKey = strPortKey;
        target.nLevel = MAP_LEVEL_PORT;
    } else {
        // No usable level draws end nodes, so the present map stays and is searched as it is.
        target.bExplore = false;
    }
    return target;
}

} // namespace

// The state of one Find, shared by the callbacks of its phases, which can run after FindItem has
// returned. Each path through the phases ends in one call of fnDone.
struct CNetworkOptionsPanel::FindRun {
    std::string strText;
    std::function<void(bool)> fnDone;
};

CNetworkOptionsPanel::CNetworkOptionsPanel(CNetworkViewWnd& page)
    : CViewOptionsPanelBase({kFindTab, "Find"}, {kTraceTab, "Trace"}, &page),
      m_chkUnknown("Unknown/Other", this),
      m_chkSaveOptions("Save selected options", this),
      m_chkVirtual("Virtual items", this),
      m_chkWireless("Wireless items", this),
      m_chkStandard("Standard items", this),
      m_chkInactive("Inactive items", this),
      m_chkActive("Active items", this),
      m_radNames("Show names", this),
      m_radAddresses("Show IP addresses", this),
      m_page(page)
{
    // The base class receives pointers to the member widgets, paired with the setting each one
    // switches. The store is fetched through the page at each use instead of being held here.
    SetItemOptions({&m_radNames,
                    &m_radAddresses,
                    {{&m_chkActive, &CViewerSettings::m_bViewItemsActive},
                     {&m_chkInactive, &CViewerSettings::m_bViewItemsInactive},
                     {&m_chkStandard, &CViewerSettings::m_bViewItemsStandard},
                     {&m_chkWireless, &CViewerSettings::m_bViewItemsWireless},
                     {&m_chkVirtual, &CViewerSettings::m_bViewItemsVirtual},
                     {&m_chkUnknown, &CViewerSettings::m_bViewItemsUnknown}},
                    &m_chkSaveOptions,
                    [this]() -> CViewerSettingsStore& { return m_page.SettingsStore(); },
                    [this](bool bTitles) { ApplyItemOptions(bTitles); }});
    connect(this, &CViewOptionsPanelBase::tabClicked, this,
            [this](int nTab) { nTab == kFindTab ? OnFind() : OnTrace(); });
    connect(this, &CViewOptionsPanelBase::findChosen, this, [this] { RunChosen(); });
}

CNetworkOptionsPanel::~CNetworkOptionsPanel() = default;

void CNetworkOptionsPanel::RefreshFind(CFindComboFeed::Texts pTexts)
{
    m_findFeed.SetTexts(std::move(pTexts));
}

void CNetworkOptionsPanel::RunChosen()
{
    if (m_nSelectedTab == kTraceTab)
        OnTrace();
    else
        OnFind();
}

void CNetworkOptionsPanel::ApplyItemOptions(bool bTitles)
{
    // A filter changes which nodes exist, so the tree must be built anew. Names or addresses
    // change only how the present nodes are labelled, so a repaint and a new title are enough.
    if (!bTitles) {
        m_page.RebuildMap();
        return;
    }
    const bool bNames = m_radNames.isChecked();
    CHyperMapCtrl& map = m_page.m_wndMap;
    map.m_bShowNames = bNames;
    map.m_bShowAddresses = !bNames;
    if (map.isVisible())
        map.update();
    m_page.BuildTitle();
}

void CNetworkOptionsPanel::Finish(bool bFound, unsigned nMessage)
{
    // Only a failed search shows a message, and only when a message function is set. The signal
    // comes last, so its receivers run after the message call and the change of focus.
    if (!bFound && m_fnMessage)
        m_fnMessage(QMessageBox::Information, nMessage);
    m_page.setFocus();
    emit searchDone(bFound);
}

void CNetworkOptionsPanel::OnFind()
{
    SelectTab(kFindTab);
    const std::string strText = FindText().toStdString();
    if (strText.empty())
        return;
    // Stays without a value while FindItem is at work, whose outcome arrives by callback. The test
    // after the block asks whether there is a value, so a plain false still reaches Finish.
    std::optional<bool> found;
    {
        CWaitCursor wait;
        CHyperMapCtrl& map = m_page.m_wndMap;
        // An empty map (still loading, or an explored item that is not
        // drawn) gives nothing to search from.
        if (!map.m_pLayout) {
            found = false;
        } else if (CHyperLayoutItem* pItem = FindInMap(strText, map.m_pLayout.get())) {
            map.CenterNode(*pItem);
            found = true;
        } else {
            // The page shows its own wait cursor while it rebuilds; the
            // outcome comes once the last search is over.
            FindItem(strText, [this](bool bFound) {
                // The callback can come before FindItem returns, for example when no record
                // matches at all. Queuing lets this block close first, so the wait cursor set here
                // is gone before a message appears. With the panel as context, the call is dropped
                // if the panel is destroyed in the meantime.
                QMetaObject::invokeMethod(
                    this, [this, bFound] { Finish(bFound, IDS_NO_ITEMS_FOUND); }, Qt::QueuedConnection);
            });
        }
    }
    if (found)
        Finish(*found, IDS_NO_ITEMS_FOUND);
}

void CNetworkOptionsPanel::OnTrace()
{
    SelectTab(kTraceTab);
    const std::string strText = FindText().toStdString();
    if (strText.empty())
        return;
    bool bFound = false;
    {
        CWaitCursor wait;
        CHyperMapCtrl& map = m_page.m_wndMap;
        // Without a layout bFound stays false and the user gets the message, as with a text that
        // names nothing.
        if (map.m_pLayout) {
            if (CHyperLayoutItem* pItem = FindInMap(strText, map.m_pLayout.get())) {
                map.AnimateToNode(*pItem);
                bFound = true;
            } else {
                bFound = TraceItem(strText);
            }
        }
    }
    // Called after the inner block so that its wait cursor has ended before the message.
    Finish(bFound, IDS_NO_ITEMS_LOCATED);
}

CHyperLayoutItem* CNetworkOptionsPanel::FindInMap(const std::string& strText, CHyperLayoutItem* pItem)
{
    if (strText.empty() || !pItem)
        return nullptr;
    const std::string strUpper = UpperText(strText);
    const std::string arrNeedles[] = {"MAC=" + strUpper + "&", "PORT=" + strUpper + "&", "IP=" + strUpper + "&",
                                      "IP=" + strUpper + ";",  "NAME=" + strUpper + "&", "ALIAS=" + strUpper + "&"};
    std::vector<CHyperLayoutItem*> arrStack {pItem};
    while (!arrStack.empty()) {
        CHyperLayoutItem* p = arrStack.back();
        arrStack.pop_back();
        // An item without a node cannot match, but its children are still visited.
        if (p->m_pNode) {
            const std::string strDetail = UpperText(p->m_pNode->Detail());
            for (const std::string& strNeedle : arrNeedles) {
                if (strDetail.find(strNeedle) != std::string::npos)
                    return p;
            }
        }
        // Pushed in reverse so that the first child is popped first: for children A and B the
        // stack takes B, then A, and the whole subtree of A is searched before B. This gives the
        // pre-order that decides which of several matches is returned.
        const std::span<CHyperLayoutItem> children = p->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            arrStack.push_back(&*it);
    }
    return nullptr;
}

void CNetworkOptionsPanel::FindItem(const std::string& strText, std::function<void(bool bFound)> fnDone)
{
    auto pRun = std::make_shared<FindRun>();
    pRun->strText = strText;
    pRun->fnDone = std::move(fnDone);
    FindPhase(pRun, 0);
}

void CNetworkOptionsPanel::FindPhase(const std::shared_ptr<FindRun>& pRun, int nPhase)
{
    using Phase = std::optional<FindTarget> (*)(CDataHub&, const CViewerSettings&, const std::string&);
    static constexpr Phase arrPhases[] = {DeviceTarget, PortTarget, NodeTarget};
    const CViewerSettings& settings = m_page.SettingsStore().Settings();
    // Only the first phase from nPhase on that finds a record is followed here; its search calls
    // back with the next phase number if the new map does not show the record. A text that fits
    // both a device and a port thus gets its second chance with the port.
    for (; nPhase >= 0 && nPhase < int(std::size(arrPhases)); ++nPhase) {
        if (const auto target = arrPhases[nPhase](m_page.Hub(), settings, pRun->strText)) {
            ExploreAndSearch(pRun, nPhase, target->bExplore, target->strExploreKey, target->nLevel, target->strKey);
            return;
        }
    }
    // Also reached with nPhase 3, after the node phase found a record that the map did not show.
    pRun->fnDone(false);
}

void CNetworkOptionsPanel::ExploreAndSearch(const std::shared_ptr<FindRun>& pRun, int nPhase, bool bExplore,
                                            const std::string& strExploreKey, int nLevel, const std::string& strKey)
{
    // The record's key, not the typed text: the map's detail texts hold a
    // device's preferred address and full name only.
    auto fnSearch = [this, pRun, nPhase, strKey] {
        // The layout is read when the search runs, not when it is set up, because exploring
        // replaces it. The key is captured by value, since the caller's target is gone by then. A
        // map without a layout gives no item and leads on to the next phase.
        CHyperMapCtrl& map = m_page.m_wndMap;
        if (CHyperLayoutItem* pItem = FindInMap(strKey, map.m_pLayout.get())) {
            map.CenterNode(*pItem);
            pRun->fnDone(true);
            return;
        }
        FindPhase(pRun, nPhase + 1);
    };
    if (!bExplore) {
        fnSearch();
        return;
    }
    m_page.m_wndMap.m_pFocusNode = nullptr;
    // The search waits until the page has fully taken the new map over.
    m_page.Explore(strExploreKey, nLevel,
                   [this, fnSearch] { QMetaObject::invokeMethod(this, fnSearch, Qt::QueuedConnection); });
}

bool CNetworkOptionsPanel::TraceItem(const std::string& strText)
{
    CHyperMapCtrl& map = m_page.m_wndMap;
    CHyperLayoutItem* pRoot = map.m_pLayout.get();
    CDataHub& hub = m_page.Hub();
    const std::string strExplored = m_page.GetExploreKey();
    // The uplink port of a device: the way out of its view. A "MAC@VLAN"
    // key names no device, so it has none.
    auto fnUplinkOf = [&](const std::string& strDevice) -> CHyperLayoutItem* {
        CDbItem device;
        if (strDevice.empty() || !hub.GetDevice(strDevice, device))
            return nullptr;
        return FindInMap(device.m_strUplinkPort, pRoot);
    };
    // The three kinds are tried in turn until one gives an item on the map. A record that matches
    // but leads to no item does not end the search, so the same text is then tried on the next
    // kind.
    CHyperLayoutItem* pFound = nullptr;
    if (const auto pDevices = hub.CopyDevices()) {
        if (const CDbItem* pDevice = FirstMatch(pDevices->m_map, strText, DeviceMatchesText)) {
            pFound = FindInMap(pDevice->m_strMac, pRoot);
            if (!pFound && !strExplored.empty())
                pFound = fnUplinkOf(strExplored);
        }
    }
    if (!pFound) {
        if (const auto pPorts = hub.CopyPorts()) {
            if (const CDbItem* pPort = FirstMatch(pPorts->m_map, strText, PortMatchesText)) {
                pFound = FindInMap(PortKey(*pPort), pRoot);
                // On the whole network a port that is not drawn is replaced by its device: with
                // layers "1;2;" the path leads to the device. In an explored view the path leads
                // to the uplink port of the explored device instead.
                if (!pFound && strExplored.empty())
                    pFound = FindInMap(pPort->m_strPortDevice, pRoot);
                if (!pFound && !strExplored.empty())
                    pFound = fnUplinkOf(strExplored);
            }
        }
    }
    if (!pFound) {
        if (const auto pNodes = hub.CopyNodes()) {
            if (const CDbItem* pNode = FirstMatch(pNodes->m_map, strText, NodeMatchesText)) {
                pFound = FindInMap(pNode->m_strNodeMac, pRoot);
                // As for ports, the whole network falls back to the device the node hangs on.
                if (!pFound && strExplored.empty())
                    pFound = FindInMap(pNode->m_strNodeDevice, pRoot);
                if (!pFound && !strExplored.empty())
                    pFound = fnUplinkOf(pNode->m_strNodeDevice);
            }
        }
    }
    if (!pFound)
        return false;
    map.AnimateToNode(*pFound);
    return true;
}
