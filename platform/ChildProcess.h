#pragma once
// Runs a program without a shell: execve with an argument array and a chosen
// environment, standard input from /dev/null, standard output (and error)
// collected up to a limit, and a bound on its run time after which the
// program and its process group are killed.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zproc {

// The argument array of execve for the texts: pointers into them, then a
// null pointer. The texts must outlive the array.
std::vector<char*> CStringArray(const std::vector<std::string>& arr);

struct ChildResult {
    bool bStarted = false;  // the program could be started
    bool bTimedOut = false; // killed at the bound
    int nExitCode = -1;     // exit status, -1 when it did not exit normally
    std::string strOutput;  // standard output, cut at the limit
    std::string strErrors;  // standard error, cut at the limit
};

// arrArgs[0] is the program's name as it sees it; strProgram is its full path.
// fnKeepGoing, when given, is asked about every 100 ms: false ends the
// program as the bound does.
ChildResult RunProgram(const std::string& strProgram, const std::vector<std::string>& arrArgs,
                       const std::vector<std::string>& arrEnvironment, std::chrono::milliseconds bound,
                       size_t nMaxOutput, const std::function<bool()>& fnKeepGoing = {});

} // namespace zproc
