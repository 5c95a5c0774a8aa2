/*
 * Holds what the monitor action panels share: a column of icon links, reading the selected row,
 * and the steps for showing a page, removing rows and editing notes. Each action starts from the
 * list's selection and does nothing to the data without a selected row. The page, question, error
 * and notes dialogs can each be replaced by a callback; when it is unset, the panel opens its own
 * modal dialog. Removal and notes also need m_pHub to be set.
 */
#include "viewer/monitor/MonitorActionsPanel.h"

#include "viewer/widgets/CustomDrawListCtrl.h"
#include "viewer/dialogs/InformationDlg.h"
#include "viewer/utils/LookKit.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/monitor/MonitorLink.h"
#include "viewer/widgets/LinkLabel.h"
#include "viewer/resources/StringTable.h"

#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

CMonitorActionsPanel::CMonitorActionsPanel(CCustomDrawListCtrl& list, QWidget* pParent)
    : QWidget(pParent),
      m_list(list)
{
    resize(240, 160);
    hide();
}

CLinkLabel* CMonitorActionsPanel::AddLink(const QString& strText, const QPixmap& icon, int nIconY,
                                          std::function<void()> fnClick)
{
    // Dialog units of the template: 1.5 pixels across, 1.625 down.
    const int y = nIconY * 13 / 8;
    // The icon and the link are children of the panel, which deletes them; m_arrLinks only refers
    // to them.
    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(icon);
    pIcon->setGeometry(0, y, 20, 20);
    auto* pLink = new CLinkLabel(strText, this, kMonitorLinkHeight);
    // Centres the link on the 20 pixel icon, so their middles line up whatever the link's height.
    // The text starts at 21 * 3 / 2 = 31 pixels.
    pLink->move(21 * 3 / 2, y + (20 - pLink->height()) / 2);
    connect(pLink, &CLinkLabel::clicked, this, std::move(fnClick));
    m_arrLinks.push_back(pLink);
    return pLink;
}

void CMonitorActionsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), look::kSelectedBox);
}

std::optional<std::vector<std::string>> CMonitorActionsPanel::FirstSelectedRow() const
{
    if (!m_list.selectionModel())
        return std::nullopt;
    const QModelIndexList selected = m_list.selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    // The selection need not come in row order, so the topmost row as shown is searched for: of
    // rows 7, 3 and 5 it is 3. SourceRow then turns that into the row of the underlying list,
    // which the reads below need.
    int nFirst = selected.front().row();
    for (const QModelIndex& index : selected)
        nFirst = std::min(nFirst, index.row());
    const int nSource = m_list.SourceRow(nFirst);
    // A returned row has exactly three texts, so callers index 0 to 2 without a check.
    std::vector<std::string> arrRow;
    for (int c = 0; c < 3; ++c)
        arrRow.push_back(m_list.List().GetItemText(nSource, c));
    return arrRow;
}

void CMonitorActionsPanel::FocusList()
{
    m_list.setFocus();
}

void CMonitorActionsPanel::ShowPage(const QString& strTitle, const std::string& strHtml, const std::string& strAddress)
{
    if (m_fnShowPage) {
        m_fnShowPage(strTitle, strHtml, strAddress);
        return;
    }
    CInformationDlg dlg(strTitle, strHtml, strAddress, strAddress);
    dlg.exec();
}

void CMonitorActionsPanel::RemoveSelected(unsigned nQuestion, const RemoveKeys& fnRemove)
{
    // Checked before the question, so the user is not asked about an empty selection.
    const QModelIndexList selected =
        m_list.selectionModel() ? m_list.selectionModel()->selectedRows() : QModelIndexList();
    if (selected.isEmpty() || !m_pHub) {
        FocusList();
        return;
    }
    // Only Yes goes on; No, Cancel and closing the box all leave the rows alone.
    const bool bYes = m_fnConfirm
        ? m_fnConfirm(nQuestion)
        : QMessageBox::information(this, "Zandrel", QString::fromStdString(LoadString(nQuestion)),
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
            == QMessageBox::Yes;
    if (!bYes) {
        FocusList();
        return;
    }
    // Declared outside the block so that the wait cursor is gone before an error box opens.
    bool bRemoved = false;
    {
        const CWaitCursor wait;
        // One settings change for all of them.
        bRemoved = RemoveSelectedRows(
            m_list, 0, [&](const std::vector<std::string>& arrKeys) { return fnRemove(*m_pHub, arrKeys); });
    }
    if (!bRemoved) {
        if (m_fnError)
            m_fnError(IDS_SETTINGS_SAVE_FAILED);
        else
            QMessageBox::critical(this, "Zandrel", QString::fromStdString(LoadString(IDS_SETTINGS_SAVE_FAILED)));
    }
    if (m_onRemoved)
        m_onRemoved();
    m_list.viewport()->repaint();
    FocusList();
}

// Leaves the focus to the caller, on the early return as well.
void CMonitorActionsPanel::SetNotes(CItemNotesDlg::Item item)
{
    const auto arrRow = FirstSelectedRow();
    if (!arrRow || !m_pHub)
        return;
    std::unique_ptr<CItemNotesDlg> pDlg;
    {
        const CWaitCursor wait;
        pDlg = std::make_unique<CItemNotesDlg>(item, *m_pHub, (*arrRow)[0], (*arrRow)[1], (*arrRow)[2]);
        // Set before the dialog runs, so that errors it reports go to the panel's own handler.
        pDlg->m_fnError = m_fnError;
    }
    if (m_fnRunNotes)
        m_fnRunNotes(*pDlg);
    else
        pDlg->exec();
}
