#include "viewer/utils/LocalCommand.h"

#include <QProcess>
#include <QtGlobal>

namespace {

// Where a marker first occurs among the arguments: argument and offset.
struct MarkerPlace {
    qsizetype nArg = -1;
    qsizetype nOffset = -1;
};

MarkerPlace FindMarker(const QStringList& arrArgs, const QString& strMarker)
{
    for (qsizetype i = 0; i < arrArgs.size(); ++i) {
        const qsizetype n = arrArgs[i].indexOf(strMarker); // case-sensitive
        if (n >= 0)
            return {i, n};
    }
    return {};
}

} // namespace

std::string LocalCommandName(const std::string& strEntry)
{
    return strEntry.substr(0, strEntry.find(';'));
}

std::optional<LocalCommandLine> PrepareLocalCommand(const std::string& strEntry, const std::string& strIp,
                                                    const std::string& strName)
{
    const size_t nSeparator = strEntry.find(';');
    if (nSeparator == std::string::npos)
        return std::nullopt;
    QStringList arrArgs = QProcess::splitCommand(QString::fromStdString(strEntry.substr(nSeparator + 1)));
    if (arrArgs.isEmpty() || arrArgs.front().isEmpty())
        return std::nullopt;
    LocalCommandLine line {arrArgs.takeFirst(), {}};
    // Both markers are found in the configured arguments, before any value
    // goes in, so a value holding a marker is never replaced again.
    const QString strIpMarker = "$ip";
    const QString strNameMarker = "$name";
    const MarkerPlace ip = FindMarker(arrArgs, strIpMarker);
    const MarkerPlace name = FindMarker(arrArgs, strNameMarker);
    // A value that begins with "-" could be read as an option by the
    // program: the command is not run for that row.
    const struct {
        const MarkerPlace& place;
        const std::string& strValue;
        const char* pszWhat;
    } values[] = {{ip, strIp, "address"}, {name, strName, "name"}};
    for (const auto& v : values)
        if (v.place.nArg >= 0 && !v.strValue.empty() && v.strValue.front() == '-') {
            qWarning("Local command \"%s\" not started: the device %s \"%s\" begins with \"-\"",
                     LocalCommandName(strEntry).c_str(), v.pszWhat, v.strValue.c_str());
            return std::nullopt;
        }
    const auto Replace = [&arrArgs](const MarkerPlace& place, const QString& strMarker, const std::string& strValue) {
        if (place.nArg >= 0)
            arrArgs[place.nArg].replace(place.nOffset, strMarker.size(), QString::fromStdString(strValue));
    };
    // In one argument the later marker goes first, keeping the earlier's offset.
    if (ip.nArg == name.nArg && name.nOffset > ip.nOffset) {
        Replace(name, strNameMarker, strName);
        Replace(ip, strIpMarker, strIp);
    } else {
        Replace(ip, strIpMarker, strIp);
        Replace(name, strNameMarker, strName);
    }
    line.arrArgs = std::move(arrArgs);
    return line;
}

bool RunLocalCommand(const std::string& strEntry, const std::string& strIp, const std::string& strName)
{
    const auto line = PrepareLocalCommand(strEntry, strIp, strName);
    return line && QProcess::startDetached(line->strProgram, line->arrArgs);
}
