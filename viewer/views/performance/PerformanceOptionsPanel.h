#pragma once
// The performance view's "View Options" panel.
#include <QWidget>

class CPerformanceViewWnd;

class CPerformanceOptionsPanel : public QWidget {
public:
    explicit CPerformanceOptionsPanel(CPerformanceViewWnd& page);

    bool m_bExpanded = false;

private:
    CPerformanceViewWnd& m_page;
};
