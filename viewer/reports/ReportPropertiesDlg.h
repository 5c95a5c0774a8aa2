#pragma once
// "Report Properties": the name, description and columns of a new or an
// edited user-defined report. Columns are added and edited in a one-page
// dialog "Add Report Property", removed and moved in the list, and their
// visibility ticked in the list itself. OK (enabled while there is a name)
// stores the report through the viewer's settings and updates the reports
// page when it shows the user-defined reports; a name that belongs to
// another report asks first, and a failed save is told with the dialog
// left open.
#include "viewer/core/config/ReportItem.h"
#include "viewer/models/CheckedRowsProxy.h"
#include "viewer/widgets/LinkListCtrl.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CReportsWnd;
class CZandrelApp;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CReportPropertiesDlg : public QDialog {
public:
    // strReportName empty: a new report. pReportsWnd, the page, is also
    // the parent.
    CReportPropertiesDlg(CZandrelApp& app, const std::string& strReportName, CReportsWnd* pReportsWnd);

    void FillList();
    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void accept() override; // OK

    // The working list with the list's ticks taken in.
    const std::vector<CReportPropertyItem>& Columns();
    int SelectedRow() const; // -1 without
    void SelectRow(int nRow);
    std::string RowText(int nRow, int nColumn) const;
    bool IsTicked(int nRow) const;
    void SetTicked(int nRow, bool bTicked);

    QLineEdit* m_pName;
    QPlainTextEdit* m_pDescription;
    CLinkListCtrl m_ctlColumns;
    QPushButton* m_pAdd;
    QPushButton* m_pEdit;
    QPushButton* m_pRemove;
    QPushButton* m_pMoveUp;
    QPushButton* m_pMoveDown;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;

    // The column page runs here: it gets the page, and returns whether the
    // user pressed OK (tests replace it).
    std::function<bool(class CReportProperty&)> m_fnRunColumnPage;
    std::function<int(unsigned nText, int nButtons)> m_fnMessage; // QMessageBox buttons; tests replace it

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    // The constructor's steps, in this order: the widgets (their stacking
    // and tab order), the columns list after them, their layout, the m_fn...
    // members, the signals, and the report's name, description and columns
    // (none for a new report).
    void CreateControls();
    void SetUpColumnsList();
    void LayOut();
    void SetDefaultHandlers();
    void ConnectSignals();
    void LoadReport();
    void TakeTicks();
    void SizeColumns();
    void UpdateButtons();
    void RunColumnPage(int nIndex);

    CZandrelApp& m_app;
    std::string m_strReportName;
    CReportsWnd* m_pReportsWnd;
    std::vector<CReportPropertyItem> m_arrProperties;
    CCheckedRowsProxy m_rows;
};
