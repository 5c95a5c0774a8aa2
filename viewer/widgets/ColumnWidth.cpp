#include "viewer/widgets/ColumnWidth.h"

#include "common/text/DateTimeText.h"
#include "viewer/widgets/LinkListCtrl.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStandardItemModel>
#include <QTableView>

#include <QAbstractItemModel>

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace zcol {

namespace {

// The widest of some characters in a font.
QChar Widest(const QFontMetrics& metrics, QStringView strChars)
{
    return *std::max_element(strChars.begin(), strChars.end(), [&metrics](QChar a, QChar b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
    });
}

// The pattern with 'X' as the widest hex digit and '9' as the widest
// decimal digit.
QString Widened(const QFontMetrics& metrics, QString strPattern)
{
    const QChar chHex = Widest(metrics, u"0123456789ABCDEF");
    const QChar chDigit = Widest(metrics, u"0123456789");
    for (QChar& ch : strPattern) {
        if (ch == QLatin1Char('X'))
            ch = chHex;
        else if (ch.isDigit())
            ch = chDigit;
    }
    return strPattern;
}

// The cell margins of the lists: the link lists' on either side, the
// widest of the lists' delegates.
int CellMargins(const QTableView& list)
{
    return 2
        * std::max(CLinkListCtrl::kTextMargin,
                   list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1)
        + 1;
}

// Columns below their target rise toward it, with the room that columns
// above both their target and their floor give up in proportion to what
// they have over; bFull: to the whole target even without room.
void Raise(std::vector<int>& arrWidths, const std::vector<int>& arrTarget, const std::vector<int>& arrFloor, bool bFull)
{
    int64_t nSpare = 0;
    int64_t nDeficit = 0;
    for (size_t c = 0; c < arrWidths.size(); ++c) {
        nSpare += std::max(0, arrWidths[c] - std::max(arrTarget[c], arrFloor[c]));
        nDeficit += std::max(0, arrTarget[c] - arrWidths[c]);
    }
    if (nDeficit == 0)
        return;
    const int64_t nGiven = std::min(nSpare, nDeficit);
    // Shares rounded on the running sums, so that they add up to nGiven.
    int64_t nOverSum = 0;
    int64_t nUnderSum = 0;
    for (size_t c = 0; c < arrWidths.size(); ++c) {
        const int nOver = arrWidths[c] - std::max(arrTarget[c], arrFloor[c]);
        const int nUnder = arrTarget[c] - arrWidths[c];
        if (nOver > 0) {
            arrWidths[c] -= int((nOverSum + nOver) * nGiven / nSpare - nOverSum * nGiven / nSpare);
            nOverSum += nOver;
        } else if (nUnder > 0) {
            arrWidths[c] +=
                bFull ? nUnder : int((nUnderSum + nUnder) * nGiven / nDeficit - nUnderSum * nGiven / nDeficit);
            nUnderSum += nUnder;
        }
    }
}

} // namespace

int WidestCell(const QTableView& list, int nColumn, int nRows)
{
    const QAbstractItemModel* pModel = list.model();
    if (!pModel)
        return 0;
    list.ensurePolished();
    const QFontMetrics metrics = list.fontMetrics();
    nRows = std::min(pModel->rowCount(), nRows);
    int nWidest = 0;
    for (int r = 0; r < nRows; ++r)
        nWidest =
            std::max(nWidest, metrics.horizontalAdvance(pModel->index(r, nColumn).data(Qt::DisplayRole).toString()));
    return nRows > 0 ? nWidest + CellMargins(list) : 0;
}

std::vector<int> FitWidths(std::vector<int> arrWidths, const std::vector<int>& arrLeast,
                           const std::vector<int>& arrContent)
{
    if (arrLeast.size() != arrWidths.size() || arrContent.size() != arrWidths.size())
        return arrWidths;
    Raise(arrWidths, arrLeast, arrLeast, true);
    Raise(arrWidths, arrContent, arrLeast, false);
    return arrWidths;
}

std::vector<int> FitOwnWidths(std::vector<int> arrWidths, const std::vector<int>& arrLeast,
                              const std::vector<int>& arrContent, int nRoom)
{
    if (arrLeast.size() != arrWidths.size() || arrContent.size() != arrWidths.size())
        return arrWidths;
    int64_t nTaken = 0;
    for (size_t c = 0; c < arrWidths.size(); ++c) {
        arrWidths[c] = std::max(arrWidths[c], arrLeast[c]);
        nTaken += arrWidths[c];
    }
    if (nTaken >= nRoom)
        return arrWidths;
    // The empty room as one more column that needs nothing; every other
    // column keeps at least what it has.
    std::vector<int> arrFloor = arrWidths;
    std::vector<int> arrTarget = arrContent;
    arrWidths.push_back(int(nRoom - nTaken));
    arrFloor.push_back(0);
    arrTarget.push_back(0);
    Raise(arrWidths, arrTarget, arrFloor, false);
    arrWidths.pop_back();
    return arrWidths;
}

std::vector<int> ShareWidths(const QTableView& list, int nUsable, const std::vector<ColumnShare>& arrColumns)
{
    const QAbstractItemModel* pModel = list.model();
    std::vector<int> arrWidths, arrLeast, arrContent;
    for (int c = 0; c < int(arrColumns.size()); ++c) {
        const ColumnShare& column = arrColumns[size_t(c)];
        const QString strHeader = pModel ? pModel->headerData(c, Qt::Horizontal).toString() : QString();
        arrWidths.push_back(nUsable * column.nPercent / 100);
        arrLeast.push_back(FitWidth(list, strHeader, column.strTypical) + column.nExtra);
        arrContent.push_back(std::max(arrLeast.back(), WidestCell(list, c) + column.nExtra));
    }
    return FitWidths(std::move(arrWidths), arrLeast, arrContent);
}

int FitWidth(const QTableView& list, const QString& strHeader, const QString& strValue)
{
    list.ensurePolished(); // the font of a style sheet
    // The header's own measure of a section with that text and the sort
    // arrow, taken on a header of the same font with one such section.
    struct HeaderSize : QHeaderView {
        using QHeaderView::sectionSizeFromContents;
    };
    const QHeaderView& header = *list.horizontalHeader();
    header.ensurePolished();
    QStandardItemModel model(0, 1);
    model.setHeaderData(0, Qt::Horizontal, strHeader);
    QHeaderView probe(Qt::Horizontal);
    probe.setModel(&model);
    probe.setFont(header.font());
    probe.setSortIndicatorShown(true);
    probe.setSortIndicator(0, Qt::DescendingOrder);
    const auto pfnSize = &HeaderSize::sectionSizeFromContents;
    const int nHeader = (probe.*pfnSize)(0).width();
    const int nCell = strValue.isEmpty() ? 0 : list.fontMetrics().horizontalAdvance(strValue) + CellMargins(list);
    return std::max(nHeader, nCell);
}

int CheckBoxSpace(const QWidget& widget)
{
    const QStyle& style = *widget.style();
    return style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &widget)
        + style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &widget);
}

QString WidestMac(const QFontMetrics& metrics)
{
    return Widened(metrics, QStringLiteral("XXXXXXXXXXXX"));
}

QString WidestMacPairs(const QFontMetrics& metrics)
{
    return Widened(metrics, QStringLiteral("XX:XX:XX:XX:XX:XX"));
}

QString WidestIpv4(const QFontMetrics& metrics)
{
    return Widened(metrics, QStringLiteral("999.999.999.999"));
}

QString WidestDateTime(const QFontMetrics& metrics)
{
    // 28 December, 22:58:58 local time: two-digit day, month, hour, minute
    // and second.
    std::tm moment {};
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 11;
    moment.tm_mday = 28;
    moment.tm_hour = 22;
    moment.tm_min = 58;
    moment.tm_sec = 58;
    moment.tm_isdst = -1;
    return Widened(metrics, QString::fromStdString(FormatDateTimeText(int64_t(std::mktime(&moment)))));
}

} // namespace zcol
