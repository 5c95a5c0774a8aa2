#pragma once
// The strip at the top right of the performance view: only Print, which
// prints the chart shown under the page's title.
#include "viewer/views/network/PictureButton.h"

#include <QFrame>
#include <QWidget>

class CPerformanceViewWnd;

class CPerformanceToolbarPanel : public QWidget {
public:
    explicit CPerformanceToolbarPanel(CPerformanceViewWnd& page);

    void OnPrint();

    QFrame m_wndFrame;         // 1268
    CPictureButton m_wndPrint; // 1085

private:
    CPerformanceViewWnd& m_page;
};
