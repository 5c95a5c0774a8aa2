#pragma once
// The status strip at the bottom of the network view and the performance
// view, on RGB(236, 233, 216): a hint on the left and, to the
// right, "View items:" with the number of items the view shows and the link
// "View legend". The owning view writes the hint and the count. In the
// network view the link opens and closes the map legend; in the performance
// view, which hands the strip its bar charts, it switches their values on
// and off, off again whenever the strip is shown.
#include "viewer/views/ViewLegendDlg.h"
#include "viewer/widgets/LinkLabel.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <vector>

class CBarChartCtrl;

class CViewStatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit CViewStatusPanel(QWidget* pParent = nullptr);
    ~CViewStatusPanel() override;

    // The charts whose values the link switches (the performance view's);
    // without charts the link opens and closes the legend.
    void SetValueCharts(std::vector<CBarChartCtrl*> arrCharts);

    // A click on "View legend".
    void OnViewLegend();
    // Shows the number of the view's items, whole.
    void SetCount(const QString& strCount);
    // Places the controls from the right edge.
    void LayOut();
    // The strip's height at a width: one row, or as many as the hint needs
    // where its place beside the right-hand group is too narrow for it (its
    // lines broken between words).
    int HeightFor(int nWidth) const;

    // The legend, put on the strip's main window the first time it opens.
    CViewLegendDlg& Legend();
    bool m_bValuesShown = false;

    QLabel m_stcHint;           // 1141, written by the view
    QFrame m_sepLeft;           // 1201
    QLabel m_stcItems;          // 1202, "View items:"
    QLabel m_stcCount;          // 1075, written by the view
    QFrame m_sepRight;          // 1200
    CLinkLabel m_ctlViewLegend; // 1198, "View legend"

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    // The hint's width beside the right-hand group on a strip nWidth wide.
    int HintWidth(int nWidth) const;
    // True when the hint takes more than a line nHint pixels wide.
    bool HintWraps(int nHint) const;

    QPointer<CViewLegendDlg> m_pLegend;
    std::vector<QPointer<CBarChartCtrl>> m_arrCharts;
};
