// One pass of the forwarding-table scanner over 100 simulated switches of
// 1,000 forwarding rows each, in the lab: wall time of the pass, and the
// scanner's own processor time per forwarding row (the agents run in other
// processes). Each switch has 48 bridge ports, the standard forwarding table
// and the VLAN-aware one with the same 1,000 MACs (200 spread over 47 access
// ports, 800 behind the uplink, port 48), as most switches answer both; all
// switches see the same hosts. Four snmpsim processes serve 25 addresses
// each (10.77.13.1 to 10.77.13.100). First-run pacing (a row takes at least
// 1 ms). Runs the lab, so it needs root (run it from the source tree or set
// ZANDREL_SOURCE_DIR), inside `unshare --net --mount`. Arguments: the worker
// counts to measure (default 16).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/forwarding/ScanMacThread.h"
#include "tests/support/LabSession.h"

namespace {

constexpr int kSwitches = 100;
constexpr int kRows = 1000;
constexpr int kPorts = 48;
constexpr int kAgentProcesses = 4;
const std::string kNet = "10.77.13.";

std::string Address(int i)
{
    return kNet + std::to_string(i + 1);
}

std::string MacOf(int i)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "0016E3%06X", 0x200000 + i);
    return sz;
}

std::string OidOfMac(const std::string& strMac)
{
    std::string str;
    for (size_t i = 0; i < 12; i += 2)
        str += "." + std::to_string(std::stoi(strMac.substr(i, 2), nullptr, 16));
    return str;
}

void WriteSwitchData(const std::filesystem::path& file)
{
    std::vector<std::pair<std::vector<int>, std::string>> lines;
    auto add = [&lines](const std::string& strOid, const std::string& strRest) {
        std::vector<int> key;
        for (size_t pos = 0; pos < strOid.size();) {
            size_t dot = strOid.find('.', pos);
            if (dot == std::string::npos)
                dot = strOid.size();
            key.push_back(std::stoi(strOid.substr(pos, dot - pos)));
            pos = dot + 1;
        }
        lines.emplace_back(key, strOid + "|" + strRest);
    };
    add("1.3.6.1.2.1.1.1.0", "4|Zandrel bench switch, 1000 forwarding rows");
    add("1.3.6.1.2.1.1.2.0", "6|1.3.6.1.4.1.8072.3.2.10");
    for (int p = 1; p <= kPorts; ++p) {
        add("1.3.6.1.2.1.17.1.4.1.1." + std::to_string(p), "2|" + std::to_string(p));
        add("1.3.6.1.2.1.17.1.4.1.2." + std::to_string(p), "2|" + std::to_string(p));
    }
    for (int i = 0; i < kRows; ++i) {
        const std::string strMac = MacOf(i);
        const std::string strIndex = OidOfMac(strMac);
        const std::string strPort = std::to_string(i < 200 ? 1 + i % (kPorts - 1) : kPorts);
        std::string strHex = strMac;
        std::transform(strHex.begin(), strHex.end(), strHex.begin(), [](unsigned char c) { return std::tolower(c); });
        add("1.3.6.1.2.1.17.4.3.1.1" + strIndex, "4x|" + strHex);
        add("1.3.6.1.2.1.17.4.3.1.2" + strIndex, "2|" + strPort);
        add("1.3.6.1.2.1.17.4.3.1.3" + strIndex, "2|3");
        add("1.3.6.1.2.1.17.7.1.2.2.1.2.1" + strIndex, "2|" + strPort);
        add("1.3.6.1.2.1.17.7.1.2.2.1.3.1" + strIndex, "2|3");
    }
    std::sort(lines.begin(), lines.end());
    std::ofstream out(file);
    for (const auto& [key, line] : lines)
        out << line << '\n';
}

bool Shell(const std::string& strCommand)
{
    return std::system(strCommand.c_str()) == 0;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The process's processor time so far, split into user and kernel time, and
// the times its threads gave up the processor to wait.
struct CpuUse {
    double dUser = 0;
    double dSystem = 0;
    long nWaits = 0;

    static CpuUse Now()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return {static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6,
                static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6,
                usage.ru_nvcsw};
    }
    double Total() const { return dUser + dSystem; }
    CpuUse operator-(const CpuUse& o) const { return {dUser - o.dUser, dSystem - o.dSystem, nWaits - o.nWaits}; }
};

bool StartAgents(CLabSession& lab, CSnmpRequester& snmp)
{
    const std::string strLan = lab.Var("LAB_LAN_NS");
    const std::filesystem::path dir = lab.Var("LAB_DIR");
    const std::filesystem::path data = dir / "fdb-bench-data";
    std::filesystem::create_directories(data);
    WriteSwitchData(data / "public.snmprec");
    {
        std::ofstream batch(dir / "fdb-bench-addresses");
        for (int i = 0; i < kSwitches; ++i)
            batch << "addr add " << Address(i) << "/16 dev br0\n";
    }
    if (!Shell("ip -n " + strLan + " -batch '" + (dir / "fdb-bench-addresses").string() + "'")
        || !Shell("ip netns exec " + strLan + " sysctl -q -w net.ipv4.ip_unprivileged_port_start=0"))
        return false;
    for (int p = 0; p < kAgentProcesses; ++p) {
        // Each process builds its index in a folder of its own.
        const std::filesystem::path cache = dir / ("fdb-bench-cache-" + std::to_string(p));
        std::filesystem::create_directories(cache);
        if (!Shell("chown -R nobody:nogroup '" + cache.string() + "'"))
            return false;
        std::string strCommand = "snmpsimd --v2c-arch --data-dir='" + data.string() + "' --cache-dir='" + cache.string()
            + "' --process-user=nobody --process-group=nogroup --logging-method=null";
        for (int i = p; i < kSwitches; i += kAgentProcesses)
            strCommand += " --agent-udpv4-endpoint=" + Address(i) + ":161";
        // The pid file in the lab's folder makes the lab's "down" stop it.
        const std::string strPid = (dir / ("fdb-bench-" + std::to_string(p) + ".pid")).string();
        if (!Shell("ip netns exec " + strLan + " setsid " + strCommand + " </dev/null >/dev/null 2>&1 & echo $! > '"
                   + strPid + "'"))
            return false;
    }
    for (int i = 0; i < kSwitches; ++i) {
        SnmpQueryEntry entry;
        entry.SetOid("1.3.6.1.2.1.1.1.0");
        const auto tGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (!snmp.Query(SNMP_QUERY_GET, Address(i).c_str(), "public", 500, 0, 1, 0, &entry))
            if (std::chrono::steady_clock::now() > tGiveUp)
                return false;
    }
    return true;
}

// The query object's own cost: processor time of one walk step of three
// columns, without the scanner around it.
void MeasureQuery(CSnmpRequester& snmp)
{
    const int nSteps = 4000;
    std::vector<SnmpQueryEntry> table(3);
    const CpuUse cpu0 = CpuUse::Now();
    const auto t0 = std::chrono::steady_clock::now();
    for (int n = 0; n < nSteps; ++n) {
        if (n % kRows == 0)
            for (int i = 0; i < 3; ++i)
                table[static_cast<size_t>(i)].SetOid("1.3.6.1.2.1.17.7.1.2.2.1." + std::to_string(i + 1));
        snmp.Query(SNMP_QUERY_GETNEXT, Address(0).c_str(), "public", 1000, 1, 3, 13, table.data());
    }
    const CpuUse cpu = CpuUse::Now() - cpu0;
    std::printf("  query object alone: %.3f ms a step, %.1f us cpu a step (user %.1f, kernel %.1f)\n",
                Seconds(std::chrono::steady_clock::now() - t0) * 1000 / nSteps, cpu.Total() * 1e6 / nSteps,
                cpu.dUser * 1e6 / nSteps, cpu.dSystem * 1e6 / nSteps);
    std::fflush(stdout);
}

void Measure(CLabSession& lab, CSnmpRequester& snmp, const std::shared_ptr<CZandrelDoc>& pDoc, int nWorkers)
{
    CZandrelFrm frm;
    frm.m_strProgramFolder = (std::filesystem::path(lab.Var("LAB_DIR")) / "fdb-bench-state").string();
    std::filesystem::create_directories(frm.m_strProgramFolder);
    auto pSettings = std::make_shared<CZandrelDoc>(*pDoc);
    pSettings->m_bScanPerformance = nWorkers > 1 ? 1 : 0;
    pSettings->m_nMacScanThreads = nWorkers;
    frm.SetDoc(pSettings);
    for (int i = 0; i < kSwitches; ++i) {
        char szMac[16];
        std::snprintf(szMac, sizeof szMac, "0016E3%06X", 0x300000 + i);
        auto pDevice = std::make_unique<CDbItem>();
        pDevice->m_strMac = szMac;
        pDevice->m_strIpList = Address(i);
        pDevice->m_strCommunity = "public";
        pDevice->m_strSysObjectId = "1.3.6.1.4.1.8072.3.2.10";
        pDevice->m_bActive = 1;
        frm.AddDevice(szMac, std::move(pDevice));
        for (int p = 1; p <= kPorts; ++p) {
            auto pPort = std::make_unique<CDbItem>();
            pPort->m_strPortDevice = szMac;
            pPort->m_strPortIfIndex = std::to_string(p);
            frm.AddPort(std::string(szMac) + "/" + std::to_string(p), std::move(pPort));
        }
    }
    CScanMacThread scanner;
    scanner.m_ctx.m_pHost = &frm;
    scanner.m_ctx.m_pSnmp = &snmp;

    // Requests per switch: the bridge ports, three columns of the standard
    // table one by one, the VLAN-aware table, each walk with its last step.
    const long long nRequests = static_cast<long long>(kSwitches) * ((kPorts + 1) + 3 * (kRows + 1) + (kRows + 1));
    const long long nForwardingRows = 2LL * kSwitches * kRows;
    for (const char* pszPass : {"first pass", "second pass"}) {
        const CpuUse cpu0 = CpuUse::Now();
        const auto t0 = std::chrono::steady_clock::now();
        scanner.RunPass();
        const double dWall = Seconds(std::chrono::steady_clock::now() - t0);
        const CpuUse cpu = CpuUse::Now() - cpu0;
        const double dRows = static_cast<double>(nForwardingRows);
        std::printf(
            "  workers %2d  %-11s wall %7.2f s  %6.0f requests/s  cpu %6.2f s  %5.1f us cpu per forwarding row"
            " (user %.1f, kernel %.1f; %.2f waits)  nodes %zu  uplink count %s\n",
            nWorkers, pszPass, dWall, static_cast<double>(nRequests) / dWall, cpu.Total(), cpu.Total() * 1e6 / dRows,
            cpu.dUser * 1e6 / dRows, cpu.dSystem * 1e6 / dRows, static_cast<double>(cpu.nWaits) / dRows,
            frm.m_pmapNodes->GetCount(),
            frm.m_pmapPorts->Lookup(std::string("0016E3300000/") + std::to_string(kPorts))->m_strPortMacCount.c_str());
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> arrWorkers;
    for (int i = 1; i < argc; ++i)
        arrWorkers.push_back(std::clamp(std::atoi(argv[i]), 1, 64));
    if (arrWorkers.empty())
        arrWorkers.push_back(16);

    std::string strWhyNot;
    auto pLab = CLabSession::Start("none", strWhyNot);
    if (!pLab) {
        std::printf("fdb_pass_bench skipped: %s\n", strWhyNot.c_str());
        return 0;
    }
    auto pDoc = std::make_shared<CZandrelDoc>();
    pDoc->SetFirstRunValues();
    CSnmpRequester snmp([pDoc] { return pDoc; }, pLab->Var("LAB_DIR"));
    if (!StartAgents(*pLab, snmp)) {
        std::printf("fdb_pass_bench: the agents did not start\n");
        return 1;
    }
    std::printf(
        "%d switches x %d forwarding rows (standard and VLAN-aware tables: %d rows a switch), %d bridge ports\n",
        kSwitches, kRows, 2 * kRows, kPorts);
    MeasureQuery(snmp);
    for (int nWorkers : arrWorkers)
        Measure(*pLab, snmp, pDoc, nWorkers);
    return 0;
}
