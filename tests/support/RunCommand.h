#pragma once
// Running a shell command from a test.
#include <string>

namespace ztest {

// Runs strCommand with /bin/sh, its error output joined to its output, and
// returns that output; *pnStatus gets the wait status when asked.
std::string RunCommand(const std::string& strCommand, int* pnStatus = nullptr);

} // namespace ztest
