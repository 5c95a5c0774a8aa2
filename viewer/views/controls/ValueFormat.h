#pragma once
// The value formats of the charts: printf formats the owner writes in its
// code, such as "%.1f Mb/s", "%.2f %%" or "%.f /s". A format holds at most
// one conversion, of a floating kind (f, F, e, E, g, G, a, A) with flags,
// width and precision written out (no "*", no length modifier); "%%" is a
// percent sign. Anything else is not a value format.
#include <QString>

bool IsValueFormat(const QString& strFormat);
// The value in the format; empty for an empty format or one that is not a
// value format. A positive value that a fixed-point format ("%.1f") would
// show as zero is shown with the decimals of its first two significant
// digits: 0.02 in "%.1f Mb/s" reads "0.020 Mb/s", 0.0024 "0.0024 Mb/s".
QString FormatValue(const QString& strFormat, double dValue);
