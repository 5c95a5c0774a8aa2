#pragma once
// What the views' "View Options" panels share: the white panel with its
// two tabs over an editable find combo, and below them the caption row with
// the expand icon and "View Options", the options themselves following.
//
// How a subclass uses it:
//   - Pass the two tabs (id and caption, left tab first) to the constructor;
//     the first is selected. Tabs are 60 pixels wide unless a width is
//     given; the right one overlaps the left by two pixels. Place the subclass's own controls with Units()
//     or PlaceOption()/AddLabel() (dialog units of look::DialogFont(), the
//     panel's template being 120 x 200 units).
//   - tabClicked(id) comes from a click on a tab (or a screen reader's
//     press); the subclass selects it (SelectTab) and runs its command.
//     After a click the find box has the keyboard, its text selected.
//   - findChosen(text) comes once for each Enter in the combo (whether its
//     list is down or not) and each picked list entry: the subclass runs
//     the selected tab's command on the text.
//   - SetItemOptions() places the titles radios, the item filters and the
//     save box both views show, and writes each click to the settings.
//   - OnShowPanel() runs on every show, after the panel went back to its
//     collapsed place (160 x 90 at (30, 75)) and the item options were
//     loaded from the settings: reload any other boxes there.
//   - expandToggled(expanded) follows every expand, collapse and show; the
//     page repaints its left frame and sizes the panel by m_bExpanded (the
//     expanded height is the page's height less 100).
// The combo's entries come from m_findFeed (a find list, converted off the
// GUI thread while the panel shows). Combo entries and their tooltips are
// plain text: device and host texts are shown as they stand, never as
// markup. Each entry's full text is its Qt::ToolTipRole (else its display
// text).
#include "viewer/core/config/ViewerSettings.h"
#include "viewer/widgets/FindComboFeed.h"
#include "viewer/widgets/IconButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAbstractButton;
class CViewerSettingsStore;

class CViewOptionsPanelBase : public QWidget {
    Q_OBJECT
public:
    struct TabSpec {
        int nId = 0;
        QString strCaption;
    };

    static constexpr int kTabWidth = 60;

    CViewOptionsPanelBase(const TabSpec& left, const TabSpec& right, QWidget* pParent = nullptr,
                          int nTabWidth = kTabWidth);
    ~CViewOptionsPanelBase() override;

    // The collapsed place and size on the page.
    static constexpr int kLeft = 30;
    static constexpr int kTop = 75;
    static constexpr int kWidth = 160;
    static constexpr int kCollapsedHeight = 90;
    // The expanded height on a page nPageHeight high.
    static int ExpandedHeight(int nPageHeight) { return nPageHeight - 100; }

    // A place of the panel's template (dialog units) in pixels.
    static QRect Units(int x, int y, int cx, int cy);
    // A check box or radio button at (x, y) units with its label beside it
    // (nLabelUnits wide, 13 units to its right, as the template has it).
    void PlaceOption(QAbstractButton& button, int x, int y, int nLabelUnits = 75);
    // A static text of the panel at a place in units; the panel owns it.
    QLabel* AddLabel(const QString& strText, int x, int y, int cx, int cy);

    // Makes nId the selected tab (no command runs).
    void SelectTab(int nId);
    // The combo's text as the user sees it.
    QString FindText() const;
    // The expand icon's click: flips between collapsed and expanded.
    void OnExpand();
    // The hidden default button's work: the combo's text chosen.
    void OnDefaultButton();
    // Enter in the combo, its text or its dropped list: the entry the list
    // stands on, else the text, chosen once.
    void OnEnter();

    // The tab strip: the two tab regions.
    QRect TabStripRect() const { return QRect(QPoint(0, 8), QPoint(2 * m_nTabWidth - 1, 27)); }
    QRect TabRect(int nId) const;

    // Tells the user (a string table id). Tests replace it.
    std::function<void(QMessageBox::Icon, unsigned nText)> m_fnMessage;

    int m_nSelectedTab = 0;
    int m_nHoverTab = 0; // a tab under the pointer that is not selected, or 0
    bool m_bExpanded = false;

    CIconButton m_wndLeftTab;
    CIconButton m_wndRightTab;
    QComboBox m_cboFind;
    CFindComboFeed m_findFeed; // the combo's texts
    CIconButton m_wndExpand;
    QLabel m_wndCaption;

signals:
    void tabClicked(int nId);
    void findChosen(const QString& strText);
    void expandToggled(bool bExpanded);

protected:
    // The item options both views show below the caption row: "Titles"
    // with the names and addresses radios, "Display" with the item filters
    // (ten units apart, each one setting) and "Save selected options".
    struct ItemFilter {
        QCheckBox* pBox;
        int32_t CViewerSettings::*pOption;
    };
    struct ItemOptions {
        QRadioButton* pNames;
        QRadioButton* pAddresses;
        std::vector<ItemFilter> arrFilters;
        QCheckBox* pSave;
        // The page's settings, asked for at each use (the page may still be
        // under construction while the panel is).
        std::function<CViewerSettingsStore&()> fnStore;
        // Runs after a click wrote its setting (saved while the save box is
        // checked); bTitles for the radios.
        std::function<void(bool bTitles)> fnApply;
    };
    // Places the options and connects their clicks; every show loads them
    // from the settings with the save box checked.
    void SetItemOptions(ItemOptions options);

    // Runs on every show after the collapse.
    virtual void OnShowPanel() { }

    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct TabPlace {
        int nId;
        int nLeft;
        int nRight;
        int nLabelX;
        CIconButton* pLabel;
    };
    TabPlace Tab(int nIndex) const;
    void PlaceTabLabels();
    void HoverTab(int nId, bool bInside);
    void SetExpanded(bool bExpanded);
    void OnEditChange(const QString& strText);
    void SelectTypedEntry(const QString& strText);
    void Choose(const QString& strText);
    void LoadItemOptions();
    void OnItemOption(bool bTitles, int32_t CViewerSettings::*pOption, bool bChecked);

    int m_nLeftId;
    int m_nRightId;
    int m_nTabWidth;
    ItemOptions m_itemOptions {};
    QPixmap m_arrExpand[2]; // collapsed, expanded
};

// A tooltip text that shows strText as it stands: escaped, on one line.
QString PlainToolTip(const QString& strText);
