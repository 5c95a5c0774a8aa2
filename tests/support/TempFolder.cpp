/*
 * Makes the places tests write to: a unique folder removed with its contents, the service's two
 * folders inside such a one, and a small tmpfs that can be filled to a chosen level. The folder
 * constructors throw on failure, while the mount only records it, so a test asks Mounted() first.
 */
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace ztest {

CTempFolder::CTempFolder(const std::string& strTag)
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / (strTag + "-XXXXXX")).string();
    if (mkdtemp(strTemplate.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder for " + strTag);
    m_path = strTemplate;
}

CTempFolder::~CTempFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

CServiceFolders::CServiceFolders()
{
    // The umask can cut mkdir's mode, so chmod sets the exact bits afterwards.
    for (const auto& [strPath, nMode] : {std::pair {State(), 0750}, {Handoff(), 02770}})
        if (mkdir(strPath.c_str(), 0700) != 0 || chmod(strPath.c_str(), static_cast<mode_t>(nMode)) != 0)
            throw std::runtime_error("cannot make " + strPath);
}

CTmpfsMount::CTmpfsMount(const std::string& strPath, size_t nBytes, unsigned nMode)
    : m_strPath(strPath)
{
    // Without private propagation the mount could spread back to the namespace this one was copied
    // from.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return;
    char szMode[8];
    std::snprintf(szMode, sizeof szMode, "%o", nMode);
    const std::string strOptions = "size=" + std::to_string(nBytes) + ",mode=" + szMode;
    m_bMounted = mount("tmpfs", strPath.c_str(), "tmpfs", 0, strOptions.c_str()) == 0;
}

CTmpfsMount::~CTmpfsMount()
{
    if (m_bMounted)
        umount2(m_strPath.c_str(), MNT_DETACH);
}

bool CTmpfsMount::FillUpTo(const std::string& strFiller, size_t nLeft) const
{
    struct statvfs st { };
    if (statvfs(m_strPath.c_str(), &st) != 0)
        return false;
    const unsigned long long nFree = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
    if (nFree <= nLeft)
        return true;
    const int fd = open(strFiller.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat stFile { };
    // Allocation starts at the filler's present end, so a repeated call extends it: with 100000
    // bytes free and nLeft 30000, it asks for 70000 more.
    const bool bFilled =
        fstat(fd, &stFile) == 0 && posix_fallocate(fd, stFile.st_size, static_cast<off_t>(nFree - nLeft)) == 0;
    close(fd);
    return bFilled;
}

} // namespace ztest
