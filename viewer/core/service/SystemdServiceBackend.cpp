/*
 * Runs systemctl as a child process with a time limit and reads the unit's state from its output.
 * State asks for two properties and leaves their reading to StateOf. The start and stop requests
 * drop the child's result, so their success shows only in a later state question.
 */
#include "viewer/core/service/SystemdServiceBackend.h"

#include "platform/ChildProcess.h"
#include "platform/Systemd.h"

#include <chrono>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// systemctl start and stop wait for their job; the unit stops within 30 s.
constexpr auto kJobBound = 120s;
constexpr auto kShowBound = 10s;

zproc::ChildResult RunSystemctl(const std::string& strSystemctl, std::vector<std::string> arrArgs,
                                std::chrono::milliseconds bound)
{
    std::vector<std::string> arrEnvironment;
    for (char** p = environ; p && *p; ++p)
        arrEnvironment.emplace_back(*p);
    // By the convention of argv the list begins with the program's name; the path to run is passed
    // separately.
    arrArgs.insert(arrArgs.begin(), "systemctl");
    return zproc::RunProgram(strSystemctl, arrArgs, arrEnvironment, bound, 4096);
}

// The value of "NAME=value" among the lines of strShow.
std::string_view ValueOf(std::string_view strShow, std::string_view strName)
{
    for (size_t pos = 0; pos < strShow.size();) {
        size_t eol = strShow.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = strShow.size();
        const std::string_view line = strShow.substr(pos, eol - pos);
        // The '=' must follow the name directly, so a longer property name with the same beginning
        // does not match. For "ActiveState=active" the name has 11 characters and the value starts
        // at 12.
        if (line.size() > strName.size() && line.substr(0, strName.size()) == strName && line[strName.size()] == '=')
            return line.substr(strName.size() + 1);
        pos = eol + 1;
    }
    return {};
}

} // namespace

CSystemdServiceBackend::CSystemdServiceBackend(std::string strSystemctl)
    : m_strSystemctl(std::move(strSystemctl))
{
}

int CSystemdServiceBackend::StateOf(std::string_view strShow)
{
    // systemctl show can succeed for a unit that does not exist, so the exit code alone does not
    // tell; LoadState does.
    if (ValueOf(strShow, "LoadState") != "loaded")
        return -1;
    return ValueOf(strShow, "ActiveState") == "active" ? 1 : 0;
}

int CSystemdServiceBackend::State()
{
    const zproc::ChildResult result =
        RunSystemctl(m_strSystemctl, {"show", "--property=LoadState,ActiveState", zsysd::kUnitName}, kShowBound);
    if (!result.bStarted || result.nExitCode != 0)
        return -1;
    return StateOf(result.strOutput);
}

void CSystemdServiceBackend::RequestStart()
{
    RunSystemctl(m_strSystemctl, {"start", zsysd::kUnitName}, kJobBound);
}

void CSystemdServiceBackend::RequestStop()
{
    RunSystemctl(m_strSystemctl, {"stop", zsysd::kUnitName}, kJobBound);
}
