#pragma once
// The argument vector of a run-command entry for one alert.
#include <string>
#include <vector>

#include "common/settings/SettingsEntries.h"

// The values of the command tokens for one alert.
struct RunCommandTokens {
    std::string strDate;        // "$date": the alert time text
    std::string strMac;         // "$mac"
    std::string strIp;          // "$ip"
    std::string strName;        // "$name"
    std::string strAlert;       // "$alert": the title, its tokens replaced
    std::string strDescription; // "$description": the description, its tokens replaced
};

// The program's text and the parameters are each split into arguments
// first (SplitCommandArguments); then the parameters' arguments are read once
// from left to right, and the first "$date", "$mac", "$ip", "$name",
// "$alert" and "$description" met are replaced by their values (a second one
// stays as it is). A value therefore stays inside its argument whatever it
// holds, and is never searched for tokens itself. Empty when the program is
// empty or a quote is not closed, and (logged) when a value that begins with
// "-" would begin an argument, or a device's MAC, address or name that begins
// with "-" would be placed anywhere, where the program could read it as an
// option.
std::vector<std::string> RunCommandArguments(const RunCommandEntry& entry, const RunCommandTokens& tokens);
