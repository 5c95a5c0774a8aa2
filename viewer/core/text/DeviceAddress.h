#pragma once
// A device address taken from the data files before it goes to another
// program (a browser, a telnet client): only a dotted IPv4 address passes.
#include <string>
#include <string_view>
#include <vector>

// True for a dotted IPv4 address in the strict form (four decimal parts).
bool IsDottedIpv4(std::string_view strAddress);

// The terminal that telnet runs in when the viewer's settings name none:
// the program and the options that come before the command it runs.
std::vector<std::string> DefaultTerminal();

// The program and arguments that open a telnet session to the address in
// arrTerminal (the default terminal when empty), run without a shell; empty
// when the address does not pass.
std::vector<std::string> TelnetCommand(std::string_view strAddress, std::vector<std::string> arrTerminal = {});
