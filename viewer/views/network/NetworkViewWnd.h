#pragma once
// The "Network View" page of the main view: the hyperbolic network map
// with its title, the Update View picture, the Parent View and Selected
// View tabs, the status strip, the zoom/layers/print toolbar and the place
// of the view options. It keeps where the user stands (CMapExploration)
// and rebuilds the map for it on a worker thread over the hub's snapshots.
#include "viewer/views/ViewStatusPanel.h"
#include "viewer/views/controls/HyperMapCtrl.h"
#include "viewer/views/network/MapExploration.h"
#include "viewer/views/network/MapItemCommands.h"
#include "viewer/views/network/MapTreeBuilder.h"
#include "viewer/views/network/NetworkOptionsPanel.h"
#include "viewer/views/network/NetworkToolbarPanel.h"
#include "viewer/views/network/PictureButton.h"
#include "viewer/widgets/ElidedLabel.h"

#include <QLabel>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class CDataHub;
class CViewerSettingsStore;
class CWaitCursor;

class CNetworkViewWnd : public QWidget {
    Q_OBJECT
public:
    CNetworkViewWnd(CDataHub& hub, CViewerSettingsStore& settings, QWidget* pParent = nullptr);
    ~CNetworkViewWnd() override;

    // Command 101 (Update View and the refresh timer): rebuilds the map,
    // then reloads the ports' history off the GUI thread.
    void OnUpdateView();
    // The refresh timer's tick.
    void OnTimer();

    // Builds the tree of the current level on a worker and hands it to the
    // map; fnHandOver runs right after the hand-over. A newer request drops
    // an older one that has not been handed over.
    void RebuildMap(std::function<void()> fnHandOver = {});
    // The title from the breadcrumb.
    void BuildTitle();
    // Explore the map's focus node as a VLAN, device or port.
    void ExploreVlan();
    void ExploreDevice();
    void ExplorePort();
    // Moves to the key at the level and rebuilds; fnHandOver as with
    // RebuildMap.
    void Explore(const std::string& strKey, int nLevel, std::function<void()> fnHandOver = {});
    // The Parent View tab.
    void GoBack();
    std::string GetExploreKey() const { return m_exploration.m_strKey; }
    int Level() const { return m_exploration.m_nLevel; }
    const CMapExploration& Exploration() const { return m_exploration; }
    // No build is on its way.
    bool IsIdle() const { return m_nPending == 0; }
    // Places the children (the options' place after it grows or shrinks).
    void LayOut();

    CDataHub& Hub() { return m_hub; }
    CViewerSettingsStore& SettingsStore() { return m_settings; }

    // The map items' double-click and context menu.
    CMapItemCommands m_itemCommands;

    int m_nHoverTab = 0;             // 102, 103 or 0
    int m_nSelectedTab = 0;          // 103 once explored
    bool m_bOptionsExpanded = false; // the options panel's state
    int m_nRebuilds = 0;             // hand-overs so far
    CElidedLabel m_wndTitle;
    CPictureButton m_wndUpdate;      // 101
    CPictureButton m_wndParentTab;   // 102
    CPictureButton m_wndSelectedTab; // 103
    CHyperMapCtrl m_wndMap;
    CViewStatusPanel m_wndStatus;
    CNetworkToolbarPanel m_wndToolbar;
    CNetworkOptionsPanel m_wndOptions;
    QTimer m_tmRefresh; // timer 100

signals:
    void mapRebuilt();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    // The map's leave event: its hover state goes with the pointer.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct BuildResult;
    void Explore(MapExploreKind kind);
    void HandOver(const std::shared_ptr<BuildResult>& pResult, const std::function<void()>& fnHandOver);
    void HoverTab(int nTab, bool bInside);
    void PlaceTabs();

    CDataHub& m_hub;
    CViewerSettingsStore& m_settings;
    CMapExploration m_exploration;
    std::shared_ptr<MapLayerMemory> m_pMemory;
    // The nodes' and layout items' arenas, kept across rebuilds: a rebuild
    // writes over the memory of a tree already freed.
    CMapArenaStore m_arenas;
    unsigned m_nGeneration = 0;
    int m_nPending = 0;
    std::unique_ptr<CWaitCursor> m_pWait;
    QThreadPool m_pool;
};
