/*
 * Cuts an imported line into id and name at the first separator.
 */
#include "viewer/core/text/VlanNameLine.h"

std::optional<std::pair<QString, QString>> SplitVlanNameLine(const QString& strLine)
{
    static const QString kSplitters = QStringLiteral("\t\r\n;, ");
    for (qsizetype i = 0; i < strLine.size(); ++i) {
        if (!kSplitters.contains(strLine[i]))
            continue;
        const QString strId = strLine.left(i).trimmed();
        if (strId.isEmpty())
            return std::nullopt;
        // Later splitters stay in the name: "10, Office LAN" gives "10" and "Office LAN".
        return std::make_pair(strId, strLine.mid(i + 1).trimmed());
    }
    return std::nullopt;
}
