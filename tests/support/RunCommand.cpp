/*
 * Runs the command through popen and reads its joined output to the end before pclose collects the
 * status.
 */
#include "tests/support/RunCommand.h"

#include <cstdio>

namespace ztest {

std::string RunCommand(const std::string& strCommand, int* pnStatus)
{
    std::string strOut;
    FILE* p = popen((strCommand + " 2>&1").c_str(), "r");
    if (p == nullptr) {
        if (pnStatus)
            *pnStatus = -1;
        return strOut;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), p)) > 0)
        strOut.append(buffer, n);
    // A wait status, not an exit code: exit 1 arrives as 256.
    const int nStatus = pclose(p);
    if (pnStatus)
        *pnStatus = nStatus;
    return strOut;
}

} // namespace ztest
