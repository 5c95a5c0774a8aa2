#include "viewer/views/controls/BarChartGeometry.h"

#include "viewer/utils/TextLines.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <vector>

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

// The pieces of a word too wide for its lines, to be joined without
// blanks: ending after each ".", "-", "/", "_" or ":", and a piece still
// too wide in single characters.
void AppendPieces(std::vector<ztext::LinePart>& arrParts, const QString& strWord, const QFontMetricsF& metrics,
                  int nWidth)
{
    static const QString kSeparators = QStringLiteral(".-/_:");
    bool bBlank = true;
    qsizetype nStart = 0;
    for (qsizetype i = 0; i < strWord.size(); ++i) {
        if (i + 1 < strWord.size() && !kSeparators.contains(strWord[i]))
            continue;
        const QString strPiece = strWord.mid(nStart, i + 1 - nStart);
        nStart = i + 1;
        if (metrics.horizontalAdvance(strPiece) <= nWidth) {
            arrParts.push_back({strPiece, bBlank});
        } else {
            for (const QChar ch : strPiece) {
                arrParts.push_back({QString(ch), bBlank});
                bBlank = false;
            }
        }
        bBlank = false;
    }
}

} // namespace

QStringList BarLabelLines(const QString& strLabel, const QFont& font, int nWidth)
{
    const QFontMetricsF metrics(font);
    QStringList arrLines;
    for (const QString& strParagraph : strLabel.split(QLatin1Char('\n'))) {
        std::vector<ztext::LinePart> arrParts;
        for (const QString& strWord : strParagraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (metrics.horizontalAdvance(strWord) <= nWidth)
                arrParts.push_back({strWord, true});
            else
                AppendPieces(arrParts, strWord, metrics, nWidth);
        }
        arrLines << ztext::FillLines(arrParts, metrics, nWidth);
    }
    return arrLines;
}

int BarValueWidth(const QString& strValue, const QFont& font, int nWidth)
{
    return std::max(nWidth, int(std::ceil(QFontMetricsF(font).horizontalAdvance(strValue))) + 1);
}
