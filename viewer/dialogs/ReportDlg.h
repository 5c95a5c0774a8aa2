#pragma once
// The window of every list report: a caption band with Print and Export
// (and Device Web and Telnet Device when the report is about one device),
// a heading, a count line and the results list. It is modeless but keeps
// the rest of the viewer from taking input while it is open, and deletes
// itself when closed.
//
// The creator fills it: columns, one percent width per column (they add up
// to 100) or, for a user's report, one width in pixels per column, rows;
// then shows it.
#include "viewer/widgets/LinkLabel.h"
#include "viewer/models/ListModel.h"

#include <QDialog>
#include <QSize>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

class CReportDlg : public QDialog {
public:
    CReportDlg(const QString& strTitle, const QString& strHeading, const std::string& strWebAddress,
               const std::string& strTelnetAddress, QWidget* pParent = nullptr);

    CListModel& Results() { return m_results; }
    QTableView& ResultsView() { return *m_pView; }
    std::vector<int> m_arrColumnWidths; // percent of the list's usable width
    // Widths in pixels a user gave the columns, where there are no percent
    // widths: a column never narrower than its header and its first rows'
    // values, and wider toward its longest value with room the list leaves.
    std::vector<int> m_arrColumnPixels;

    // The count line as the window shows it now, and at the moment nNow
    // (seconds since 1970).
    QString CountLine() const;
    QString CountLine(int64_t nNow) const;
    // A click on a column header: one sort state for every report window;
    // each click inverts the order, so the first sorts descending.
    void SortByColumn(int nColumn);
    // The list as shown (sorted), written as CSV or TSV; 0 or an errno value.
    int ExportTo(const QString& strPath, const QString& strChosenFilter) const;
    // The list as a print page.
    std::string PrintPage() const;

    static int s_nSortColumn;
    static bool s_bSortAscending;

    // Before the first show: wide enough for every column's header and
    // values where the screen has room, and inside the screen's free area.
    void setVisible(bool bVisible) override;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void OnPrint();
    void OnExport();
    void LayOut();
    void FitToColumns();
    // The cells of the row shown at nRow (sorted), appended to arrCells.
    void ShownRow(size_t nRow, std::vector<std::string_view>& arrCells) const;

    std::string m_strWebAddress, m_strTelnetAddress;
    CListModel m_results;
    CByteOrderProxy m_sorted;
    QTableView* m_pView;
    QLabel* m_pTitle;
    QLabel* m_pHeading;
    QLabel* m_pCount;
    CLinkLabel* m_pPrint;
    CLinkLabel* m_pExport;
    CLinkLabel* m_pWeb;
    CLinkLabel* m_pTelnet;
    QPushButton* m_pClose;
    bool m_bFitted = false;
};
