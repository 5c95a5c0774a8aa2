#include "viewer/views/controls/BarChartGeometry.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

double ChartScale(double dLargest, int nDivisions)
{
    const int n = std::max(nDivisions, 1);
    const double m = dLargest > 0 ? dLargest : 0;
    const double s = m * (n + 1) / n;
    return s >= 1 ? std::ceil(s) : s;
}

int BarHeight(int nPlotHeight, double dValue, double dScale)
{
    if (!(dScale > 0))
        return 0;
    const double h = std::ceil(nPlotHeight * dValue / dScale);
    if (!std::isfinite(h))
        return 0;
    return static_cast<int>(std::clamp(h, 0.0, static_cast<double>(std::max(nPlotHeight, 0))));
}

QColor StepColour(const QColor& colour, int nRed, int nGreen, int nBlue)
{
    const auto Step = [](int c, int d) { return c + d < 255 ? c + d : c; };
    return QColor(Step(colour.red(), nRed), Step(colour.green(), nGreen), Step(colour.blue(), nBlue));
}

QColor BarShadeColour(const QColor& crBase, int k)
{
    return StepColour(crBase, k, k, k);
}

QColor BarFrontColour(const QColor& crShade)
{
    return StepColour(crShade, 50, 40, 40);
}

namespace {

// A word too wide for its lines broken as the text engine breaks it: at
// the break opportunities of its characters, anywhere where there is none.
QStringList BrokenWord(const QString& strWord, const QFont& font, int nWidth)
{
    QStringList arrLines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(strWord, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(nWidth);
        arrLines << strWord.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return arrLines;
}

} // namespace

QStringList BarLabelLines(const QString& strLabel, const QFont& font, int nWidth)
{
    const QFontMetricsF metrics(font);
    nWidth = std::max(nWidth, 1);
    QStringList arrLines;
    for (const QString& strParagraph : strLabel.split(QLatin1Char('\n'))) {
        QString strLine;
        for (const QString& strWord : strParagraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString strJoined = strLine.isEmpty() ? strWord : strLine + QLatin1Char(' ') + strWord;
            if (metrics.horizontalAdvance(strJoined) <= nWidth) {
                strLine = strJoined;
                continue;
            }
            if (!strLine.isEmpty())
                arrLines << strLine;
            strLine = strWord;
            if (metrics.horizontalAdvance(strWord) > nWidth) {
                QStringList arrPieces = BrokenWord(strWord, font, nWidth);
                strLine = arrPieces.takeLast();
                arrLines << arrPieces;
            }
        }
        arrLines << strLine;
    }
    return arrLines;
}

int BarValueWidth(const QString& strValue, const QFont& font, int nWidth)
{
    return std::max(nWidth, int(std::ceil(QFontMetricsF(font).horizontalAdvance(strValue))) + 1);
}
