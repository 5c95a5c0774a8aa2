#pragma once
// The box beside the alerts list: the details of the selected alert over
// the selection colour with the actions panel below them, or the page's
// help text on white while nothing is selected.
#include "viewer/reports/alertlog/AlertActionsPanel.h"

#include <QTextEdit>
#include <QWidget>

class CAlertDetailsPanel : public QWidget {
public:
    explicit CAlertDetailsPanel(QWidget* pParent);

    // Repaints at once: with a selection the details background and the
    // actions (without the remove link while an archive is shown); else
    // the help text alone.
    void Repaint(bool bSelected, bool bArchiveShown);
    bool IsActionsVisible() const { return m_wndActions.isVisibleTo(this); }

    QTextEdit m_ctlText; // plain text with character formats, never markup
    CAlertActionsPanel m_wndActions;

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
};
