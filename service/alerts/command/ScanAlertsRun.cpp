/*
 * Turns one alert into a process start for each accepting destination: the token values are built
 * once, then each entry is parsed, expanded to arguments and launched. A reason left in strWhy
 * goes to the channel's failure log, and the loop carries on with the next entry.
 */
#include "service/alerts/command/ScanAlertsRun.h"

#include "common/records/AlertKey.h"
#include "common/text/DateTimeText.h"
#include "service/alerts/command/RunCommandLaunch.h"
#include "service/alerts/command/RunCommandLine.h"

// Starts the command of every accepting entry, one after the other, without
// waiting for any of them; one that is not started is logged.
void CScanAlertsRun::Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                             const std::vector<AlertDestinationEntry>& arrDestinations)
{
    (void)doc;
    if (arrDestinations.empty())
        return;
    const CAlertItem& item = alert.alert;
    const RunCommandTokens tokens {FormatDateTimeText(AlertKeySeconds(alert.strKey)),
                                   std::string(item.m_strMac),
                                   std::string(item.m_strIp),
                                   std::string(item.m_strName),
                                   alert.texts.strTitle,
                                   alert.texts.strDescription};
    for (const AlertDestinationEntry& destination : arrDestinations) {
        const RunCommandEntry entry = ParseRunCommandEntry(destination.strDestination);
        const std::vector<std::string> arrArgs = RunCommandArguments(entry, tokens);
        // A new string for each entry: LaunchRunCommand leaves it untouched after a start, so a
        // reused one would report the reason of an earlier entry.
        std::string strWhy;
        LaunchRunCommand(arrArgs, entry, &strWhy);
        if (!strWhy.empty())
            ReportFailure(arrArgs.empty() ? entry.strProgram : arrArgs[0], item.m_strKind, strWhy);
    }
}
