#include "viewer/views/performance/PerformanceOptionsPanel.h"

#include "viewer/views/performance/PerformanceViewWnd.h"

CPerformanceOptionsPanel::CPerformanceOptionsPanel(CPerformanceViewWnd& page)
    : QWidget(&page),
      m_page(page)
{
}
