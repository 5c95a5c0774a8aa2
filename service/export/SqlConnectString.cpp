#include "service/export/SqlConnectString.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kDatabaseFileMode = 0640;

// The part of the text from the first occurrence of strKey (searched in the
// upper-cased copy) up to and including its ";", with ";" added when the
// text ends first; empty when the key is missing. strValue gets the value.
std::string CopyPart(std::string_view strText, std::string_view strUpper, std::string_view strKey,
                     std::string* pValue = nullptr)
{
    const size_t nStart = strUpper.find(strKey);
    if (nStart == std::string_view::npos)
        return {};
    const size_t nEnd = strText.find(';', nStart);
    const std::string_view strPart =
        strText.substr(nStart, nEnd == std::string_view::npos ? std::string_view::npos : nEnd - nStart);
    if (pValue != nullptr)
        *pValue = std::string(strPart.substr(strKey.size()));
    return std::string(strPart) + ";";
}

} // namespace

CSqlConnectString BuildSqlConnectString(std::string_view strConnection)
{
    std::string strUpper(strConnection);
    std::transform(strUpper.begin(), strUpper.end(), strUpper.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    CSqlConnectString result;
    if (strUpper.find("SERVER=") != std::string::npos) {
        result.nKind = SQL_DATABASE_SERVER;
        result.strConnect = std::string("Driver={") + kServerDriver + "};";
        for (std::string_view strKey : {"SERVER=", "PORT=", "DATABASE=", "UID=", "PWD=", "SSLMODE="})
            result.strConnect += CopyPart(strConnection, strUpper, strKey);
        // A failed statement rolls back its whole transaction, as the export
        // does itself: the driver then sets no savepoint around each
        // statement.
        result.strConnect += "Protocol=7.4-1;";
        return result;
    }
    result.nKind = SQL_DATABASE_SQLITE;
    result.strConnect = std::string("Driver={") + kSqliteDriver + "};"
        + CopyPart(strConnection, strUpper, "DATABASE=", &result.strDatabaseFile) + "NoCreat=1;";
    return result;
}

int PrepareSqliteFile(const std::string& strPath)
{
    if (strPath.empty() || strPath[0] != '/')
        return EINVAL;
    // A missing file is made here, so that the driver never makes one
    // through a link; an existing one is left as it is.
    const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kDatabaseFileMode);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    if (errno != EEXIST)
        return errno;
    struct stat st { };
    if (::lstat(strPath.c_str(), &st) != 0)
        return errno;
    if (S_ISLNK(st.st_mode))
        return ELOOP;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return ENOTSUP;
    return 0;
}
