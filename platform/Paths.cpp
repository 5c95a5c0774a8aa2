/*
 * Resolves the program's folders from environment variables with fixed fallbacks, reading the
 * environment anew on each call. AdoptDaemonFolders writes missing variables into that same
 * environment, so it must run before the paths it should affect are asked for, and while no other
 * thread reads or changes the environment.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <string_view>

namespace zpath {
namespace {
std::string FromEnv(const char* name, const char* fallback)
{
    // A variable set to an empty string counts as unset and yields the fallback.
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : std::string(fallback);
}
} // namespace

std::string StateDir()
{
    return FromEnv("ZANDREL_STATE_DIR", "/var/lib/zandrel");
}
std::string HandoffDir()
{
    return FromEnv("ZANDREL_HANDOFF_DIR", "/var/lib/zandrel/handoff");
}
std::string RuntimeDir()
{
    return FromEnv("ZANDREL_RUNTIME_DIR", "/run/zandrel");
}
std::string ControlSocketPath()
{
    return Join(RuntimeDir(), "control");
}
std::string UnitDir()
{
    return FromEnv("ZANDREL_UNIT_DIR", "/etc/systemd/system");
}

void AdoptDaemonFolders(const std::string& strDefaultsFile)
{
    std::ifstream file(strDefaultsFile);
    std::string strLine;
    auto trim = [](std::string_view s) {
        const auto first = s.find_first_not_of(" \t\r");
        if (first == std::string_view::npos)
            return std::string_view();
        return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
    };
    // The last line for a name is the one the unit's environment keeps.
    std::map<std::string, std::string> mapFolders;
    while (std::getline(file, strLine)) {
        const std::string_view line = trim(strLine);
        const auto eq = line.find('=');
        if (line.empty() || line[0] == '#' || line[0] == ';' || eq == std::string_view::npos)
            continue;
        std::string strName(trim(line.substr(0, eq)));
        std::string_view value = trim(line.substr(eq + 1));
        // Strips one matching pair: '/srv/z' in quotes becomes /srv/z, while a single quote
        // character fails the size check and stays.
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        if (strName == "ZANDREL_STATE_DIR" || strName == "ZANDREL_HANDOFF_DIR" || strName == "ZANDREL_RUNTIME_DIR")
            mapFolders[std::move(strName)] = value;
    }
    for (const auto& [strName, strValue] : mapFolders) {
        const char* pszSet = std::getenv(strName.c_str());
        // A non-empty variable wins over the file. An empty one counts as missing, so setenv is
        // told to overwrite.
        if (!strValue.empty() && !(pszSet && *pszSet))
            setenv(strName.c_str(), strValue.c_str(), 1);
    }
}

std::string Join(const std::string& dir, const std::string& name)
{
    // Without this case an empty folder would turn "control" into "/control", a path at the root.
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

} // namespace zpath
