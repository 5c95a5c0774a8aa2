#pragma once
// The numbers of a bar chart that need no window: its scale, the height of
// a bar, the stepped colours of the bars and the layout of their texts.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

// The top of the value axis: the largest value (at least 0) times
// (N + 1) / N for N divisions, rounded up to a whole number when it is 1 or
// more. N below 1 counts as 1.
double ChartScale(double dLargest, int nDivisions);

// The height in pixels of a value on a plot nPlotHeight pixels high whose
// top stands for dScale: H v / dScale rounded up, 0 to H. A scale of 0 or
// less (every value 0) and a value that gives no finite height give 0.
int BarHeight(int nPlotHeight, double dValue, double dScale);

// The colour with the steps added to red, green and blue; a channel whose
// sum would reach 255 or more keeps its value.
QColor StepColour(const QColor& colour, int nRed, int nGreen, int nBlue);
// The top and side colour of the bar k steps of 5 along (k = 0, 5, 10, ...)
// and its front colour, lighter by 50, 40, 40.
QColor BarShadeColour(const QColor& crBase, int k);
QColor BarFrontColour(const QColor& crShade);

// The lines of a bar's label drawn nWidth pixels wide: each of its lines
// filled word by word and broken only at blanks. A word wider than nWidth
// on its own (a name with no blank that even the whole slot cannot hold)
// is broken where it must: after a ".", "-", "/", "_" or ":", and only a
// part between those still too wide between any two characters.
QStringList BarLabelLines(const QString& strLabel, const QFont& font, int nWidth);

// The width of a bar's value over its slot: the value on one line, its
// unit beside its number: nWidth, or the value's own width where wider
// (rounded up, as text is measured in fractions of a pixel).
int BarValueWidth(const QString& strValue, const QFont& font, int nWidth);
