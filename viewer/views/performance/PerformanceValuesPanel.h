#pragma once
// The "Current Values" / "Max Values" radios above the performance view's
// charts: they switch the visible metric between its chart of current
// values and its chart of the highest values recorded.
#include <QRadioButton>
#include <QWidget>

class CPerformanceViewWnd;

class CPerformanceValuesPanel : public QWidget {
public:
    explicit CPerformanceValuesPanel(CPerformanceViewWnd& page);

    // A click on a radio: the metric whose other chart is shown shows this
    // one instead; the captions follow.
    void OnCurrentValues();
    void OnMaxValues();
    // Checks a radio (the page, after it chose the chart).
    void CheckCurrentValues();
    void CheckMaxValues();

    QRadioButton m_radCurrent; // 1023
    QRadioButton m_radMax;     // 1024

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void ShowCharts(bool bMax);

    CPerformanceViewWnd& m_page;
};
