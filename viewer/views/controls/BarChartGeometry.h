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
// breaks after a ".", "-", "/", "_" or ":"; a part between those still too
// wide breaks between the words of a name ("Ten", "Gigabit", "Ethernet",
// "1/": before a capital after a small letter, a number after a letter);
// a word still too wide is shortened with an ellipsis at its end. No line
// is wider than nWidth, and none is split inside a word.
QStringList BarLabelLines(const QString& strLabel, const QFont& font, int nWidth);

// The lines of a bar's value over a slot nWidth pixels wide: the value on
// one line where it fits, else its number over its unit; a number still
// too wide is rounded to fewer decimals until it fits (never a value above
// 0 to 0), and one that does not fit so keeps its first digits and an
// ellipsis. No line is wider than nWidth.
QStringList BarValueLines(const QString& strValue, const QFont& font, int nWidth);
