/*
 * Builds the service's systemd unit, installs or removes it, and reports readiness to the manager.
 * Installing writes the file and then drives systemctl through RunProgram; removing stops and
 * disables the unit first and deletes the file afterwards. Both leave systemctl alone when systemd
 * is not running or ZANDREL_UNIT_DIR is set, and then touch just the file. The unit's Type=notify
 * relies on the running service calling NotifyReady, or its start would time out.
 */
#include "platform/Systemd.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <grp.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zsysd {

std::string UnitText(const std::string& programPath)
{
    std::string s;
    s += "[Unit]\n";
    s += "Description=Monitors network switches health and topology.\n";
    s += "After=network-online.target\n";
    s += "Wants=network-online.target\n";
    s += "\n[Service]\n";
    s += "Type=notify\n";
    s += "ExecStart=" + programPath + "\n";
    // The leading "-" lets the unit start when this file does not exist.
    s += "EnvironmentFile=-/etc/default/zandrelsrv\n";
    s += "Restart=on-failure\n";
    s += std::string("User=") + zpath::kServiceUser + "\n";
    s += std::string("Group=") + zpath::kAdminGroup + "\n";
    // Commands run under another account check its password (PAM reads the
    // shadow file) and switch to it.
    if (::getgrnam("shadow") != nullptr)
        s += "SupplementaryGroups=shadow\n";
    s += "UMask=0027\n";
    s += "StateDirectory=zandrel\n";
    s += "StateDirectoryMode=0750\n";
    s += "RuntimeDirectory=zandrel\n";
    s += "RuntimeDirectoryMode=0750\n";
    // ICMP and ARP need raw sockets; commands under another account need to
    // change user and group. Nothing else.
    s += "CapabilityBoundingSet=CAP_NET_RAW CAP_SETUID CAP_SETGID\n";
    s += "AmbientCapabilities=CAP_NET_RAW CAP_SETUID CAP_SETGID\n";
    s += "TimeoutStopSec=30\n";
    s += "\n[Install]\n";
    s += "WantedBy=multi-user.target\n";
    return s;
}

bool IsSystemdRunning()
{
    struct stat st { };
    return ::lstat("/run/systemd/system", &st) == 0 && S_ISDIR(st.st_mode);
}

int RunProgram(const std::string& program, const std::initializer_list<std::string>& args)
{
    std::vector<std::string> all {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into the strings of all, so all must be complete before this loop and
    // outlive the spawn.
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A signal handler can interrupt the wait; trying again keeps the child's status from being
    // lost.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int InstallUnit(const std::string& programPath)
{
    const std::string dir = zpath::UnitDir();
    ::mkdir(dir.c_str(), 0755);
    int rc = zfile::WriteAtomic(zpath::Join(dir, kUnitName), UnitText(programPath), 0644);
    if (rc != 0)
        return rc;
    if (IsSystemdRunning() && !std::getenv("ZANDREL_UNIT_DIR")) {
        // The manager must reread its unit files before it is asked to enable the new one.
        if (RunProgram("systemctl", {"daemon-reload"}) != 0)
            return EIO;
        if (RunProgram("systemctl", {"enable", kUnitName}) != 0)
            return EIO;
    }
    return 0;
}

int RemoveUnit()
{
    const bool bLive = IsSystemdRunning() && !std::getenv("ZANDREL_UNIT_DIR");
    if (bLive) {
        // Results are ignored so that a unit that is not running or not enabled can still be
        // removed.
        RunProgram("systemctl", {"stop", kUnitName});
        RunProgram("systemctl", {"disable", kUnitName});
    }
    const std::string path = zpath::Join(zpath::UnitDir(), kUnitName);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return errno;
    // Reloading after the unlink makes the manager drop the deleted definition.
    if (bLive)
        RunProgram("systemctl", {"daemon-reload"});
    return 0;
}

void NotifyReady()
{
    const char* pszSocket = std::getenv("NOTIFY_SOCKET");
    if (!pszSocket || !*pszSocket)
        return;
    sockaddr_un addr {};
    size_t n = std::strlen(pszSocket);
    // A name that does not fit is skipped, not cut, since a shortened name would address another
    // socket.
    if (n >= sizeof addr.sun_path)
        return;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, pszSocket, n);
    if (addr.sun_path[0] == '@')
        addr.sun_path[0] = '\0'; // abstract socket
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // The message goes out without its terminating zero. The address length likewise counts just
    // the n name bytes, because in an abstract name a trailing zero would be part of the name.
    const char msg[] = "READY=1";
    (void)::sendto(fd, msg, sizeof msg - 1, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr),
                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + n));
    ::close(fd);
}

} // namespace zsysd
