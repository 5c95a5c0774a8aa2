#pragma once
// One area panel of the settings window: a white panel with the area's
// title in a tab outline, two sections of check boxes (a heading and a line
// each), some boxes with a number beside them, some with a link to their
// right that opens a settings sheet. The window fills a panel from the
// settings file as it is each time it shows it (Refresh; the settings the
// viewer holds when the file cannot be read), and from what its Save saved
// (ShowSaved), which also disables the window's Save; a click on a box or a change of a number
// enables Save. A link is live (clickable, drawn as a link) only while its
// box is ticked. Save writes the panel's rows (WriteSaveRows) into a fresh
// read of the settings; the Local area saves the viewer's own instead
// (SaveOwn).
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsSheets.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CLinkLabel;
class CZandrelDoc;

// A box of a panel and the field Save writes from it.
struct AreaRow {
    int nBox;                               // the check box's control id
    const char* pszText;                    // its label (on a linked box, the link's text)
    int nLink = 0;                          // the link's control id; 0: a plain box
    int32_t CZandrelDoc::*pField = nullptr; // 1 ticked, 0 clear; or the number
    int nEdit = 0;                          // a number's control id: the field is the number while ticked, else 0
    const char* pszUnit = nullptr;          // the text after the number
    int nTickValue = 1;                     // the number a tick puts in
};

struct AreaSection {
    const char* pszHeading;
    const char* pszLine;
    std::vector<AreaRow> arrRows;
    int nOwnRows = 0; // rows kept free below the boxes for the area's own controls
};

struct AreaPanelSpec {
    SettingsArea area;
    const char* pszTitle; // "Alerts Settings"
    std::vector<AreaSection> arrSections;
};

class CSettingsAreaPanel : public QWidget {
    Q_OBJECT
public:
    CSettingsAreaPanel(const SettingsContext& context, AreaPanelSpec spec, QWidget* pParent = nullptr);

    SettingsArea Area() const { return m_spec.area; }
    // Fills the controls from the settings read now (the viewer's own copy
    // when the file cannot be read) and disables Save.
    void Refresh();
    // The same from the settings the panel's Save has just saved, or from
    // settings just read.
    void ShowSaved(std::shared_ptr<const CZandrelDoc> pSaved);
    // Whether the shown settings were the server's: false after a Refresh
    // that could not read them (the viewer's copy may never have been).
    bool ShowsServersSettings() const { return m_bShownRead; }
    // Whether Save writes the server's settings (else SaveOwn).
    virtual bool SavesToDocument() const { return true; }
    // Copies the panel's rows into doc.
    virtual void WriteSaveRows(CZandrelDoc& doc) const;
    // The settings the rows stand against (a Save changes only what differs
    // from them): those last filled in, then as the last Save leaves them.
    std::shared_ptr<const CZandrelDoc>& Shown() { return m_pShown; }
    // Save of a panel of the viewer's own settings.
    virtual void SaveOwn() { }

    // The controls by id; null when the panel has none.
    QCheckBox* Box(int nId) const;
    CLinkLabel* Link(int nId) const;
    QSpinBox* Number(int nId) const;
    bool IsLive(int nLinkId) const;

    // Opens a sheet: the settings window sets it (the sheets' pages are
    // made above this kit); tests replace it. Without it a link opens
    // nothing.
    std::function<void(const SheetSpec& sheet)> m_fnOpenSheet;

signals:
    // true: a change to save; false: the panel was filled afresh.
    void saveEnabled(bool bEnable);

protected:
    // Fills the rows; areas with more controls add theirs.
    virtual void Fill(const CZandrelDoc& doc);
    // A change to save: enables Save.
    void Changed() { emit saveEnabled(true); }
    // The y where an area's own controls may go, below the rows.
    int BottomOfRows() const { return m_nBottom; }
    // The y of the first row kept free in a section (AreaSection::nOwnRows),
    // and the x and height of those rows.
    int OwnRowsTop(size_t nSection) const { return m_arrOwnTops[nSection]; }
    static constexpr int kOwnRowsLeft = 20;
    static constexpr int kOwnRowHeight = 26;
    const SettingsContext& m_context;

    void paintEvent(QPaintEvent* pEvent) override;

private:
    struct RowControls {
        const AreaRow* pRow;
        QCheckBox* pBox;
        CLinkLabel* pLink;
        QSpinBox* pNumber;
    };
    void OnBoxClicked(RowControls& row);
    void SetTicked(RowControls& row, bool bTicked, int nNumber);

    AreaPanelSpec m_spec;
    std::shared_ptr<const CZandrelDoc> m_pShown;
    bool m_bShownRead = false;
    std::vector<RowControls> m_arrRows;
    int m_nBottom = 0;
    std::vector<int> m_arrOwnTops; // by section
};
