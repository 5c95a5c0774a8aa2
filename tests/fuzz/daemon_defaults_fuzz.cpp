// libFuzzer target for the viewer's reading of the daemon's defaults file
// (/etc/default/zandrelsrv, which the unit takes the daemon's environment
// from): the input is the file. Each of the three folder variables gets
// the value of the last line that sets it, as the unit's environment has
// it (lines NAME=value with blanks around either, "#" and ";" comments, a
// value in matching quotes), or stays unset; nothing else of the
// environment changes; a variable the environment holds already is kept.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/Paths.h"

extern char** environ;

namespace {

constexpr const char* kNames[] = {"ZANDREL_STATE_DIR", "ZANDREL_HANDOFF_DIR", "ZANDREL_RUNTIME_DIR"};

std::string_view Trimmed(std::string_view s)
{
    const size_t nFirst = s.find_first_not_of(" \t\r");
    if (nFirst == std::string_view::npos)
        return {};
    return s.substr(nFirst, s.find_last_not_of(" \t\r") - nFirst + 1);
}

// What the environment holds for the name as the folders are taken from it
// (unset and empty alike), as C strings carry it (up to a zero byte).
std::string Held(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue ? pszValue : "";
}

// The environment without the three folder variables.
std::multiset<std::string> OtherVariables()
{
    std::multiset<std::string> setOthers;
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string_view strEntry(*p);
        const std::string_view strName = strEntry.substr(0, strEntry.find('='));
        if (strName != kNames[0] && strName != kNames[1] && strName != kNames[2])
            setOthers.emplace(strEntry);
    }
    return setOthers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The file lives in memory; its path is opened afresh by each read.
    static const int fd = ::memfd_create("zandrelsrv", MFD_CLOEXEC);
    static const std::string strPath = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, pData, nSize, 0) != static_cast<ssize_t>(nSize))
        std::abort();
    const std::string_view strFile(reinterpret_cast<const char*>(pData), nSize);

    std::map<std::string, std::string> mapWant;
    for (size_t nLine = 0; nLine <= strFile.size();) {
        const size_t nEnd = std::min(strFile.find('\n', nLine), strFile.size());
        const std::string_view strLine = Trimmed(strFile.substr(nLine, nEnd - nLine));
        nLine = nEnd + 1;
        const size_t nEq = strLine.find('=');
        if (strLine.empty() || strLine[0] == '#' || strLine[0] == ';' || nEq == std::string_view::npos)
            continue;
        std::string_view strValue = Trimmed(strLine.substr(nEq + 1));
        if (strValue.size() >= 2 && (strValue[0] == '"' || strValue[0] == '\'') && strValue.back() == strValue[0])
            strValue = strValue.substr(1, strValue.size() - 2);
        mapWant[std::string(Trimmed(strLine.substr(0, nEq)))] = std::string(strValue.substr(0, strValue.find('\0')));
    }

    for (const char* pszName : kNames)
        ::unsetenv(pszName);
    const std::multiset<std::string> setOthers = OtherVariables();
    zpath::AdoptDaemonFolders(strPath);
    for (const char* pszName : kNames) {
        if (Held(pszName) != mapWant[pszName])
            std::abort();
    }
    if (OtherVariables() != setOthers)
        std::abort();

    // The environment wins.
    for (const char* pszName : kNames)
        ::setenv(pszName, "/mine", 1);
    zpath::AdoptDaemonFolders(strPath);
    for (const char* pszName : kNames) {
        if (Held(pszName) != "/mine")
            std::abort();
    }
    return 0;
}
