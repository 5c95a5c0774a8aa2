/*
 * Runs a tabbed settings dialog from loading its pages to saving them. All pages load from m_pDoc,
 * taken once at construction, each on its first showing, which also sets its flag in m_arrShown.
 * Saving asks the current page's CanLeave, writes the flagged pages, and clears the modified marks
 * only when everything went through. Page signals lead back to UpdateApply, which keeps the Apply
 * button in step.
 */
#include "viewer/settings/kit/SettingsSheet.h"

#include "viewer/settings/kit/SettingsFaultText.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/resources/StringTable.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/widgets/PageScroller.h"

#include <QDialogButtonBox>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The context is kept by reference and must outlive the sheet.
CSettingsSheet::CSettingsSheet(const QString& strCaption, std::vector<std::unique_ptr<CSettingsPage>> arrPages,
                               Target target, const SettingsContext& context, QWidget* pParent)
    : QDialog(pParent),
      m_context(context),
      m_target(target),
      m_pDoc(target == Target::Document ? context.hub.ReadSettings() : context.hub.CopySettings())
{
    setWindowTitle(strCaption);
    setAccessibleName(strCaption);
    auto* pLayout = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    pLayout->addWidget(m_pTabs);
    for (std::unique_ptr<CSettingsPage>& pPage : arrPages) {
        // The tabs take over ownership from here. Caption is asked before Load, so a page must
        // know its tab text from construction.
        CSettingsPage* p = pPage.release();
        // A page taller or wider than the screen leaves scrolls.
        m_pTabs->addTab(new CPageScroller(p, m_pTabs), p->Caption());
        m_arrPages.push_back(p);
        m_arrShown.push_back(false);
        connect(p, &CSettingsPage::modifiedChanged, this, &CSettingsSheet::UpdateApply);
    }
    auto* pButtons = new QDialogButtonBox(this);
    m_btnOk = pButtons->addButton(QDialogButtonBox::Ok);
    m_btnCancel = pButtons->addButton(QDialogButtonBox::Cancel);
    m_btnApply = pButtons->addButton(QDialogButtonBox::Apply);
    m_btnApply->setEnabled(false);
    connect(m_btnOk, &QPushButton::clicked, this, &CSettingsSheet::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &CSettingsSheet::reject);
    connect(m_btnApply, &QPushButton::clicked, this, &CSettingsSheet::ApplyShownPages);
    pLayout->addWidget(pButtons);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CSettingsSheet::OnTabChanged);
    // The first page is loaded directly, because OnTabChanged ignores an index equal to
    // m_nCurrent, which starts at 0.
    if (!m_arrPages.empty())
        ShowPage(0);
    // The sheet opens with its pages whole where the screen has the room.
    if (const QScreen* pScreen = screen())
        resize(sizeHint().boundedTo(pScreen->availableGeometry().size()));
}

void CSettingsSheet::ShowPage(int nIndex)
{
    m_nCurrent = nIndex;
    if (m_arrShown[size_t(nIndex)])
        return;
    // The flag also decides who writes later: a page never loaded would write its unfilled
    // controls over the real settings.
    m_arrShown[size_t(nIndex)] = true;
    m_arrPages[size_t(nIndex)]->Load(*m_pDoc);
}

void CSettingsSheet::OnTabChanged(int nIndex)
{
    // An index below 0 means that no tab is current.
    if (nIndex < 0 || nIndex == m_nCurrent)
        return;
    // The page left may refuse: its tab comes back.
    if (!m_arrPages[size_t(m_nCurrent)]->CanLeave()) {
        // The tab widget has already switched by now. Going from tab 0 to tab 2, m_nCurrent is
        // still 0, so a refusal puts 0 back; the blocker keeps this return from being announced as
        // another change.
        const QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(m_nCurrent);
        return;
    }
    ShowPage(nIndex);
}

void CSettingsSheet::UpdateApply()
{
    bool bModified = false;
    // Looks at all pages, since one page turning unmodified says nothing about the others.
    for (CSettingsPage* pPage : m_arrPages)
        bModified = bModified || pPage->IsModified();
    m_btnApply->setEnabled(bModified);
}

bool CSettingsSheet::ApplyShownPages()
{
    if (m_arrPages.empty())
        return true;
    // Only the current page is asked, as the others were asked when the user left them.
    if (!m_arrPages[size_t(m_nCurrent)]->CanLeave())
        return false;
    bool bDone = true;
    int nConflicts = 0;
    SettingsFault fault;
    if (m_target == Target::Document) {
        CWaitCursor wait;
        // The pages write into the settings they were loaded from; only what
        // that changed goes into the settings as read now, under the lock
        // that other viewers take too: nothing another viewer or the reload
        // saved meanwhile is lost, and the service gets one hand-over.
        const CDataHub::SettingsChange change = m_context.hub.ChangeSettingsFrom(
            m_pDoc,
            [this](CZandrelDoc& doc) {
                for (size_t i = 0; i < m_arrPages.size(); ++i) {
                    if (m_arrShown[i])
                        m_arrPages[i]->Apply(doc);
                }
            },
            nConflicts, nullptr, &fault);
        // Any outcome but Saved counts as a failure and is reported from fault below.
        bDone = change == CDataHub::SettingsChange::Saved;
    } else {
        // Stops at the first page that fails; pages before it have already written their targets,
        // and all pages keep their modified marks.
        for (size_t i = 0; i < m_arrPages.size() && bDone; ++i) {
            if (m_arrShown[i])
                bDone = m_arrPages[i]->ApplyOwn();
        }
    }
    if (!bDone && m_target == Target::Document) {
        TellSettingsFault(m_context, fault);
        return false;
    }
    if (!bDone) {
        m_context.fnMessage(QMessageBox::Critical, IDS_SETTINGS_SAVE_FAILED);
        return false;
    }
    if (nConflicts > 0) {
        // The pages keep the user's values, still modified.
        m_context.fnMessage(QMessageBox::Warning, IDS_SETTINGS_CHANGED_MEANWHILE);
        return false;
    }
    // Each mark that is cleared runs UpdateApply. With two modified pages, Apply stays enabled
    // after the first and is disabled after the second.
    for (CSettingsPage* pPage : m_arrPages)
        pPage->SetModified(false);
    return true;
}

void CSettingsSheet::accept()
{
    // After a refusal, a failure or a conflict the dialog stays open.
    if (ApplyShownPages())
        QDialog::accept();
}
