// zandrel-nodeinfo: one pass of the name, users and type scanners over nodes
// at the given addresses, for the lab's checks and for timing.
//
//   zandrel-nodeinfo [-a USER/DOMAIN/PASSWORD] [-s names,users,types] [-x PATTERN]... ADDRESS...
//
// Each address becomes a node (MAC 0000000000nn). Prints one line per node,
// "ADDRESS name=NAME users=USERS type=TYPE", and one line per pass,
// "pass SCANNER MILLISECONDS". Exit status: 0 done, 2 usage.
#include "common/settings/ZandrelDoc.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/nodes/ScanNamesThread.h"
#include "service/scan/nodes/ScanTypesThread.h"
#include "service/scan/nodes/ScanUsersThread.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

template <class T>
void Wire(T& thread, CZandrelFrm& frm)
{
    // A bare pointer: frm must outlive the scanner object.
    thread.m_ctx.m_pHost = &frm;
}

template <class F>
void Timed(const char* pszName, F&& f)
{
    // The steady clock keeps the figure right when the system time is changed during a pass.
    auto start = std::chrono::steady_clock::now();
    f();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("pass %s %lld\n", pszName, static_cast<long long>(ms.count()));
    // Flushed so that each pass shows as soon as it ends, even when the output is a pipe.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    CZandrelDoc doc;
    // No settings file is read here: these values and the options below are all that main sets in
    // the document.
    doc.m_arrNodeTypeNames = {"L3 Device", "L2 Device", "Router", "Server", "Workstation", "Printer", "Unknown"};
    doc.m_bTypesRouters = doc.m_bTypesPrinters = 1;
    std::string strScans = "names,users,types";
    int c;
    while ((c = getopt(argc, argv, "a:s:x:")) != -1) {
        std::string strArg = optarg;
        if (c == 'a') {
            // Splits at the first two slashes, so the last part may hold more of them: u/d/p/q
            // gives user u, domain d and password p/q. Without any slash, n1 + 1 wraps to 0 and
            // the second search finds nothing either.
            size_t n1 = strArg.find('/'), n2 = strArg.find('/', n1 + 1);
            if (n1 == std::string::npos || n2 == std::string::npos)
                return 2;
            doc.m_strUsersScanUser = strArg.substr(0, n1);
            doc.m_strUsersScanDomain = strArg.substr(n1 + 1, n2 - n1 - 1);
            doc.m_strUsersScanPassword = strArg.substr(n2 + 1);
        } else if (c == 's') {
            strScans = strArg;
        } else if (c == 'x') {
            doc.m_arrUsersExclude.push_back(strArg);
        } else {
            // getopt has already printed its own message about the bad option.
            return 2;
        }
    }
    if (optind >= argc) {
        std::fprintf(stderr,
                     "usage: zandrel-nodeinfo [-a USER/DOMAIN/PASSWORD] [-s names,users,types] "
                     "[-x PATTERN]... ADDRESS...\n");
        return 2;
    }

    CZandrelFrm frm;
    std::vector<std::string> arrKeys;
    for (int i = optind; i < argc; ++i) {
        char szMac[13];
        // Numbered in hex from 1, by place on the command line: the tenth address gets
        // 00000000000A. Twelve digits and the closing zero fill the 13 bytes.
        std::snprintf(szMac, sizeof(szMac), "%012X", i - optind + 1);
        auto pNode = std::make_unique<CDbItem>();
        pNode->m_strNodeMac = szMac;
        pNode->m_strNodeIp = argv[i];
        frm.AddNode(szMac, std::move(pNode));
        // The node itself has been moved into the worker; its key is kept to find it again after
        // the passes, in the order the addresses were given.
        arrKeys.push_back(szMac);
    }
    // A plain substring search: an unknown name in -s is ignored, and the passes run as names,
    // users, types whatever order it lists.
    auto has = [&](const char* pszScan) { return strScans.find(pszScan) != std::string::npos; };
    if (has("names")) {
        CScanNamesThread names;
        Wire(names, frm);
        Timed("names", [&] { names.ScanOnce(doc); });
    }
    // Each scanner lives only in its own block, so one is destroyed before the next is made.
    if (has("users")) {
        CScanUsersThread users;
        Wire(users, frm);
        Timed("users", [&] { users.ScanOnce(doc); });
    }
    if (has("types")) {
        CScanTypesThread types;
        Wire(types, frm);
        Timed("types", [&] { types.ScanOnce(doc); });
    }
    for (const std::string& strKey : arrKeys) {
        const CDbItem* pNode = frm.m_pmapNodes->Lookup(strKey);
        std::printf("%s name=%s users=%s type=%s\n", pNode->m_strNodeIp.c_str(), pNode->m_strNodeName.c_str(),
                    pNode->m_strNodeUsers.c_str(), pNode->m_strNodeType.c_str());
    }
    return 0;
}
