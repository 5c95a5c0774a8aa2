// libFuzzer target for the VLAN names file that "Import List..." reads (any
// text file the user picks): the input is the file, read line by line as
// UTF-8. An id read is not empty, holds no separator (tab, line end, ";",
// "," or blank) and has no blank at either end, nor has the name; both
// come from the line, the id before the name; and the settings entry made
// of them reads back as them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include <QString>

#include "common/settings/SettingsEntries.h"
#include "viewer/core/text/VlanNameLine.h"

namespace {

bool IsTrimmed(const QString& str)
{
    return str.isEmpty() || (!str.front().isSpace() && !str.back().isSpace());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view strFile(reinterpret_cast<const char*>(pData), nSize);
    for (size_t nLine = 0; nLine < strFile.size();) {
        // A line with its line end, as the file's reader gives it.
        const size_t nEnd = std::min(strFile.find('\n', nLine), strFile.size() - 1) + 1;
        const std::string_view strBytes = strFile.substr(nLine, nEnd - nLine);
        nLine = nEnd;
        const QString strLine = QString::fromUtf8(strBytes.data(), static_cast<qsizetype>(strBytes.size()));
        const auto row = SplitVlanNameLine(strLine);
        if (!row)
            continue;
        const auto& [strId, strName] = *row;
        if (strId.isEmpty() || !IsTrimmed(strId) || !IsTrimmed(strName))
            std::abort();
        for (const QChar c : strId) {
            if (QStringLiteral("\t\r\n;, ").contains(c))
                std::abort();
        }
        const QString strTrimmed = strLine.trimmed();
        if (!strTrimmed.startsWith(strId) || !strTrimmed.endsWith(strName)
            || strId.size() + strName.size() >= strTrimmed.size() + (strName.isEmpty() ? 1 : 0))
            std::abort();
        const std::string strEntry = FormatVlanNameEntry(strId.toStdString(), strName.toStdString());
        const auto entry = ParseVlanNameEntry(strEntry);
        if (!entry || entry->strVlan != strId.toStdString() || entry->strName != strName.toStdString())
            std::abort();
    }
    return 0;
}
