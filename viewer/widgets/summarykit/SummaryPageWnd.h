#pragma once
// A summary page of two panels (views, alerts) on the light gradient: the
// information panel in the left box, the details panel in the right one.
// The panels are shown while the page is shown.
#include <QWidget>

class CSummaryPageWnd : public QWidget {
protected:
    explicit CSummaryPageWnd(QWidget* pParent);

    // The page's two panels, hidden until the page is shown.
    void SetPanels(QWidget& information, QWidget& details);

    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    QWidget* m_pInformation = nullptr;
    QWidget* m_pDetails = nullptr;
};
