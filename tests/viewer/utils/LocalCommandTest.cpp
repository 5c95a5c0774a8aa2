// Local commands of the row menus: the split and the markers, and the
// values that are never placed into a command.
#include "viewer/utils/LocalCommand.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

QStringList Argv(const std::string& strEntry, const std::string& strIp, const std::string& strName)
{
    const auto line = PrepareLocalCommand(strEntry, strIp, strName);
    if (!line)
        return {"(none)"};
    return QStringList {line->strProgram} + line->arrArgs;
}

TEST(LocalCommand, SplitFirstThenTheFirstMarkers)
{
    EXPECT_EQ(LocalCommandName("Ping;ping $ip"), "Ping");
    EXPECT_EQ(Argv("Ping;ping -c 1 $ip $ip", "10.0.0.5", "n"), (QStringList {"ping", "-c", "1", "10.0.0.5", "$ip"}));
    // A name with blanks and shell characters stays one argument.
    EXPECT_EQ(Argv("S;ssh $name", "1", "a b; touch x"), (QStringList {"ssh", "a b; touch x"}));
    // Values holding markers are not replaced again.
    EXPECT_EQ(Argv("T;t $ip $name", "$name", "$ip"), (QStringList {"t", "$name", "$ip"}));
    EXPECT_EQ(Argv("T;t $name@$ip:$name", "10.0.0.5", "sw"), (QStringList {"t", "sw@10.0.0.5:$name"}));
    EXPECT_EQ(Argv("T;t $IP $ip", "1", "n"), (QStringList {"t", "$IP", "1"})); // case-sensitive
    EXPECT_EQ(Argv("T;\"my prog\" \"at $ip\"", "1", "n"), (QStringList {"my prog", "at 1"}));
    EXPECT_EQ(Argv("Empty;", "1", "n"), QStringList {"(none)"});
    EXPECT_EQ(Argv("no separator", "1", "n"), QStringList {"(none)"});
}

// A row's name or address that begins with "-" is never placed into a
// command, where the program could read it as an option: nothing runs, and
// the log says why. Elsewhere a "-" is an ordinary character.
TEST(LocalCommand, ValuesThatLookLikeOptionsAreRefused)
{
    static QStringList s_arrLog;
    s_arrLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& strText) { s_arrLog << strText; });
    EXPECT_EQ(Argv("S;ssh -o BatchMode=yes $name uptime", "10.0.0.5", "-oProxyCommand=touch x"),
              QStringList {"(none)"});
    EXPECT_EQ(Argv("P;ping $ip", "-f", "sw"), QStringList {"(none)"});
    EXPECT_EQ(Argv("S;ssh root@$name", "10.0.0.5", "-x"), QStringList {"(none)"});
    EXPECT_EQ(Argv("P;ping $ip", "10.0.0.5", "-not placed"), (QStringList {"ping", "10.0.0.5"}));
    EXPECT_EQ(Argv("S;ssh $name", "10.0.0.5", "core-sw-1"), (QStringList {"ssh", "core-sw-1"}));
    qInstallMessageHandler(previous);
    EXPECT_EQ(
        s_arrLog,
        (QStringList {"Local command \"S\" not started: the device name \"-oProxyCommand=touch x\" begins with \"-\"",
                      "Local command \"P\" not started: the device address \"-f\" begins with \"-\"",
                      "Local command \"S\" not started: the device name \"-x\" begins with \"-\""}));
}

} // namespace
