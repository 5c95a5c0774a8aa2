/*
 * Turns a node file into pairs of MAC and target, and decides which texts count as an address or a
 * host name. ReadNodeFile only delivers raw pieces; its callback can pass each one to
 * ParseNodeFileLine, which splits it, reduces the MAC to bare digits and checks the rest with
 * IsAddressOrHostName. No state is kept between calls.
 */
#include "service/scan/nodes/NodeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::string_view kSeparators = "\t\r\n;, ";
constexpr std::string_view kBlanks = " \t\r\n\v\f";

bool IsDigits(std::string_view str)
{
    return !str.empty() && str.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsDottedAddress(std::string_view str)
{
    int nParts = 0;
    while (true) {
        const size_t dot = str.find('.');
        const std::string_view strPart = str.substr(0, dot);
        // The length test comes before std::stoi, which therefore sees at most three digits and
        // cannot overflow. Leading zeros pass, so "010" counts as 10.
        if (!IsDigits(strPart) || strPart.size() > 3 || std::stoi(std::string(strPart)) > 255)
            return false;
        ++nParts;
        if (dot == std::string_view::npos)
            break;
        str.remove_prefix(dot + 1);
    }
    return nParts == 4;
}

bool IsHostName(std::string_view str)
{
    // One closing dot is allowed, as in "host.example."; a second would leave an empty label,
    // which is refused below.
    if (!str.empty() && str.back() == '.')
        str.remove_suffix(1);
    if (str.empty() || str.size() > 253)
        return false;
    bool bAllNumeric = true;
    while (true) {
        const size_t dot = str.find('.');
        const std::string_view strLabel = str.substr(0, dot);
        if (strLabel.empty() || strLabel.size() > 63 || strLabel.front() == '-' || strLabel.back() == '-')
            return false;
        for (char c : strLabel)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                return false;
        bAllNumeric = bAllNumeric && IsDigits(strLabel);
        if (dot == std::string_view::npos)
            break;
        str.remove_prefix(dot + 1);
    }
    return !bAllNumeric;
}

} // namespace

bool IsAddressOrHostName(std::string_view str)
{
    return IsDottedAddress(str) || IsHostName(str);
}

std::optional<NodeFileLine> ParseNodeFileLine(std::string_view strLine)
{
    // The MAC ends at the first separator, and a blank is one: "00 11 22 33 44 55" yields only
    // "00" and the line is refused.
    const size_t nSplit = strLine.find_first_of(kSeparators);
    if (nSplit == std::string_view::npos)
        return std::nullopt;
    NodeFileLine line;
    for (char c : strLine.substr(0, nSplit)) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F'))
            line.strMac += u;
    }
    if (line.strMac.size() != 12)
        return std::nullopt;
    std::string_view strRest = strLine.substr(nSplit + 1);
    const size_t nFirst = strRest.find_first_not_of(kBlanks);
    if (nFirst == std::string_view::npos)
        return std::nullopt;
    // strRest holds at least one character that is not blank here, so find_last_not_of cannot
    // fail.
    strRest = strRest.substr(nFirst, strRest.find_last_not_of(kBlanks) - nFirst + 1);
    if (!IsAddressOrHostName(strRest))
        return std::nullopt;
    line.strTarget = std::string(strRest);
    return line;
}

bool ReadNodeFile(const std::string& strPath, const std::function<void(std::string_view)>& fnLine)
{
    // O_NONBLOCK: a FIFO put in the file's place must not hold the scanner.
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st { };
    // Testing the open descriptor, not the path, ensures that the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Once fdopen succeeds the stream owns fd and fclose closes it; only the failure paths close
    // fd directly.
    FILE* pFile = ::fdopen(fd, "r");
    if (!pFile) {
        ::close(fd);
        return false;
    }
    char szPiece[1024];
    // The view points into szPiece, which the next fgets overwrites, so fnLine must copy what it
    // keeps. A line end stays in the piece.
    while (std::fgets(szPiece, sizeof szPiece, pFile))
        fnLine(std::string_view(szPiece, std::strlen(szPiece)));
    std::fclose(pFile);
    return true;
}
