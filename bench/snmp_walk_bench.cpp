// Walk speed of CSnmpRequester::Query against net-snmp's snmpwalk: both walk
// the lab's generated 10,000-row column (SNMPv1 GETNEXT, no pacing) on one
// snmpsim agent, a few times each in turn; prints the medians, the client's
// own processor time per request, and the ratios of wall time and of that
// processor time (snmpwalk's includes its start). Runs the lab, so it needs
// root (run it from the source tree or set ZANDREL_SOURCE_DIR), inside
// `unshare --net --mount`. Argument: the number of walks of each (default 3).
#include "service/snmp/SnmpRequester.h"
#include "tests/support/LabSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

const char* const kColumn = "1.3.6.1.4.1.8072.9999.1.1.2"; // 11 arcs

double CpuSeconds(int who)
{
    rusage ru {};
    getrusage(who, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec)
        + static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int nReps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::string strWhyNot;
    auto pLab = CLabSession::Start("bench10k", strWhyNot);
    if (!pLab) {
        std::printf("snmp_walk_bench skipped: %s\n", strWhyNot.c_str());
        return 0;
    }
    const std::string strAgent = pLab->Var("LAB_AGENT_bench10k");
    CSnmpRequester snmp([] { return std::shared_ptr<const CZandrelDoc>(); });
    const std::string strSnmpwalk =
        "snmpwalk -v1 -c public -t 5 -r 1 -On -Oq " + strAgent + " " + kColumn + " > /dev/null";

    auto WalkQuery = [&] {
        SnmpQueryEntry entry;
        entry.SetOid(kColumn);
        int nRows = 0;
        while (snmp.Query(SNMP_QUERY_GETNEXT, strAgent.c_str(), "public", 5000, 1, 1, 11, &entry))
            ++nRows;
        return nRows;
    };
    if (WalkQuery() != 10000 || std::system(strSnmpwalk.c_str()) != 0) { // warm-up and check
        std::printf("snmp_walk_bench: the lab's table did not walk whole\n");
        return 1;
    }

    std::vector<double> queryWall, queryCpu, walkWall, walkCpu;
    for (int i = 0; i < nReps; ++i) {
        double t0 = Now(), c0 = CpuSeconds(RUSAGE_SELF);
        int nRows = WalkQuery();
        queryWall.push_back(Now() - t0);
        queryCpu.push_back(CpuSeconds(RUSAGE_SELF) - c0);
        if (nRows != 10000) {
            std::printf("snmp_walk_bench: Query walked %d rows\n", nRows);
            return 1;
        }
        t0 = Now();
        c0 = CpuSeconds(RUSAGE_CHILDREN);
        if (std::system(strSnmpwalk.c_str()) != 0)
            return 1;
        walkWall.push_back(Now() - t0);
        walkCpu.push_back(CpuSeconds(RUSAGE_CHILDREN) - c0);
    }
    const double qW = Median(queryWall), qC = Median(queryCpu), wW = Median(walkWall), wC = Median(walkCpu);
    // Both send one GETNEXT per row and one more that leaves the column.
    const double dRequests = 10001;
    std::printf("10000-row walk, median of %d:\n", nReps);
    std::printf("  Query    wall %.3f s  client cpu %.3f s  (%.1f us/row wall, %.1f us cpu per request)\n", qW, qC,
                qW * 100, qC * 1e6 / dRequests);
    std::printf("  snmpwalk wall %.3f s  client cpu %.3f s  (%.1f us/row wall, %.1f us cpu per request)\n", wW, wC,
                wW * 100, wC * 1e6 / dRequests);
    std::printf("  ratio Query/snmpwalk: wall %.3f  client cpu %.3f\n", qW / wW, wC > 0 ? qC / wC : 0.0);
    return 0;
}
