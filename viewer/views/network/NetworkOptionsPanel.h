#pragma once
// The network view's "View Options" panel in the page's left frame: the
// Find and Trace tabs over the find combo (the app's find list of devices,
// ports and nodes), and the titles (names or addresses), the six item
// filters and "Save selected options" below the caption row.
//
// Find centres the item; when the map does not show it, the panel looks
// the text up in the hub, explores the level that shows the matching
// record and searches the new map for the record's key once it is handed
// over. Trace never explores: it marks the path from the focus item to the
// item, or to the explored device's uplink port, the way out of the view
// towards it.
#include "viewer/views/ViewOptionsPanelBase.h"

#include <QCheckBox>
#include <QRadioButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHyperLayoutItem;
class CNetworkViewWnd;

class CNetworkOptionsPanel : public CViewOptionsPanelBase {
    Q_OBJECT
public:
    static constexpr int kFindTab = 101;
    static constexpr int kTraceTab = 102;

    explicit CNetworkOptionsPanel(CNetworkViewWnd& page);
    ~CNetworkOptionsPanel() override;

    // The app's find list (devices, ports and nodes) into the combo.
    void RefreshFind(CFindComboFeed::Texts pTexts);

    // The tabs' commands on the combo's text.
    void OnFind();
    void OnTrace();
    // The first item (pre-order) whose node's detail text holds the text
    // as a whole MAC, port key, first address, name or alias; null when
    // none or without a tree.
    static CHyperLayoutItem* FindInMap(const std::string& strText, CHyperLayoutItem* pItem);
    // Finds the hub record the text names, explores the level that shows
    // it and centres it on the new map; fnDone hears whether it did (after
    // the rebuilds it took).
    void FindItem(const std::string& strText, std::function<void(bool bFound)> fnDone);
    // Marks the way to the item the text names on the current view.
    bool TraceItem(const std::string& strText);

    QCheckBox m_chkUnknown;
    QCheckBox m_chkSaveOptions;
    QCheckBox m_chkVirtual;
    QCheckBox m_chkWireless;
    QCheckBox m_chkStandard;
    QCheckBox m_chkInactive;
    QCheckBox m_chkActive;
    QRadioButton m_radNames;
    QRadioButton m_radAddresses;

signals:
    // A Find or Trace ended (a Find after the rebuilds it took).
    void searchDone(bool bFound);

private:
    struct FindRun;
    void RunChosen();
    // The map after the titles or an item filter changed.
    void ApplyItemOptions(bool bTitles);
    // One phase of FindItem: devices (0), ports (1), nodes (2).
    void FindPhase(const std::shared_ptr<FindRun>& pRun, int nPhase);
    // Explores (or not) and then searches the map for strKey.
    void ExploreAndSearch(const std::shared_ptr<FindRun>& pRun, int nPhase, bool bExplore,
                          const std::string& strExploreKey, int nLevel, const std::string& strKey);
    void Finish(bool bFound, unsigned nMessage);

    CNetworkViewWnd& m_page;
};
