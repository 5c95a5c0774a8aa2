#pragma once
// The log lines of alerts that a channel could not deliver. One line per
// channel and destination a minute at most: a storm of failing alerts (a
// wrong mail password, a listener that is gone) cannot flood the log. The
// lines held back are counted and their number goes into the next line.
#include <cstdint>
#include <map>
#include <string>

class CDeliveryFailureLog {
public:
    static constexpr int64_t kQuietSeconds = 60;

    // strChannel names the channel in the lines ("mail", "trap", ...).
    explicit CDeliveryFailureLog(std::string strChannel)
        : m_strChannel(std::move(strChannel))
    {
    }

    // One failed delivery of an alert of kind strKind to strDestination at
    // tNow (seconds): logs "Alert <channel> not delivered (<kind>) to
    // <destination>: <why>", unless a line for this destination was logged less than a
    // minute before. True when the line was logged.
    bool Report(const std::string& strDestination, const std::string& strKind, const std::string& strWhy, int64_t tNow);

private:
    struct Destination {
        int64_t tLogged = 0;
        int64_t nHeld = 0; // failures not logged since tLogged
    };
    std::string m_strChannel;
    std::map<std::string, Destination> m_mapDestinations;
};
