#pragma once
// The real-time alerts page: the state alerts (command 32831) or the
// threshold alerts (32832) of the selected server in a list with its
// header, details and toolbar panels. Each show fills the list once from
// the hub's alerts snapshot, right after the page has appeared, newest
// first; each new alerts snapshot the hub takes while it is shown fills it
// again in the user's sort, selection and scroll place. An alert archive
// the user opens takes the list's place until the next show. Each row keeps its alert's key in a column that is never
// shown, so every action reaches the alert itself.
#include "viewer/AlertsPage.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/reports/alertlog/AlertDetailsPanel.h"
#include "viewer/reports/alertlog/AlertSortProxy.h"
#include "viewer/reports/alertlog/AlertsHeaderPanel.h"
#include "viewer/reports/alertlog/AlertsToolbarPanel.h"
#include "viewer/widgets/CustomDrawListCtrl.h"

#include <QFutureWatcher>
#include <QMessageBox>
#include <QTextCharFormat>

#include <functional>
#include <memory>
#include <string>

class CReportDlg;

class CAlertsWnd : public CAlertsPage {
    Q_OBJECT
public:
    explicit CAlertsWnd(CDataHub& hub, QWidget* pParent = nullptr);
    ~CAlertsWnd() override;

    void SetPageMode(unsigned nCommand) override { m_nPageMode = nCommand; }
    void RefillShownList() override;

    bool m_bArchiveShown = false; // the list shows an archive file
    unsigned m_nPageMode;         // ID_STATE_ALERTS or ID_THRESHOLD_ALERTS
    CCustomDrawListCtrl m_ctlList;
    CAlertDetailsPanel m_wndDetails;
    CAlertsHeaderPanel m_wndHeader;
    CAlertsToolbarPanel m_wndToolbar;
    // The details' formats: Tahoma 8 points, bold for the title and the
    // labels, regular for the values.
    QTextCharFormat m_cfBold;
    QTextCharFormat m_cfPlain;

    // One sort state for both modes, reset to (Date, descending) by every
    // fill; each header click inverts the order.
    static int s_nSortColumn;
    static bool s_bSortAscending;

    // What the page asks and tells; unset, message boxes and file dialogs
    // over the page. Tests replace them.
    // A question of the string table (Yes, No, Cancel): true for Yes.
    std::function<bool(unsigned nText, QMessageBox::Icon icon)> m_fnConfirm;
    // A text of the string table, with its icon.
    std::function<void(unsigned nText, QMessageBox::Icon icon)> m_fnMessage;
    // A failure told in its own words (an archive that could not be written).
    std::function<void(const QString& strText)> m_fnError;
    // The file to write an archive to, or to read one from; empty: cancelled.
    std::function<QString()> m_fnSaveFileName;
    std::function<QString()> m_fnOpenFileName;
    // The archive's final name exists: true to replace it.
    std::function<bool(const QString& strPath)> m_fnReplaceFile;
    // The help page of an alert, modally.
    std::function<void(const QString& strTitle, const std::string& strHtml)> m_fnShowPage;

    // Refills the list from the hub's snapshot and sorts it newest first.
    void FillList();
    // The list's key of a row as shown; empty outside the list.
    std::string RowKey(int nShownRow) const;

    // What the list reports, as rows shown (-1: no row).
    void OnListClick(int nRow);
    void OnListDoubleClick(int nRow);
    void OnListKey(int nKey);
    void OnHeaderClick(int nColumn);
    // The details of a row as shown.
    void ShowDetails(int nRow);

    // The actions of the panels.
    void OnLearnMore();
    void OnRemoveAlerts();
    void OnCreateReport();
    void OnArchiveAlerts();
    void OnClearAlerts();
    // Reads the archive chosen off the GUI thread (the page goes on
    // answering meanwhile) and shows it when read; one read at a time.
    void OnViewArchivedAlerts();
    // An archive is being read; its alerts have not reached the list yet.
    bool IsReadingArchive() const { return m_pArchiveRead != nullptr; }
    // The report window of the list as shown, not yet shown.
    CReportDlg* MakeReport() const;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    // The rows of the hub's snapshot in the current sort.
    void FillRows();
    void SortList();
    void UpdateCount();
    void RepaintDetails();
    int FirstSelectedRow() const;
    bool Confirm(unsigned nText, QMessageBox::Icon icon);
    void Message(unsigned nText, QMessageBox::Icon icon);
    void HideAll();
    void ShowArchive(const CObMap<CAlertItem>* pAlerts);
    // Forgets the archive being read: its alerts never reach the list.
    void DropArchiveRead();

    CDataHub& m_hub;
    CAlertSortProxy m_sort;
    // The read of an archive under way (nothing: none); its result is the
    // archive's alerts, null when the file is no archive whole.
    using ArchiveRead = QFutureWatcher<std::shared_ptr<const CObMap<CAlertItem>>>;
    ArchiveRead* m_pArchiveRead = nullptr;
};
