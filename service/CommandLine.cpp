/*
 * Finds the service command by going from one delimiter to the next and comparing the whole rest
 * of the line each time.
 */
#include "service/CommandLine.h"

#include <cstring>
#include <strings.h>

const char* FindOptionToken(const char* pszText, const char* pszDelimiters)
{
    // Stopping at the terminator matters: strchr would find it in any delimiter list.
    for (const char* p = pszText; p && *p; ++p)
        if (std::strchr(pszDelimiters, *p))
            return p + 1;
    return nullptr;
}

ServiceCommand ParseServiceCommand(const std::string& strCommandLine)
{
    const char* pszToken = FindOptionToken(strCommandLine.c_str(), "-/");
    while (pszToken) {
        if (strcasecmp(pszToken, "UnregServer") == 0)
            return ServiceCommand::UnregServer;
        if (strcasecmp(pszToken, "RegServer") == 0)
            return ServiceCommand::RegServer;
        if (strcasecmp(pszToken, "Service") == 0)
            return ServiceCommand::Service;
        // "/opt/srv -Service" gives "opt/srv -Service", then "srv -Service", then "Service", which
        // matches.
        pszToken = FindOptionToken(pszToken, "-/");
    }
    return ServiceCommand::Run;
}

std::string JoinCommandLine(int argc, const char* const* argv)
{
    std::string s;
    for (int i = 0; i < argc; ++i) {
        if (i)
            s += ' ';
        s += argv[i];
    }
    return s;
}
