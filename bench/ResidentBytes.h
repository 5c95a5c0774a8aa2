// The process's resident memory, shared by the benches that report it.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

// The process's resident memory in bytes, after freed memory went back to
// the system.
inline double ResidentBytes()
{
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine))
        if (strLine.rfind("VmRSS:", 0) == 0)
            return std::stod(strLine.substr(6)) * 1024;
    return 0;
}
