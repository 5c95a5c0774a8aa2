/*
 * Builds a telnet command line, but only for an address that passes as dotted IPv4; otherwise the
 * command is empty.
 */
#include "viewer/core/text/DeviceAddress.h"

#include <arpa/inet.h>

bool IsDottedIpv4(std::string_view strAddress)
{
    if (strAddress.empty() || strAddress.size() > 15)
        return false;
    // inet_pton needs a terminated string, which a view does not guarantee; hence the copy.
    const std::string str(strAddress);
    in_addr address {};
    return ::inet_pton(AF_INET, str.c_str(), &address) == 1;
}

std::vector<std::string> DefaultTerminal()
{
    return {"x-terminal-emulator", "-e"};
}

std::vector<std::string> TelnetCommand(std::string_view strAddress, std::vector<std::string> arrTerminal)
{
    if (!IsDottedIpv4(strAddress))
        return {};
    if (arrTerminal.empty())
        arrTerminal = DefaultTerminal();
    arrTerminal.emplace_back("telnet");
    arrTerminal.emplace_back(strAddress);
    return arrTerminal;
}
