#pragma once
// What the Network Health and Unused Ports option dialogs share: the list
// of every device (MAC, preferred address, DNS name or else sysName), all
// ticked at first, with "Check all" and "Uncheck all". A header click sorts
// by that column (addresses as numbers, other texts byte by byte) and turns
// the direction over; each dialog class keeps its sort for the program's
// life and shows it again at its next opening. OK hands back the MACs of
// the ticked rows in row order.
#include "viewer/models/CheckedRowsProxy.h"
#include "viewer/reports/ReportOptionsDlg.h"
#include "viewer/widgets/LinkListCtrl.h"

#include <string>
#include <vector>

class CDataHub;
class CLinkLabel;

class CReportDevicesDlg : public CReportOptionsDlg {
public:
    // A dialog class's sort: its column (none at first) and direction.
    struct SortState {
        int nColumn = -1;
        bool bAscending = false; // flipped by the first click
    };

    int RowCount() const;
    std::string RowText(int nRow, int nColumn) const;
    bool IsChecked(int nRow) const;

    void OnCheckAll();
    void OnUncheckAll();
    void OnColumnClick(int nColumn);

    CLinkListCtrl m_ctlDevices;
    CLinkLabel* m_pCheckAll;
    CLinkLabel* m_pUncheckAll;

protected:
    // The column texts are nFirstColumnText and the two ids after it.
    CReportDevicesDlg(const QString& strCaption, const CDataHub& hub, unsigned nFirstColumnText, SortState& sort,
                      std::vector<std::string>* pDevices, QWidget* pParent);

    // Puts the device list and its links below the fields added so far.
    void AddDeviceList();
    // The ticked rows' MACs into the caller's list.
    void WriteDevices();

    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    void ApplySort();
    // A third of the list's width each, then the MAC and the address at
    // their widest (the MAC beside its check box) and every header whole,
    // with the room of the columns that need less. The first time the
    // list is too narrow for that, the dialog grows instead.
    void FitColumns();

    CCheckedRowsProxy m_rows;
    SortState& m_sort;
    std::vector<std::string>* m_pDevices;
    bool m_bWidened = false;
};
