#pragma once
// What the network view does with an item of its map. A double-click
// explores a VLAN, device or port and opens the page of an end node; a
// right-click opens the item's menu (see MapItemMenu.h) and carries out the
// chosen entry: explore, the detail pages and device reports, the device's
// web page and telnet, or a local command with the item's address and name.
//
// The map has made the item its focus node before either signal. The kind
// and the item's fields are read once, before anything is done: a page or
// menu runs an event loop, and a rebuild of the map meanwhile frees the
// node. Exploring from the menu happens only when the map still shows the
// same tree with the same focus.
#include "viewer/views/controls/NetMapNode.h"
#include "viewer/views/network/MapItemMenu.h"
#include "viewer/views/pages/DetailPages.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class CDataHub;
class CNetworkViewWnd;
class QAction;
class QMenu;

class CMapItemCommands {
public:
    CMapItemCommands(CNetworkViewWnd& page, CDataHub& hub);

    // The map's doubleClicked and rightClicked, the point in screen
    // coordinates; points off the map do nothing.
    void OnDoubleClick(QPoint ptGlobal);
    void OnRightClick(QPoint ptGlobal);

    // Opens the menu at the point and gives the chosen entry (null when
    // dismissed); by default QMenu::exec. Tests choose here.
    std::function<QAction*(QMenu&, QPoint)> m_fnChoose;
    // The pages and reports the entries open.
    CViewDetailPages m_pages;

private:
    struct Item {
        MapItemKind kind = MapItemKind::None;
        int nType = NMT_NONE;
        NetMapItemFields fields;
    };
    // The focus node when the point lies on the map.
    const CNetMapNode* FocusAt(QPoint ptGlobal) const;
    // bSameMap: the map has not changed since the menu opened.
    void Run(int nCommand, const QString& strText, const Item& item, const std::vector<std::string>& arrCommands,
             bool bSameMap);
    void ShowNodeDetails(const Item& item);

    CNetworkViewWnd& m_page;
};
