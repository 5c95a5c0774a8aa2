#include "viewer/views/network/NetworkViewWnd.h"

#include "viewer/core/hub/BackgroundPool.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/resources/StringTable.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/views/ViewPageShell.h"
#include "viewer/views/network/MapLayerChoice.h"
#include "viewer/views/network/MapSorts.h"

#include <QPainter>
#include <QShowEvent>

namespace {

// A tree taken from the map, to be freed off the GUI thread.
using OldTree = std::pair<std::unique_ptr<CHyperLayoutItem>, std::unique_ptr<CNetMapNode>>;

constexpr int kTimerStart = 1; // ms from showing to the first build

QString Text(unsigned nId)
{
    return QString::fromStdString(LoadString(nId));
}

} // namespace

// One build's result, handed from the worker to the GUI thread.
struct CNetworkViewWnd::BuildResult {
    unsigned nGeneration = 0;
    MapTree tree;
    std::unique_ptr<CHyperLayoutItem> pLayout;
    std::shared_ptr<MapLayerMemory> pMemory;
};

CNetworkViewWnd::CNetworkViewWnd(CDataHub& hub, CViewerSettingsStore& settings, QWidget* pParent)
    : QWidget(pParent),
      m_itemCommands(*this, hub),
      m_wndTitle(this),
      m_wndUpdate(UpdateViewPicture(), "Update View", this),
      m_wndParentTab(CaptionTabPicture("Parent View"), "Parent View", this),
      m_wndSelectedTab(CaptionTabPicture("Selected View"), "Selected View", this),
      m_wndMap(this),
      m_wndStatus(this),
      m_wndToolbar(*this),
      m_wndOptions(*this),
      m_hub(hub),
      m_settings(settings),
      m_pMemory(std::make_shared<MapLayerMemory>())
{
    setAccessibleName(Text(IDS_NETWORK_VIEW));
    m_pool.setMaxThreadCount(2);
    StartPoolThreads(m_pool);
    m_wndMap.hide();
    SetViewTitleLook(m_wndTitle);
    m_wndUpdate.setGeometry(30, 30, 160, 44);
    m_wndParentTab.setGeometry(220, 14, 100, 14);
    m_wndSelectedTab.setGeometry(320, 14, 100, 14);
    m_wndParentTab.hide();
    m_wndSelectedTab.hide();
    m_wndParentTab.m_fnHover = [this](bool bInside) { HoverTab(102, bInside); };
    m_wndSelectedTab.m_fnHover = [this](bool bInside) { HoverTab(103, bInside); };
    connect(&m_wndUpdate, &QAbstractButton::clicked, this, [this] { OnUpdateView(); });
    connect(&m_wndParentTab, &QAbstractButton::clicked, this, [this] { GoBack(); });
    connect(&m_wndMap, &CHyperMapCtrl::hintChanged, this, [this](const QString& strHint) {
        m_wndStatus.m_stcHint.setText(strHint);
        LayOut();
    });
    connect(&m_wndMap, &CHyperMapCtrl::doubleClicked, this, [this](QPoint pt) { m_itemCommands.OnDoubleClick(pt); });
    connect(&m_wndMap, &CHyperMapCtrl::rightClicked, this, [this](QPoint pt) { m_itemCommands.OnRightClick(pt); });
    m_wndMap.installEventFilter(this);
    // The options panel grows and shrinks inside the page's left frame.
    connect(&m_wndOptions, &CViewOptionsPanelBase::expandToggled, this, [this](bool bExpanded) {
        m_bOptionsExpanded = bExpanded;
        LayOut();
    });
    m_tmRefresh.setSingleShot(true);
    connect(&m_tmRefresh, &QTimer::timeout, this, [this] { OnTimer(); });
}

CNetworkViewWnd::~CNetworkViewWnd()
{
    // A build still running posts to this window: it ends first.
    m_pool.waitForDone();
}

void CNetworkViewWnd::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    if (pEvent->spontaneous())
        return;
    m_exploration.Reset();
    m_nSelectedTab = 0;
    m_nHoverTab = 0;
    m_wndMap.show();
    m_wndMap.m_bLinkTips = true;
    m_wndStatus.show();
    m_wndToolbar.show();
    m_wndOptions.show();
    m_wndStatus.m_stcHint.setText(Text(IDS_VIEW_LOADING));
    m_wndMap.m_strEmptyText = Text(IDS_VIEW_LOADING);
    const bool bNames = m_settings.Settings().m_bViewNames != 0;
    m_wndMap.m_bShowNames = bNames;
    m_wndMap.m_bShowAddresses = !bNames;
    m_tmRefresh.start(kTimerStart);
}

void CNetworkViewWnd::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    if (pEvent->spontaneous())
        return;
    // A hidden page neither rebuilds nor keeps its tree: every show builds
    // anew.
    m_tmRefresh.stop();
    ++m_nGeneration;
    m_nPending = 0;
    m_pWait.reset();
    auto pOld = std::make_shared<OldTree>(std::move(m_wndMap.m_pLayout), std::move(m_wndMap.m_pRoot));
    FreeOffGuiThread([pOld = std::move(pOld)]() mutable { pOld.reset(); }, m_pool);
    m_wndMap.RemoveAll();
    m_wndMap.hide();
    m_wndStatus.hide();
    m_wndToolbar.hide();
    m_wndOptions.hide();
}

void CNetworkViewWnd::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    LayOut();
}

void CNetworkViewWnd::LayOut()
{
    const int cx = width();
    const int cy = height();
    const int nToolbar = m_wndToolbar.width();
    // The strip grows upward when its hint needs more than a row; the map
    // gives up that much of its height.
    const int hStatus = m_wndStatus.HeightFor(cx - 250);
    m_wndMap.setGeometry(220, 63, cx - 250, cy - 112 - (hStatus - 15));
    m_wndStatus.setGeometry(220, cy - 22 - hStatus, cx - 250, hStatus);
    m_wndTitle.setGeometry(220, 35, cx - 275 - nToolbar, 20);
    m_wndToolbar.move(cx - 30 - nToolbar, 21);
    m_wndToolbar.resize(nToolbar, 45);
    m_wndOptions.setGeometry(CViewOptionsPanelBase::kLeft, CViewOptionsPanelBase::kTop, CViewOptionsPanelBase::kWidth,
                             m_bOptionsExpanded ? CViewOptionsPanelBase::ExpandedHeight(cy)
                                                : CViewOptionsPanelBase::kCollapsedHeight);
    update();
}

void CNetworkViewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintViewPage(painter, size(), m_bOptionsExpanded);
    if (m_exploration.m_nLevel < 0 || m_wndParentTab.isHidden())
        return;
    static constexpr ViewCaptionTab arrTabs[] = {{102, 210, 330}, {103, 328, 450}};
    PaintCaptionTabs(painter, width(), arrTabs, m_nSelectedTab, m_nHoverTab);
}

bool CNetworkViewWnd::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == &m_wndMap && pEvent->type() == QEvent::Leave && (m_wndMap.m_pHotNode || m_wndMap.m_pHotLink))
        m_wndMap.ClearHover();
    return QWidget::eventFilter(pWatched, pEvent);
}

void CNetworkViewWnd::PlaceTabs()
{
    m_wndParentTab.move(220, m_nSelectedTab == 102 ? 14 : 16);
    m_wndSelectedTab.move(340, m_nSelectedTab == 103 ? 14 : 16);
    update(QRect(210, 10, width() - 210, 20));
}

void CNetworkViewWnd::HoverTab(int nTab, bool bInside)
{
    if (bInside) {
        if (m_nHoverTab == nTab || m_nSelectedTab == nTab)
            return;
        m_nHoverTab = nTab;
    } else if (m_nHoverTab == nTab) {
        m_nHoverTab = 0;
    } else {
        return;
    }
    update(nTab == 102 ? QRect(QPoint(208, 10), QPoint(329, 29)) : QRect(QPoint(328, 10), QPoint(449, 29)));
}

void CNetworkViewWnd::OnUpdateView()
{
    RebuildMap();
    // Detail pages opened afterwards show fresh history graphs.
    CDataHub* pHub = &m_hub;
    m_pool.start([pHub] { pHub->LoadPortsHistory(); });
}

void CNetworkViewWnd::OnTimer()
{
    m_tmRefresh.stop();
    OnUpdateView();
    const int nMinutes = m_settings.Settings().m_nViewAutoUpdateNetworks;
    if (nMinutes > 0)
        m_tmRefresh.start(nMinutes * 60000);
}

void CNetworkViewWnd::RebuildMap(std::function<void()> fnHandOver)
{
    // The old tree is not shown while the new one is built: the worker
    // frees it before it builds, so that one tree is alive at a time and
    // the new one is made over the memory of the old one's arenas, already
    // mapped, rather than in fresh pages.
    auto pOld = std::make_shared<OldTree>(std::move(m_wndMap.m_pLayout), std::move(m_wndMap.m_pRoot));
    m_wndMap.RemoveAll();
    m_wndMap.m_nItemCount = 0;
    m_wndParentTab.hide();
    m_wndSelectedTab.hide();
    if (!m_pWait)
        m_pWait = std::make_unique<CWaitCursor>();
    m_wndMap.CreateImageList();
    if (m_exploration.m_nLevel < 0)
        m_exploration.Reset();

    auto pInputs = std::make_shared<MapBuildInputs>();
    pInputs->pDevices = m_hub.CopyDevices();
    pInputs->pPorts = m_hub.CopyPorts();
    pInputs->pNodes = m_hub.CopyNodes();
    pInputs->pSettings = m_hub.CopySettings();
    pInputs->options = m_settings.Settings();
    pInputs->bLinkTips = m_wndMap.m_bLinkTips;
    pInputs->nLevel = m_exploration.m_nLevel;
    pInputs->strKey = m_exploration.m_strKey;
    const std::string strLayers = LayerStringOf(m_settings.Settings(), m_exploration.m_nLevel);
    auto pResult = std::make_shared<BuildResult>();
    pResult->nGeneration = ++m_nGeneration;
    // The worker writes its own copy of the layer memory; the hand-over
    // keeps it.
    pResult->pMemory = std::make_shared<MapLayerMemory>(*m_pMemory);
    ++m_nPending;
    const int nZoom = m_wndMap.m_nZoomLevel;
    m_pool.start([this, pInputs, pResult, strLayers, nZoom, pOld, fnHandOver = std::move(fnHandOver)]() mutable {
        FreeOffGuiThread([&pOld] { pOld.reset(); }, m_pool);
        {
            CMapTreeBuilder builder(*pInputs, *pResult->pMemory, &m_arenas);
            pResult->tree = builder.Build(strLayers);
        }
        // The node maps are the builder's: freed here, not on the GUI thread.
        pResult->tree.vlanNodes = {};
        pResult->tree.deviceNodes = {};
        pResult->tree.portNodes = {};
        std::unique_ptr<CNetMapNode>& pRoot = pResult->tree.pRoot;
        if (pRoot && pInputs->nLevel < 0) {
            // A root with one child gives way to it.
            if (pRoot->ChildCount() == 1)
                pRoot = pRoot->Child(0)->Detach();
            SortTreeBySpeed(*pRoot);
        } else if (pRoot && pInputs->nLevel <= MAP_LEVEL_DEVICE) {
            SortChildrenByIp(*pRoot);
        }
        // The layout too is made here: the GUI thread only takes it over.
        if (pRoot)
            pResult->pLayout = LayoutTree(*pRoot, nZoom, &m_arenas);
        QMetaObject::invokeMethod(
            this, [this, pResult, fnHandOver] { HandOver(pResult, fnHandOver); }, Qt::QueuedConnection);
    });
}

void CNetworkViewWnd::HandOver(const std::shared_ptr<BuildResult>& pResult, const std::function<void()>& fnHandOver)
{
    if (pResult->nGeneration != m_nGeneration) {
        // A newer request is on its way, or the page was hidden: the pool
        // frees the tree.
        auto pDropped = std::make_shared<BuildResult>(std::move(*pResult));
        FreeOffGuiThread([pDropped = std::move(pDropped)]() mutable { pDropped.reset(); }, m_pool);
        return;
    }
    m_nPending = 0;
    m_pMemory = pResult->pMemory;
    const bool bRoot = pResult->tree.pRoot != nullptr;
    m_wndMap.m_nItemCount = pResult->tree.nItemCount;
    m_wndMap.m_strHint = Text(IDS_VIEW_MAP_HINT);
    m_wndStatus.SetCount(QString::number(m_wndMap.m_nItemCount));
    BuildTitle();
    m_wndMap.SetRoot(std::move(pResult->tree.pRoot), std::move(pResult->pLayout));
    if (bRoot && m_exploration.m_nLevel >= 0) {
        m_wndParentTab.show();
        m_wndSelectedTab.show();
        PlaceTabs();
    }
    if (fnHandOver)
        fnHandOver();
    m_wndToolbar.update();
    m_wndStatus.update();
    update(QRect(210, 10, width() - 210, 20));
    m_wndMap.update();
    m_pWait.reset();
    ++m_nRebuilds;
    emit mapRebuilt();
}

void CNetworkViewWnd::BuildTitle()
{
    m_wndTitle.setText(QString::fromStdString(m_exploration.Title(m_wndMap.m_bShowNames)));
}

void CNetworkViewWnd::Explore(MapExploreKind kind)
{
    CWaitCursor wait;
    const CNetMapNode* pFocus = m_wndMap.m_pFocusNode;
    if (!pFocus)
        return;
    const bool bVlans = m_settings.Settings().m_strViewNetworkLayers.find("0;") != std::string::npos;
    const std::optional<MapExploreTarget> target = ExploreTarget(*pFocus, kind, bVlans);
    if (!target)
        return;
    if (target->strKey != m_exploration.m_strKey) {
        m_nSelectedTab = 103;
        Explore(target->strKey, target->nLevel);
        return;
    }
    // The explored item itself: back to the centre, no rebuild.
    m_wndMap.CenterPoint(0, true);
    m_wndMap.update();
}

void CNetworkViewWnd::ExploreVlan()
{
    Explore(MapExploreKind::Vlan);
}

void CNetworkViewWnd::ExploreDevice()
{
    Explore(MapExploreKind::Device);
}

void CNetworkViewWnd::ExplorePort()
{
    Explore(MapExploreKind::Port);
}

void CNetworkViewWnd::Explore(const std::string& strKey, int nLevel, std::function<void()> fnHandOver)
{
    m_exploration.Explore(m_wndMap.m_pFocusNode, strKey, nLevel);
    RebuildMap(std::move(fnHandOver));
}

void CNetworkViewWnd::GoBack()
{
    const std::string strLeft = m_exploration.GoBack();
    CHyperMapCtrl& map = m_wndMap;
    // The item explored last stands at the centre with the focus; an empty
    // view selects nothing.
    RebuildMap([&map, strLeft] {
        if (CHyperLayoutItem* pItem = FindNodeByKey(strLeft, map.m_pLayout.get()))
            map.SelectNode(*pItem);
    });
}
