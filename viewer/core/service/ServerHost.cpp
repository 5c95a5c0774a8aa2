/*
 * Finds the computer that serves a folder by matching the folder's path against this process's
 * mount table. The mountinfo text is cut into lines and fields, the entry with the longest mount
 * point above the folder is chosen, and the host is taken from that entry's source in the way its
 * file system type writes it. An empty host means a local folder, and is also the result when the
 * table cannot be read or the source has no host in the expected form.
 */
#include "viewer/core/service/ServerHost.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes as \ooo.
std::string Unescape(std::string_view str)
{
    std::string out;
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '\\' && i + 3 < str.size()) {
            const std::string_view oct = str.substr(i + 1, 3);
            if (oct.find_first_not_of("01234567") == std::string_view::npos) {
                // Three octal digits make one byte: \040 gives 0*64 + 4*8 + 0 = 32, a blank. A
                // backslash without three such digits after it is copied as it stands.
                out += char((oct[0] - '0') * 64 + (oct[1] - '0') * 8 + (oct[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += str[i];
    }
    return out;
}

// The views point into the text behind strLine and must not outlive it. A run of blanks counts as
// one separator, so no field is empty.
std::vector<std::string_view> Fields(std::string_view strLine)
{
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < strLine.size()) {
        const size_t nStart = strLine.find_first_not_of(' ', i);
        if (nStart == std::string_view::npos)
            break;
        size_t nEnd = strLine.find(' ', nStart);
        if (nEnd == std::string_view::npos)
            nEnd = strLine.size();
        fields.push_back(strLine.substr(nStart, nEnd - nStart));
        i = nEnd;
    }
    return fields;
}

// True when strFolder is strMountPoint or lies below it.
bool IsUnder(std::string_view strFolder, std::string_view strMountPoint)
{
    // The root already ends in the slash that the boundary test below looks for, so it needs its
    // own case.
    if (strMountPoint == "/")
        return !strFolder.empty() && strFolder.front() == '/';
    if (strFolder.substr(0, strMountPoint.size()) != strMountPoint)
        return false;
    // The prefix must end at a path boundary: /mnt/data holds /mnt/data/x but not /mnt/database,
    // where the next character is 'b'.
    return strFolder.size() == strMountPoint.size() || strFolder[strMountPoint.size()] == '/';
}

std::string HostBeforeColon(std::string_view strSource)
{
    // "[v6 address]:/path" or "host:/path", perhaps with "user@" first.
    const size_t nAt = strSource.find('@');
    // An '@' after the first colon belongs to the path, as in "host:/a@b", and is left alone.
    if (nAt != std::string_view::npos && nAt < strSource.find(':'))
        strSource.remove_prefix(nAt + 1);
    // The brackets are handled before the colon search, because a v6 address has colons of its
    // own.
    if (!strSource.empty() && strSource.front() == '[') {
        const size_t nClose = strSource.find(']');
        return nClose == std::string_view::npos ? std::string() : std::string(strSource.substr(1, nClose - 1));
    }
    const size_t nColon = strSource.find(':');
    return nColon == std::string_view::npos ? std::string() : std::string(strSource.substr(0, nColon));
}

std::string HostOfShare(std::string_view strSource)
{
    // "//server/share" (also with backslashes).
    if (strSource.size() < 3 || (strSource[0] != '/' && strSource[0] != '\\')
        || (strSource[1] != '/' && strSource[1] != '\\'))
        return {};
    strSource.remove_prefix(2);
    return std::string(strSource.substr(0, strSource.find_first_of("/\\")));
}

std::string HostOfMount(const MountEntry& mount)
{
    const std::string& t = mount.strFsType;
    if (t == "nfs" || t == "nfs4" || t == "fuse.sshfs" || t == "sshfs")
        return HostBeforeColon(mount.strSource);
    if (t == "cifs" || t == "smb3" || t == "smbfs")
        return HostOfShare(mount.strSource);
    return {};
}

} // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view strText)
{
    std::vector<MountEntry> arrMounts;
    while (!strText.empty()) {
        size_t nEnd = strText.find('\n');
        const std::string_view strLine = strText.substr(0, nEnd);
        strText.remove_prefix(nEnd == std::string_view::npos ? strText.size() : nEnd + 1);

        // id parent major:minor root mount-point options [optional...] - type source super-options
        const std::vector<std::string_view> fields = Fields(strLine);
        // Six fixed fields come first and the number of optional ones varies, so the search for
        // the dash starts at index 6. With no optional fields the dash is field 6, the type 7 and
        // the source 8.
        size_t nDash = 6;
        while (nDash < fields.size() && fields[nDash] != "-")
            ++nDash;
        if (nDash + 2 >= fields.size())
            continue;
        MountEntry mount;
        mount.strMountPoint = Unescape(fields[4]);
        mount.strFsType = Unescape(fields[nDash + 1]);
        mount.strSource = Unescape(fields[nDash + 2]);
        arrMounts.push_back(std::move(mount));
    }
    return arrMounts;
}

std::vector<MountEntry> ReadMountTable()
{
    std::ifstream in("/proc/self/mountinfo");
    if (!in)
        return {};
    const std::string strText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseMountInfo(strText);
}

std::string ServerHostOf(const std::string& strFolder, const std::vector<MountEntry>& arrMounts)
{
    const MountEntry* pHolder = nullptr;
    for (const MountEntry& mount : arrMounts) {
        // The longest mount point wins, and >= lets a later mount over the same point replace the
        // earlier one it hides.
        if (IsUnder(strFolder, mount.strMountPoint)
            && (!pHolder || mount.strMountPoint.size() >= pHolder->strMountPoint.size()))
            pHolder = &mount;
    }
    return pHolder ? HostOfMount(*pHolder) : std::string();
}

std::string ServerHostOf(const std::string& strFolder)
{
    std::string strPath = strFolder;
    // With a null buffer realpath allocates the result, which free must release. When it fails,
    // the path is used as given.
    std::unique_ptr<char, decltype(&std::free)> pReal(::realpath(strFolder.c_str(), nullptr), &std::free);
    if (pReal)
        strPath = pReal.get();
    return ServerHostOf(strPath, ReadMountTable());
}
