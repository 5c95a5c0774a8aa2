#pragma once
// A settings sheet: its pages as tabs with OK, Cancel and Apply, modal. It
// starts on its first page; a sheet of the settings document loads its
// pages from the settings file as it is when the sheet opens. OK and Apply first ask the shown page whether
// it may be left, then have every page shown at least once write its
// fields in tab order: on a sheet of the settings document all of them in
// one settings change (one fresh read under the settings file's lock, one
// hand-over to the service); on a sheet of another target each page
// applies to its own. Only what the pages changed against the settings they
// were loaded from is saved; a setting someone else changed meanwhile keeps
// that change and the user is told (20131), the sheet staying open with its
// edits, which a second Apply saves. A failed read or save tells the user
// (20044) and the sheet stays open with its edits; after a good Apply the
// pages are no longer modified and Apply is disabled again.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

#include <memory>
#include <vector>

class CZandrelDoc;

class CSettingsSheet : public QDialog {
    Q_OBJECT
public:
    enum class Target {
        Document, // the selected server's settings
        Own,      // each page's own target
    };

    CSettingsSheet(const QString& strCaption, std::vector<std::unique_ptr<CSettingsPage>> arrPages, Target target,
                   const SettingsContext& context, QWidget* pParent = nullptr);

    int PageCount() const { return int(m_arrPages.size()); }
    CSettingsPage* Page(int nIndex) const { return m_arrPages[size_t(nIndex)]; }
    bool WasShown(int nIndex) const { return m_arrShown[size_t(nIndex)]; }

    // Apply: true when the pages shown were written.
    bool ApplyShownPages();
    void accept() override;

    QTabWidget* m_pTabs;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
    QPushButton* m_btnApply;

private:
    void OnTabChanged(int nIndex);
    void ShowPage(int nIndex);
    void UpdateApply();

    const SettingsContext& m_context;
    Target m_target;
    std::shared_ptr<const CZandrelDoc> m_pDoc; // what the pages load from and stand against
    std::vector<CSettingsPage*> m_arrPages;    // owned by the tabs
    std::vector<bool> m_arrShown;
    int m_nCurrent = 0;
};
