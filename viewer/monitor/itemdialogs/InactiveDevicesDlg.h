#pragma once
// The dialog of the main bar's devices icon: every device inactive now,
// with a check box that says whether the viewer ignores it. OK makes the
// checked devices the ignore list (stored in the viewer's settings) and
// refreshes the devices icon. A click on a row (not on its box) shows that
// device in the devices monitor instead, for a user allowed to see it.
#include "viewer/widgets/LinkListCtrl.h"
#include "viewer/models/CheckedRowsProxy.h"

#include <QDialog>

#include <functional>
#include <string>

class CZandrelApp;
class QLabel;
class QPushButton;

class CInactiveDevicesDlg : public QDialog {
public:
    // What the dialog asks of the windows around it.
    struct Links {
        std::function<void()> fnUpdateDevicesIcon;                   // the main bar's devices icon
        std::function<void(const std::string& strMac)> fnShowDevice; // the devices monitor, that device selected
    };

    CInactiveDevicesDlg(CZandrelApp& app, Links links, QWidget* pParent = nullptr);

    // The rows as shown.
    int RowCount() const;
    std::string RowText(int nRow, int nColumn) const;
    bool IsChecked(int nRow) const;
    QRect CheckBoxRect(int nRow) const; // in the list's viewport

    void OnCheckAll();
    void OnUncheckAll();
    // A header click: one sort state for every instance; each click inverts
    // the order, so the first sorts descending.
    void OnColumnClick(int nColumn);
    // A click on a row outside its check box.
    void OnClickDevice(int nRow);
    void accept() override; // OK

    CLinkListCtrl m_ctlDevices;
    bool m_bMonitorLinks = false;

    static int s_nSortColumn;
    static bool s_bSortAscending;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    void Fill();
    void LayOut();

    CZandrelApp& m_app;
    Links m_links;
    CCheckedRowsProxy m_rows;
    QLabel* m_pTitle;
    QLabel* m_pCheckAll;
    QLabel* m_pUncheckAll;
    QPushButton* m_pOk;
    QPushButton* m_btnCancel;
};
