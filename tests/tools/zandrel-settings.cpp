// zandrel-settings: writes a settings file for the lab's tests.
//
//   zandrel-settings FILE [--first-run] NAME=VALUE... [@ARGS]...
//
// Starts from a document whose members are all empty or 0 (every scanner and
// discovery source off), or with --first-run from the values the service
// writes on its first start, and sets the named members: integers and texts by
// "NAME=VALUE", list members by appending each "NAME+=ENTRY". "@ARGS" reads
// more of them from the file ARGS, one a line (for lists too long for a
// command line). Every member the file stores after the version is known,
// by the name the document lists it under.
// Exit status: 0 written, 2 usage or an unknown name.
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <unistd.h>
#include <vector>

#include "common/settings/ZandrelDoc.h"

namespace {

using Members = std::map<std::string, CZandrelDoc::SettingRef, std::less<>>;

// The members the file stores after the version, by the names the document
// lists them under.
Members MembersOf(CZandrelDoc& doc)
{
    Members members;
    doc.ForEachSettingRef([&](std::string_view strName, const CZandrelDoc::SettingRef& ref,
                              const CZandrelDoc::SettingTraits&) { members.emplace(strName, ref); });
    return members;
}

bool Set(const Members& members, const std::string& strArg)
{
    size_t nEq = strArg.find('=');
    if (nEq == std::string::npos || nEq == 0)
        return false;
    const bool bAppend = strArg[nEq - 1] == '+';
    const auto it = members.find(std::string_view(strArg).substr(0, bAppend ? nEq - 1 : nEq));
    if (it == members.end())
        return false;
    const CZandrelDoc::SettingRef& member = it->second;
    const std::string strValue = strArg.substr(nEq + 1);
    if (bAppend) {
        auto* pList = std::get_if<std::vector<std::string>*>(&member);
        if (pList)
            (*pList)->push_back(strValue);
        return pList != nullptr;
    }
    if (auto* pText = std::get_if<std::string*>(&member)) {
        **pText = strValue;
        return true;
    }
    auto* pNumber = std::get_if<int32_t*>(&member);
    int32_t n = 0;
    auto [p, ec] = std::from_chars(strValue.data(), strValue.data() + strValue.size(), n);
    if (!pNumber || ec != std::errc() || p != strValue.data() + strValue.size())
        return false;
    **pNumber = n;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zandrel-settings FILE [--first-run] NAME=VALUE...\n");
        return 2;
    }
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    int nFirst = 2;
    if (argc > 2 && std::string(argv[2]) == "--first-run") {
        doc.SetFirstRunValues();
        ++nFirst;
    }
    const Members members = MembersOf(doc);
    for (int i = nFirst; i < argc; ++i) {
        std::vector<std::string> arrArgs;
        if (argv[i][0] == '@') {
            std::ifstream in(argv[i] + 1);
            if (!in) {
                std::perror(argv[i] + 1);
                return 2;
            }
            for (std::string strLine; std::getline(in, strLine);)
                arrArgs.push_back(strLine);
        } else {
            arrArgs.emplace_back(argv[i]);
        }
        for (const std::string& strArg : arrArgs)
            if (!Set(members, strArg)) {
                std::fprintf(stderr, "zandrel-settings: cannot set '%s'\n", strArg.c_str());
                return 2;
            }
    }
    const std::string bytes = doc.Store();
    int fd = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0640);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::close(fd) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
