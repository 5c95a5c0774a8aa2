#include "platform/Paths.h"

#include <cstdlib>

namespace zpath {
namespace {
std::string FromEnv(const char* name, const char* fallback)
{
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

std::string Join(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

} // namespace zpath
