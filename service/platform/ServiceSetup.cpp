/*
 * Prepares the machine for the unit and ends an instance that already runs. MakeServiceAccount has
 * to come before MakeServiceFolders, which looks the user and the group up by name and sets modes
 * alone when either is missing. The polkit functions share PolkitRuleDir, so the rule is removed
 * from where it was written as long as ZANDREL_UNIT_DIR has not changed in between.
 */
#include "service/platform/ServiceSetup.h"

#include "platform/ControlClient.h"
#include "platform/ControlProtocol.h"
#include "platform/AtomicFile.h"
#include "service/platform/Folders.h"
#include "platform/Paths.h"
#include "platform/Systemd.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <unistd.h>

namespace zsetup {

std::string PolkitRuleText()
{
    std::string s;
    s += "// Members of " + std::string(zpath::kAdminGroup) + " may start and stop the network switch monitor.\n";
    s += "polkit.addRule(function(action, subject) {\n";
    s += "    if (action.id == \"org.freedesktop.systemd1.manage-units\" &&\n";
    s += "        action.lookup(\"unit\") == \"" + std::string(zsysd::kUnitName) + "\" &&\n";
    s += "        subject.isInGroup(\"" + std::string(zpath::kAdminGroup) + "\")) {\n";
    s += "        var verb = action.lookup(\"verb\");\n";
    // Any other verb leaves the function without a result, which hands the decision to the
    // remaining rules and the defaults of the action.
    s += "        if (verb == \"start\" || verb == \"stop\" || verb == \"restart\")\n";
    s += "            return polkit.Result.YES;\n";
    s += "    }\n";
    s += "});\n";
    return s;
}

std::string PolkitRuleDir()
{
    return std::getenv("ZANDREL_UNIT_DIR") ? zpath::UnitDir() : "/etc/polkit-1/rules.d";
}

int InstallPolkitRule()
{
    const std::string dir = PolkitRuleDir();
    struct stat st { };
    // The test for polkit applies only to the real folder; with ZANDREL_UNIT_DIR set the rule is
    // written in any case.
    if (!std::getenv("ZANDREL_UNIT_DIR") && ::stat("/etc/polkit-1", &st) != 0)
        return 0;
    ::mkdir(dir.c_str(), 0755);
    // The result of mkdir is not needed: an existing folder is fine, and one that could not be
    // made shows up as the error of this write.
    return zfile::WriteAtomic(zpath::Join(dir, kPolkitRuleName), PolkitRuleText(), 0644);
}

int RemovePolkitRule()
{
    const std::string path = zpath::Join(PolkitRuleDir(), kPolkitRuleName);
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

int MakeServiceAccount()
{
    // The group comes first because useradd is given it as the primary group. Each half is skipped
    // when its name exists, so a repeated call changes nothing.
    if (::getgrnam(zpath::kAdminGroup) == nullptr
        && zsysd::RunProgram("groupadd", {"--system", zpath::kAdminGroup}) != 0)
        return EIO;
    if (::getpwnam(zpath::kServiceUser) == nullptr
        && zsysd::RunProgram("useradd",
                             {"--system", "--gid", zpath::kAdminGroup, "--home-dir", zpath::StateDir(),
                              "--no-create-home", "--shell", "/usr/sbin/nologin", zpath::kServiceUser})
            != 0)
        return EIO;
    return 0;
}

namespace {

// Gives the folder's files (not following links, not into sub-folders) the
// owner and group.
void OwnFilesOf(const std::string& strFolder, uid_t uid, gid_t gid)
{
    DIR* pDir = ::opendir(strFolder.c_str());
    if (pDir == nullptr)
        return;
    const int dfd = ::dirfd(pDir);
    while (const dirent* pEntry = ::readdir(pDir)) {
        struct stat st { };
        // Only regular files whose owner or group differs are touched. The entry is looked at and
        // changed through the folder's descriptor without following links, and a failed change
        // does not stop the rest.
        if (::fstatat(dfd, pEntry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && (st.st_uid != uid || st.st_gid != gid))
            (void)::fchownat(dfd, pEntry->d_name, uid, gid, AT_SYMLINK_NOFOLLOW);
    }
    ::closedir(pDir);
}

int SetOwnerAndMode(const std::string& strPath, uid_t uid, gid_t gid, mode_t mode)
{
    // EPERM is let through so that a process that may not change owners still sets the mode. The
    // mode comes after the owner, so it stands whatever the owner change did to the mode bits.
    if (::lchown(strPath.c_str(), uid, gid) != 0 && errno != EPERM)
        return errno;
    return ::chmod(strPath.c_str(), mode) == 0 ? 0 : errno;
}

} // namespace

int MakeServiceFolders()
{
    const std::string strState = zpath::StateDir();
    const std::string strHandoff = zpath::HandoffDir();
    if (int rc = zpath::MakeFolder(strState, 0750, zpath::kAdminGroup); rc != 0)
        return rc;
    if (int rc = zpath::MakeFolder(strHandoff, 02770, zpath::kAdminGroup); rc != 0)
        return rc;
    const group* pGroup = ::getgrnam(zpath::kAdminGroup);
    const passwd* pUser = ::getpwnam(zpath::kServiceUser);
    // Changing owners takes root and both account entries; if one of the three is missing, the
    // folders keep their owners and get only their modes.
    if (::geteuid() != 0 || pGroup == nullptr || pUser == nullptr) {
        // No account to give them to: the modes alone.
        for (const auto& [strPath, mode] : {std::pair {strState, 0750}, std::pair {strHandoff, 02770}})
            if (::chmod(strPath.c_str(), static_cast<mode_t>(mode)) != 0)
                return errno;
        return 0;
    }
    const gid_t gid = pGroup->gr_gid;
    const uid_t uid = pUser->pw_uid;
    if (int rc = SetOwnerAndMode(strState, uid, gid, 0750); rc != 0)
        return rc;
    // The files follow the folder itself, so that the service user can also open what a run as
    // root left there.
    OwnFilesOf(strState, uid, gid);
    // Root stays the owner here, and the service user gets in through the group. The setgid bit in
    // 02770 gives new files the folder's group.
    return SetOwnerAndMode(strHandoff, 0, gid, 02770);
}

int StopRunningInstance(int nBoundSeconds)
{
    // The result of systemctl is not used: an instance started by hand is unknown to systemd, so
    // the control code below is sent either way.
    if (zsysd::IsSystemdRunning() && !std::getenv("ZANDREL_UNIT_DIR"))
        zsysd::RunProgram("systemctl", {"stop", zsysd::kUnitName});
    const std::string strSocket = zpath::ControlSocketPath();
    uint32_t nStatus = 0;
    if (zctl::SendControlCode(zctl::SERVICE_CONTROL_STOP, nStatus, strSocket) != 0)
        return 0; // nothing listens
    // A steady clock keeps the bound right when the system time is changed. With the default of 30
    // seconds and a pause of 100 ms there are at most about 300 looks at the socket.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(nBoundSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The service removes its socket once its threads ended and its
        // last save is done.
        struct stat st { };
        // Only ENOENT counts as gone; another lstat error says nothing about the service, so the
        // wait goes on.
        if (::lstat(strSocket.c_str(), &st) != 0 && errno == ENOENT)
            return 0;
    }
    return ETIMEDOUT;
}

} // namespace zsetup
