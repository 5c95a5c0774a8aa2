#pragma once
// The Real-time Reports page: the four built-in reports (mode 32828) or
// the user-defined ones (32829) in a list of two-line rows (name in bold,
// description), sorted by their text, with the selected report's details
// and actions beside it. The rows are filled each time the page is shown,
// just after it appears. A built-in report asks for its options first; a
// report runs on a worker thread while the page stays responsive, and its
// result opens in a report window.
#include "viewer/LeastPage.h"
#include "viewer/core/reporting/ReportEngines.h"
#include "viewer/reports/ReportDetailsPanel.h"
#include "viewer/reports/ReportRemoval.h"
#include "viewer/widgets/CustomDrawListCtrl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CReportRun;
class CReportDlg;
class CWaitCursor;
class CZandrelApp;
class QLabel;

class CReportsWnd : public CLeastPage {
public:
    CReportsWnd(CZandrelApp& app, QWidget* pParent = nullptr);
    ~CReportsWnd() override;

    void FillList();
    // The selected rows (as shown), lowest first.
    std::vector<int> SelectedRows() const;
    std::string RowText(int nRow) const;
    // The report of a row: its name (the text before the first "\n") and
    // its string id (0 for a user-defined report).
    std::string RowName(int nRow) const;
    int RowReport(int nRow) const;

    // The actions on the first selected row (remove: on every selected
    // row).
    void OnViewReport();
    void OnEditReport();
    void OnRemoveReports();
    // A report was stored under strName: in mode 32829, while shown, its
    // row (inserted in its sorted place when there is none) gets the new
    // text and is selected, with its details.
    void OnReportStored(const std::string& strName, const std::string& strDescription);
    bool IsRunning() const { return m_pRun != nullptr; }

    CCustomDrawListCtrl m_ctlList;
    QLabel* m_pTitle;
    QLabel* m_pCount;
    CReportDetailsPanel m_wndBuiltinDetails;
    CReportDetailsPanel m_wndUserDetails;
    ReportMessageFn m_fnMessage; // tests replace it
    // Each report window as it is made, before it shows (tests look).
    std::function<void(CReportDlg&)> m_fnReportShown;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    CReportDetailsPanel& Details();
    void OnSelectionChanged();
    void UpdateCount();
    void InsertSorted(const std::string& strText);
    void Run(std::function<ReportResult()> fnRun);

    CZandrelApp& m_app;
    QLabel* m_pAvailable;
    std::unique_ptr<CReportRun> m_pRun;
    std::unique_ptr<CWaitCursor> m_pWait;
};
