#include "viewer/views/controls/BarChartGeometry.h"

#include "viewer/utils/TextLines.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <functional>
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

// Where a word too wide for its lines may break: after a ".", "-", "/", "_"
// or ":", else before a word inside a name: a capital after a small letter
// ("Gigabit" in "TenGigabitEthernet") or a number after a letter ("100" in
// "Vlan100").
bool IsSeparator(QChar ch)
{
    static const QString kSeparators = QStringLiteral(".-/_:");
    return kSeparators.contains(ch);
}
bool StartsInnerWord(const QString& strWord, qsizetype i)
{
    return i > 0
        && ((strWord[i].isUpper() && strWord[i - 1].isLower()) || (strWord[i].isDigit() && strWord[i - 1].isLetter()));
}

// A word cut into pieces at the breaks the test allows, each break between
// the piece before and the one after.
QStringList Pieces(const QString& strWord, const std::function<bool(qsizetype)>& fnBreakBefore)
{
    QStringList arrPieces;
    qsizetype nStart = 0;
    for (qsizetype i = 1; i < strWord.size(); ++i) {
        if (fnBreakBefore(i)) {
            arrPieces << strWord.mid(nStart, i - nStart);
            nStart = i;
        }
    }
    arrPieces << strWord.mid(nStart);
    return arrPieces;
}

// The pieces of a word too wide for its lines, to be joined without
// blanks: ending after each separator; a piece still too wide broken
// between the words of a name; one still too wide (a single word) shortened
// with an ellipsis at its end, never split inside.
void AppendPieces(std::vector<ztext::LinePart>& arrParts, const QString& strWord, const QFontMetricsF& metrics,
                  int nWidth)
{
    bool bBlank = true;
    const auto Append = [&](const QString& strPiece) {
        arrParts.push_back({strPiece, bBlank});
        bBlank = false;
    };
    const auto Fits = [&](const QString& str) { return metrics.horizontalAdvance(str) <= nWidth; };
    for (const QString& strPiece : Pieces(strWord, [&](qsizetype i) { return IsSeparator(strWord[i - 1]); })) {
        if (Fits(strPiece)) {
            Append(strPiece);
            continue;
        }
        for (const QString& strPart : Pieces(strPiece, [&](qsizetype i) { return StartsInnerWord(strPiece, i); }))
            Append(Fits(strPart) ? strPart : metrics.elidedText(strPart, Qt::ElideRight, nWidth));
    }
}

// The lines of a text nWidth pixels wide, broken between words; a word too
// wide for a line as AppendPieces breaks it.
QStringList SlotLines(const QString& strText, const QFontMetricsF& metrics, int nWidth)
{
    QStringList arrLines;
    for (const QString& strParagraph : strText.split(QLatin1Char('\n'))) {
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

} // namespace

QStringList BarLabelLines(const QString& strLabel, const QFont& font, int nWidth)
{
    return SlotLines(strLabel, QFontMetricsF(font), nWidth);
}

QStringList BarValueLines(const QString& strValue, const QFont& font, int nWidth)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(strValue) <= nWidth)
        return {strValue};
    // The number over its unit. A number too wide for the slot loses
    // decimals, rounded, as far as that makes it fit; else it keeps its
    // first digits and an ellipsis.
    QStringList arrWords;
    for (QString strWord : strValue.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool bNumber = false;
        const double dNumber = strWord.toDouble(&bNumber);
        const qsizetype nPoint = strWord.indexOf(QLatin1Char('.'));
        if (bNumber && nPoint >= 0) {
            for (int nDecimals = int(strWord.size() - nPoint - 2);
                 nDecimals >= 0 && metrics.horizontalAdvance(strWord) > nWidth; --nDecimals) {
                // A small rate never rounds to nothing.
                const QString strRounded = QString::number(dNumber, 'f', nDecimals);
                if (dNumber != 0 && strRounded.toDouble() == 0)
                    break;
                strWord = strRounded;
            }
        }
        arrWords << (metrics.horizontalAdvance(strWord) <= nWidth
                         ? strWord
                         : metrics.elidedText(strWord, Qt::ElideRight, nWidth));
    }
    return ztext::WordLines(arrWords.join(QLatin1Char(' ')), metrics, nWidth);
}
