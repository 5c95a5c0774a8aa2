// zandrel-snmp: GET, walk and trap through CSnmpRequester, for the lab's checks.
//
//   zandrel-snmp [options] get ADDRESS OID...
//   zandrel-snmp [options] next ADDRESS OID          one GETNEXT step: "OID = VALUE"
//   zandrel-snmp [options] walk ADDRESS OID          one row "OID = VALUE" per line
//   zandrel-snmp [options] trap ADDRESS OID VALUE [OID VALUE]...
// Options:
//   -c COMMUNITY    SNMPv1 community (default "public"); "SNMP/V3" for SNMPv3
//   -t MS -r N      time-out per try in milliseconds (default 1000), retries (default 1)
//   -d DEPTH        arcs a walked identifier must share (default: those of OID)
//   -x              octet strings as hexadecimal (MAC columns)
//   -u USER -l LEVEL(1-3) -a AUTH(1-3) -A PASS -p PRIV(1-6) -X PASS -n CONTEXT -e ENGINEHEX
//   -E ENTERPRISE   trap enterprise identifier
//   -s DIR          folder of the SNMPv3 boot counter (default: the state folder)
// Exit status: 0 answered, 1 no answer, 2 usage.
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: zandrel-snmp [-c community] [-t ms] [-r retries] [-d depth] [-x] "
                 "[-u user -l level -a auth -A pass -p priv -X pass -n context -e engine] [-E enterprise] "
                 "[-s statedir] get|next|walk|trap ADDRESS OID [VALUE]...\n");
    return 2;
}

int Number(const char* text)
{
    int n = 0;
    std::from_chars(text, text + std::strlen(text), n);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    auto pDoc = std::make_shared<CZandrelDoc>();
    pDoc->m_nSnmpV3Model = 3;
    pDoc->m_nSnmpV3Level = 1;
    std::string strCommunity = "public", strStateDir;
    int nTimeout = 1000, nRetries = 1, nDepth = -1;
    bool bHex = false;
    int opt;
    while ((opt = getopt(argc, argv, "c:t:r:d:xu:l:a:A:p:X:n:e:E:s:")) != -1) {
        switch (opt) {
        case 'c':
            strCommunity = optarg;
            break;
        case 't':
            nTimeout = Number(optarg);
            break;
        case 'r':
            nRetries = Number(optarg);
            break;
        case 'd':
            nDepth = Number(optarg);
            break;
        case 'x':
            bHex = true;
            break;
        case 'u':
            pDoc->m_strSnmpV3User = optarg;
            break;
        case 'l':
            pDoc->m_nSnmpV3Level = Number(optarg);
            break;
        case 'a':
            pDoc->m_nSnmpV3AuthProtocol = Number(optarg);
            break;
        case 'A':
            pDoc->m_strSnmpV3AuthPassword = optarg;
            break;
        case 'p':
            pDoc->m_nSnmpV3PrivProtocol = Number(optarg);
            break;
        case 'X':
            pDoc->m_strSnmpV3PrivPassword = optarg;
            break;
        case 'n':
            pDoc->m_strSnmpV3Context = optarg;
            break;
        case 'e':
            pDoc->m_strSnmpV3EngineId = optarg;
            break;
        case 'E':
            pDoc->m_bTrapEnterprise = 1;
            pDoc->m_strTrapEnterpriseOid = optarg;
            break;
        case 's':
            strStateDir = optarg;
            break;
        default:
            return Usage();
        }
    }
    if (argc - optind < 3)
        return Usage();
    const std::string strOp = argv[optind];
    const char* pszAddress = argv[optind + 1];
    char** args = argv + optind + 2;
    const int nArgs = argc - optind - 2;

    std::shared_ptr<const CZandrelDoc> pSnapshot = pDoc;
    CSnmpRequester snmp([pSnapshot] { return pSnapshot; }, strStateDir);
    const char* pszCommunity = strCommunity.c_str();

    if (strOp == "get") {
        std::vector<SnmpQueryEntry> table(static_cast<size_t>(nArgs));
        for (int i = 0; i < nArgs; ++i) {
            table[static_cast<size_t>(i)].SetOid(args[i]);
            table[static_cast<size_t>(i)].m_bHexValue = bHex;
        }
        if (!snmp.Query(SNMP_QUERY_GET, pszAddress, pszCommunity, nTimeout, nRetries, nArgs, 0, table.data()))
            return 1;
        for (const auto& entry : table)
            std::printf("%s = %s\n", entry.m_szOid, entry.m_szValue);
        return 0;
    }
    if (strOp == "next" && nArgs == 1) {
        auto pEntry = std::make_unique<SnmpQueryEntry>();
        pEntry->SetOid(args[0]);
        pEntry->m_bHexValue = bHex;
        if (!snmp.Query(SNMP_QUERY_GETNEXT, pszAddress, pszCommunity, nTimeout, nRetries, 1, std::max(nDepth, 0),
                        pEntry.get()))
            return 1;
        std::printf("%s = %s\n", pEntry->m_szOid, pEntry->m_szValue);
        return 0;
    }
    if (strOp == "walk" && nArgs == 1) {
        auto pEntry = std::make_unique<SnmpQueryEntry>();
        pEntry->SetOid(args[0]);
        pEntry->m_bHexValue = bHex;
        if (nDepth < 0) { // the arcs of the request
            nDepth = 1;
            for (const char* p = args[0] + (args[0][0] == '.'); *p; ++p)
                nDepth += *p == '.';
        }
        int nRows = 0;
        while (snmp.Query(SNMP_QUERY_GETNEXT, pszAddress, pszCommunity, nTimeout, nRetries, 1, nDepth, pEntry.get())) {
            std::printf("%s = %s\n", pEntry->m_szOid, pEntry->m_szValue);
            ++nRows;
        }
        return nRows > 0 ? 0 : 1;
    }
    if (strOp == "trap" && nArgs >= 2 && nArgs % 2 == 0) {
        std::vector<SnmpQueryEntry> table(static_cast<size_t>(nArgs / 2));
        for (size_t i = 0; i < table.size(); ++i) {
            table[i].SetOid(args[2 * i]);
            table[i].SetValue(args[2 * i + 1]);
        }
        return snmp.Query(SNMP_QUERY_TRAP, pszAddress, pszCommunity, nTimeout, nRetries, static_cast<int>(table.size()),
                          0, table.data())
            ? 0
            : 1;
    }
    return Usage();
}
