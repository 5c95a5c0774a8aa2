#pragma once
// The service program's command-line tokens.
#include <string>

// Returns the position just behind the first character of pszText that is one
// of pszDelimiters, or nullptr.
const char* FindOptionToken(const char* pszText, const char* pszDelimiters);

enum class ServiceCommand {
    Run,         // no token: run as the service in the foreground
    UnregServer, // stop, disable and remove the unit
    RegServer,   // nothing to register on Linux; succeeds
    Service,     // install and enable the unit
};

// Reads the whole command line (program path included). A token counts only
// when it is the last thing on the line, after "-" or "/", in any case.
ServiceCommand ParseServiceCommand(const std::string& strCommandLine);

// Joins argv with single blanks, as the command line the token rule reads.
std::string JoinCommandLine(int argc, const char* const* argv);
