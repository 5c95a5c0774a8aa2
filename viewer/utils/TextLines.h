#pragma once
// Texts broken into lines of a width, between words: what a control that
// cannot wrap by itself (a check box, a painted label) shows on several
// lines instead of cutting its text.
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <vector>

namespace ztext {

// A part of a line: a word, or a piece of a word; bBlank: a blank goes
// before it when it follows another part on the same line.
struct LinePart {
    QString str;
    bool bBlank = true;
};

// The parts filled into lines nWidth pixels wide, each line as many parts
// as fit; a part wider than the width has a line of its own.
QStringList FillLines(const std::vector<LinePart>& arrParts, const QFontMetricsF& metrics, int nWidth);

// A text's lines nWidth pixels wide: each of its own lines ("\n") filled
// word by word, broken only at blanks; a word wider than the width has a
// line of its own.
QStringList WordLines(const QString& strText, const QFontMetricsF& metrics, int nWidth);

} // namespace ztext
