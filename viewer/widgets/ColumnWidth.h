#pragma once
// Widths of list columns that show their header and a typical value whole,
// measured in the fonts and margins the list draws them with, and typical
// values as wide as any of their kind: a MAC address, an IPv4 address, a
// date and time.
#include <QString>

#include <vector>

class QFontMetrics;
class QTableView;
class QWidget;

namespace zcol {

// The width a column of the list needs for its header (with the sort
// arrow a click on it shows) and for a cell holding strValue: the wider
// of the two.
int FitWidth(const QTableView& list, const QString& strHeader, const QString& strValue);

// The widest text of a column's cells (its first nRows rows; a thousand,
// as Qt's own fitting looks at) with the cell margins; 0 for an empty
// column.
int WidestCell(const QTableView& list, int nColumn, int nRows = 1000);

// The widths of a list's columns from the widths its layout gives them:
// a column narrower than its least (header, fixed-width value) grows to
// it, a column narrower than its content grows toward that; the room comes
// from the columns that have more than they need, in proportion to what
// they have over. Least widths are met even without room (the list then
// scrolls); content only as far as there is room.
std::vector<int> FitWidths(std::vector<int> arrWidths, const std::vector<int>& arrLeast,
                           const std::vector<int>& arrContent);

// The widths of columns that keep widths of their own (a user's) in a list
// nRoom pixels wide: a column narrower than its least grows to it; then
// the room the columns leave empty goes to those narrower than their
// content, in proportion to what they lack, never past it. No column gives
// up width of its own.
std::vector<int> FitOwnWidths(std::vector<int> arrWidths, const std::vector<int>& arrLeast,
                              const std::vector<int>& arrContent, int nRoom);

// What a column of a list laid out in shares of its width needs: its share
// in per cent, a typical value to show whole (none when empty) and pixels
// drawn beside its text (a check box).
struct ColumnShare {
    int nPercent;
    QString strTypical;
    int nExtra = 0;
};
// The widths of a list's columns from their shares of nUsable pixels, by
// FitWidths: each at least its header and typical value, toward its
// widest cell. Above nUsable in all only where those least widths are.
std::vector<int> ShareWidths(const QTableView& list, int nUsable, const std::vector<ColumnShare>& arrColumns);

// The width a check box's indicator and its gap to the text take in a
// widget's style.
int CheckBoxSpace(const QWidget& widget);

// The values of fixed width at their widest in the list's font: every hex
// digit the widest of 0-9 and A-F, every decimal digit the widest of 0-9.
QString WidestMac(const QFontMetrics& metrics);      // twelve hex digits, as the scans store it
QString WidestMacPairs(const QFontMetrics& metrics); // the same in pairs apart, "XX:XX:XX:XX:XX:XX"
QString WidestIpv4(const QFontMetrics& metrics);     // "999.999.999.999"
// The date and time text of the lists (FormatDateTimeText) of a moment
// late in a year, late in a day, its digits at their widest.
QString WidestDateTime(const QFontMetrics& metrics);

} // namespace zcol
