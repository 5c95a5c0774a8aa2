#pragma once
// A three-dimensional bar chart: up to m_nDivisions bars standing side by
// side on a floor with a back wall, a dashed grid, a value axis on the left
// and a label under every bar, optionally each bar's value above it. Bars
// grow to their height in m_nGrowSteps steps 50 ms apart after the owner
// sets the steps and repaints. A bar shows its detail text as a tooltip
// one second after the pointer rests on it; a click on a bar is reported
// with barClicked.
//
// The owner appends or inserts bars into m_arrBars (the chart owns them)
// and empties the chart with RemoveAllBars.
//
// The margins are the least the chart keeps: the left one grows until the
// scale's texts fit beside the axis, the bottom one until every bar's label
// fits under its bar, its lines broken between words to the width of its
// slot (BarLabelLines), the top one until the values fit above the highest
// bar. A value stays over its own slot: on one line where it fits, else its
// number over its unit. The first bar stands clear of the value axis.
#include "viewer/views/controls/BarChartItem.h"
#include "viewer/views/controls/HoverTip.h"
#include "viewer/views/controls/PaintedItemsAccessible.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class CBarChartCtrl : public QWidget, public CPaintedItems {
    Q_OBJECT
public:
    explicit CBarChartCtrl(QWidget* pParent = nullptr);
    ~CBarChartCtrl() override;

    int m_nTopMargin = 25;
    int m_nLeftMargin = 70;
    int m_nRightMargin = 35;
    int m_nBottomMargin = 35;
    bool m_bShowValues = false;
    // Remaining steps of the growth; the owner sets 10 before it repaints.
    int m_nGrowSteps = 1;
    QString m_strEmptyText;
    QColor m_crBar;
    std::vector<std::unique_ptr<CBarChartItem>> m_arrBars;
    CBarChartItem* m_pClicked = nullptr;
    // Grid divisions, which are also the bar slots: bars beyond them are
    // not drawn.
    int m_nDivisions = 10;
    CBarChartItem* m_pHover = nullptr;
    QColor m_crTipBack = kTipBack;

    // The format of the values (a value format, ValueFormat.h, written by
    // the owner); false, and the format unchanged, for any other text.
    bool SetValueFormat(const QString& strFormat);
    const QString& ValueFormat() const { return m_strValueFormat; }

    void RemoveAllBars();
    // The bar under a point: the first whose front face holds it, then the
    // first whose top face does, then the first whose side face does;
    // nullptr while the last paint drew no bars.
    CBarChartItem* HitTest(int x, int y) const;
    bool IsDrawn() const { return m_bDrawn; }

    // The front faces the last paint drew, in bar order.
    const std::vector<QRegion>& FrontRegions() const { return m_arrFrontRegions; }

    // A text the last paint drew: its box and its lines, top to bottom, as
    // drawn in that box (each line centred, or right-aligned on the scale).
    struct DrawnText {
        QRect rcBox;
        QStringList arrLines;
    };
    // The scale's labels at the floor and the top, the bars' labels and,
    // while values are shown, the bars' values, in bar order.
    const std::vector<DrawnText>& ScaleTexts() const { return m_arrScaleTexts; }
    const std::vector<DrawnText>& LabelTexts() const { return m_arrLabelTexts; }
    const std::vector<DrawnText>& ValueTexts() const { return m_arrValueTexts; }
    // The left margin the last paint used.
    int PlotLeft() const { return m_nPlotLeft; }
    // The fonts of the scale and the labels, and of the values.
    static QFont LabelFont();
    static QFont ValueFont();

    // The hover delay's end (timer 100): the tooltip of the bar under the
    // pointer is drawn by the next paint and gone with the one after.
    void OnTimer();
    // One step of the growth: one step fewer, painted at once.
    void OnGrowTick();
    const QTimer& HoverTimer() const { return m_tmHover; }
    const QTimer& GrowTimer() const { return m_tmGrow; }
    // Whether the next paint draws a tooltip.
    bool IsTipPending() const { return m_bTipPending; }

    int PaintedItemCount() const override;
    QRect PaintedItemRect(int i) const override;
    QString PaintedItemName(int i) const override;
    QString PaintedItemDescription(int i) const override;
    std::vector<PaintedItemPart> PaintedItemParts(int i) const override;
    void PressPaintedItem(int i) override;

signals:
    void barClicked(CBarChartItem* pBar);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    // The margins for the bars and scale of this paint.
    void FitMargins(double dScale, const QRect& rc);
    void DrawBars(QPainter& painter, double dScale, const QRect& rc);
    void ShowTooltip(CBarChartItem* pBar);
    // The band that holds the bars and their values.
    void InvalidateBand();
    void Click(CBarChartItem* pBar);

    QString m_strValueFormat;
    bool m_bDrawn = false;
    std::vector<QRegion> m_arrFrontRegions;
    std::vector<QRegion> m_arrTopRegions;
    std::vector<QRegion> m_arrSideRegions;
    std::vector<DrawnText> m_arrScaleTexts;
    std::vector<DrawnText> m_arrLabelTexts;
    std::vector<DrawnText> m_arrValueTexts;
    int m_nPlotLeft = 0;
    int m_nPlotTop = 0;
    int m_nPlotBottom = 0;
    QTimer m_tmHover;
    QTimer m_tmGrow;
    QPoint m_ptPointer;
    bool m_bTipPending = false;
    QString m_strTip;
    QPoint m_ptTip;
};
