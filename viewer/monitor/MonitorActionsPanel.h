#pragma once
// The actions of the selected row of a monitor list, below the information
// box of its search panel: underlined links, each with its icon, acting on
// the first selected row (nothing but the list's focus when none is). The
// device and node panels share the removal of the selected rows and the
// notes dialog.
#include "viewer/monitor/itemdialogs/ItemNotesDlg.h"
#include "viewer/widgets/ListActions.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CCustomDrawListCtrl;
class CDataHub;
class CLinkLabel;

class CMonitorActionsPanel : public QWidget {
public:
    CMonitorActionsPanel(CCustomDrawListCtrl& list, QWidget* pParent);

    // Set by the monitor page when it is made; the panel does nothing
    // without a hub.
    CDataHub* m_pHub = nullptr;
    // Shows a page in the information window, modally: the title, the page
    // and the address for the web and telnet links. Unset: the information
    // window itself.
    std::function<void(const QString& strTitle, const std::string& strHtml, const std::string& strAddress)>
        m_fnShowPage;
    // Asks a question of the string table (Yes, No, Cancel); true for Yes.
    // Unset: a message box.
    std::function<bool(unsigned nText)> m_fnConfirm;
    // Tells the user a text of the string table with the error icon. Unset:
    // a message box.
    std::function<void(unsigned nText)> m_fnError;
    // Runs a notes dialog made by a link, modally. Unset: exec().
    std::function<void(CItemNotesDlg& dlg)> m_fnRunNotes;
    // Runs after rows were removed (the search panel repaints).
    std::function<void()> m_onRemoved;

    // The links, in their order.
    std::vector<CLinkLabel*> m_arrLinks;

protected:
    // The texts of columns 0 to 2 of the first selected row (as the list
    // shows it); nothing when no row is selected.
    std::optional<std::vector<std::string>> FirstSelectedRow() const;
    // A link with its icon; y in dialog units, as the icon's top.
    CLinkLabel* AddLink(const QString& strText, const QPixmap& icon, int nIconY, std::function<void()> fnClick);
    // Asks nQuestion, then hands every selected row's key (column 0) to
    // fnRemove in one go; the rows of the keys it removed are deleted, the
    // last first. A failed save deletes no row and tells the user.
    using RemoveKeys =
        std::function<std::optional<std::vector<std::string>>(CDataHub& hub, const std::vector<std::string>& arrKeys)>;
    void RemoveSelected(unsigned nQuestion, const RemoveKeys& fnRemove);
    // The notes dialog of the first selected row.
    void SetNotes(CItemNotesDlg::Item item);
    void ShowPage(const QString& strTitle, const std::string& strHtml, const std::string& strAddress);
    void FocusList();

    void paintEvent(QPaintEvent* pEvent) override;

    CCustomDrawListCtrl& m_list;
};
