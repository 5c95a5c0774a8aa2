#pragma once
// The check of a bar label's lines against its text, worked out apart from
// the chart: each of the text's own lines ("\n") starts a line; each line
// is a run of the name's words that ends where the name may break, or the
// start of one word and "…" (a word no line holds). A name may break at a
// blank, after ".", "-", "/", "_" or ":", before a capital that follows a
// small letter and before a digit that follows a letter.
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>

namespace bar_labels {

inline bool BreaksAt(const QString& str, qsizetype i)
{
    return i == 0 || i == str.size() || str[i] == ' ' || str[i - 1] == ' '
        || QStringLiteral(".-/_:").contains(str[i - 1]) || (str[i].isUpper() && str[i - 1].isLower())
        || (str[i].isDigit() && str[i - 1].isLetter());
}

// What is wrong with the lines of the label, or empty.
inline std::string LinesProblem(const QString& strLabel, const QStringList& arrLines)
{
    const QChar kEllipsis(0x2026);
    const std::string strShown = arrLines.join('|').toStdString();
    qsizetype nLine = 0;
    for (const QString& strText : strLabel.split('\n')) {
        qsizetype nAt = 0;
        for (; nAt < strText.size() && nLine < arrLines.size(); ++nLine) {
            while (nAt < strText.size() && strText[nAt] == ' ')
                ++nAt;
            const QString& strLine = arrLines[nLine];
            if (strLine.endsWith(kEllipsis)) {
                const QString strStart = strLine.chopped(1);
                if (!strText.mid(nAt).startsWith(strStart))
                    return "\"" + strLine.toStdString() + "\" is not the start of a word of " + strShown;
                nAt += std::max<qsizetype>(strStart.size(), 1);
                while (nAt < strText.size() && !BreaksAt(strText, nAt))
                    ++nAt;
                continue;
            }
            if (!strText.mid(nAt).startsWith(strLine))
                return "\"" + strLine.toStdString() + "\" is not the next part of " + strShown;
            nAt += strLine.size();
            if (!BreaksAt(strText, nAt))
                return "\"" + strLine.toStdString() + "\" ends inside a word: " + strShown;
        }
        if (nAt < strText.size())
            return "\"" + strText.toStdString() + "\" is not shown whole: " + strShown;
    }
    if (nLine != arrLines.size())
        return "lines beyond the label: " + strShown;
    return {};
}

} // namespace bar_labels
