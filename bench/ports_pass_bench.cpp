// One pass of the ports scanner over 200 simulated switches of 52 ports in
// the lab, with the first-run pacing (1 ms per interface row), against the
// pacing-bound limit rows x 1 ms / workers. Two kinds of agent serve the
// switches on the lab's LAN side, four processes of 50 addresses each:
// snmpsim with a 52-port recording whose counters grow (10.77.7.1 to
// 10.77.7.200), and snmpd answering for 52 interfaces of the LAN namespace
// (10.77.6.1 to 10.77.6.200), which shows the scanner's own cost when the
// agent is fast. Runs the lab, so it needs root (run it from the source tree
// or set ZANDREL_SOURCE_DIR), inside `unshare --net --mount`. Arguments: the
// worker counts to measure (default 1, the first-run value); each gets two
// passes per agent kind, the first creating the ports and the second
// updating them.
#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/interfaces/ScanPortsThread.h"
#include "tests/support/LabSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Address() numbers the switches from 1 in the last octet, so 200 of them end at .200 and the
// count has to stay within one octet.
constexpr int kSwitches = 200;
// StartSnmpd builds its interfaces in pairs from this number, so it has to be even: an odd count
// would leave the namespace one row short of it.
constexpr int kPorts = 52;
constexpr int kAgentProcesses = 4;

std::string Address(const std::string& strNet, int i)
{
    return strNet + std::to_string(i + 1);
}

// A 52-port switch for snmpsim: 48 ports of 1 Gbit/s and 4 of 10 Gbit/s,
// counters growing at set rates.
void WriteSwitchData(const std::filesystem::path& file)
{
    // Each line is kept with its identifier as numbers, because snmpsim needs its recording in
    // identifier order. Sorted as text, column 10 would come before column 2; compared as vectors,
    // 2 comes before 10.
    std::vector<std::pair<std::vector<int>, std::string>> lines;
    auto add = [&lines](const std::string& strOid, const std::string& strRest) {
        std::vector<int> key;
        size_t pos = 0;
        // Cuts the identifier at its dots. The last part has no dot after it, so the end of the
        // string stands in for one, and the step past it ends the loop. An empty part would make
        // stoi throw.
        while (pos < strOid.size()) {
            size_t dot = strOid.find('.', pos);
            if (dot == std::string::npos)
                dot = strOid.size();
            key.push_back(std::stoi(strOid.substr(pos, dot - pos)));
            pos = dot + 1;
        }
        lines.emplace_back(key, strOid + "|" + strRest);
    };
    add("1.3.6.1.2.1.1.1.0", "4|Zandrel bench switch, 52 ports");
    add("1.3.6.1.2.1.1.2.0", "6|1.3.6.1.4.1.8072.3.2.10");
    // Grows by 100 a second, as a count of hundredths does, starting at 1,000 seconds. StartAgents
    // asks for this object to learn whether an agent answers.
    add("1.3.6.1.2.1.1.3.0", "67:numeric|rate=100,initial=100000");
    add("1.3.6.1.2.1.2.1.0", "2|" + std::to_string(kPorts));
    for (int i = 1; i <= kPorts; ++i) {
        const std::string n = "." + std::to_string(i);
        const bool bTen = i > 48;
        char mac[16];
        // Port 52 gets 0016e3000034. Measure numbers its devices from 0x100000 under the same
        // prefix, so no port shares an address with a device.
        std::snprintf(mac, sizeof mac, "0016e3%06x", i);
        add("1.3.6.1.2.1.2.2.1.1" + n, "2|" + std::to_string(i));
        add("1.3.6.1.2.1.2.2.1.2" + n, "4|Port " + std::to_string(i));
        add("1.3.6.1.2.1.2.2.1.3" + n, "2|6");
        // The speed in bit/s is a 32-bit value and cannot hold 10 Gbit/s, so those ports report
        // its maximum, and the real speed stands in the Mbit/s column below as 10000.
        add("1.3.6.1.2.1.2.2.1.5" + n, bTen ? "66|4294967295" : "66|1000000000");
        add("1.3.6.1.2.1.2.2.1.6" + n, std::string("4x|") + mac);
        add("1.3.6.1.2.1.2.2.1.7" + n, "2|1");
        add("1.3.6.1.2.1.2.2.1.8" + n, "2|1");
        add("1.3.6.1.2.1.2.2.1.9" + n, "67|100");
        // The rates rise with the port number, so the ports differ: port 1 takes in 1,000 octets a
        // second and port 52 takes in 52,000, with half of that going out.
        add("1.3.6.1.2.1.2.2.1.10" + n, "65:numeric|rate=" + std::to_string(1000 * i) + ",initial=0");
        add("1.3.6.1.2.1.2.2.1.14" + n, "65|0");
        add("1.3.6.1.2.1.2.2.1.16" + n, "65:numeric|rate=" + std::to_string(500 * i) + ",initial=0");
        add("1.3.6.1.2.1.31.1.1.1.3" + n, "65:numeric|rate=10,initial=0");
        add("1.3.6.1.2.1.31.1.1.1.15" + n, bTen ? "66|10000" : "66|1000");
    }
    std::sort(lines.begin(), lines.end());
    std::ofstream out(file);
    for (const auto& [key, line] : lines)
        out << line << '\n';
}

// True only for exit status 0. For a command line that puts a process in the background this is
// the status of what follows the "&", so it tells nothing about the process itself.
bool Shell(const std::string& strCommand)
{
    return std::system(strCommand.c_str()) == 0;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Times the polling part of a pass: from the first device poll's start to
// the last one's end.
class CTimedPortsThread : public CScanPortsThread {
public:
    // Guards the two times below when workers poll devices at the same moment.
    std::mutex m_cs;
    // The default value means that no poll has begun. Measure puts both times back to it before
    // each pass; otherwise the second pass would be timed from the start of the first.
    std::chrono::steady_clock::time_point m_tFirst {};
    std::chrono::steady_clock::time_point m_tLast {};

protected:
    void PollDevice(const PortPollTarget& target) override
    {
        {
            // The lock is released before the poll itself. Held through it, the workers would poll
            // one after another and the measurement would show no gain from more of them.
            std::lock_guard lock(m_cs);
            if (m_tFirst == std::chrono::steady_clock::time_point {})
                m_tFirst = std::chrono::steady_clock::now();
        }
        CScanPortsThread::PollDevice(target);
        std::lock_guard lock(m_cs);
        m_tLast = std::max(m_tLast, std::chrono::steady_clock::now());
    }
};

// Holds what the runs share: the lab's names, the first-run settings and one SNMP requester. An
// agent kind has to be started before StepTime or Measure is called on its addresses, and the lab
// has to outlive the bench.
class CBench {
public:
    CBench(CLabSession& lab)
        : m_strLan(lab.Var("LAB_LAN_NS")),
          m_dir(lab.Var("LAB_DIR"))
    {
        m_pDoc->SetFirstRunValues();
    }

    // Gives the LAN side the switches' addresses.
    bool AddAddresses(const std::string& strNet, const std::string& strName)
    {
        const std::filesystem::path batch = m_dir / (strName + "-addresses");
        {
            // The inner block closes the stream, so the whole batch is on disk before ip reads it.
            std::ofstream out(batch);
            for (int i = 0; i < kSwitches; ++i)
                out << "addr add " << Address(strNet, i) << "/16 dev br0\n";
        }
        // Without its force option, ip stops at the first line that fails and the call returns
        // false. Adding an address twice is such a failure, so each prefix can be added once per
        // lab.
        return Shell("ip -n " + m_strLan + " -batch '" + batch.string() + "'");
    }

    // Starts the agent processes, each on its share of the addresses; their
    // pid files in the lab's folder make the lab's "down" stop them.
    bool StartAgents(const std::string& strNet, const std::string& strName,
                     const std::function<std::string(int, const std::vector<std::string>&)>& command)
    {
        for (int p = 0; p < kAgentProcesses; ++p) {
            std::vector<std::string> arrAddresses;
            // Deals the addresses out in turn: process 1 gets .2, .6, .10 and so on up to .198,
            // which is 50 of the 200.
            for (int i = p; i < kSwitches; i += kAgentProcesses)
                arrAddresses.push_back(Address(strNet, i));
            const std::string strPid = (m_dir / (strName + "-" + std::to_string(p) + ".pid")).string();
            // ip netns exec and setsid each replace themselves with the command after them, so $!
            // is the agent's own process id as long as the agent stays in the foreground.
            if (!Shell("ip netns exec " + m_strLan + " setsid " + command(p, arrAddresses)
                       + " </dev/null >/dev/null 2>&1 & echo $! > '" + strPid + "'"))
                return false;
        }
        // The shell has only launched the agents, so each address is asked until it answers. The
        // 180 seconds count anew for each address, and at least one query is sent before the limit
        // is looked at.
        for (int i = 0; i < kSwitches; ++i) {
            SnmpQueryEntry entry;
            entry.SetOid("1.3.6.1.2.1.1.3.0");
            const auto tGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(180);
            while (!m_snmp.Query(SNMP_QUERY_GET, Address(strNet, i).c_str(), "public", 500, 0, 1, 0, &entry))
                if (std::chrono::steady_clock::now() > tGiveUp)
                    return false;
        }
        return true;
    }

    bool StartSnmpsim(const std::string& strNet)
    {
        const std::filesystem::path data = m_dir / "bench-snmpsim-data";
        const std::filesystem::path cache = m_dir / "bench-snmpsim-cache";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(cache);
        // snmpsim picks a recording by the community name, so the file has to be called after the
        // "public" that the queries use.
        WriteSwitchData(data / "public.snmprec");
        // The agents run as nobody, who may neither bind port 161 nor write to a folder made by
        // root. The sysctl and the change of owner allow both, and must come before the start.
        if (!AddAddresses(strNet, "bench-snmpsim")
            || !Shell("ip netns exec " + m_strLan + " sysctl -q -w net.ipv4.ip_unprivileged_port_start=0")
            || !Shell("chown -R nobody:nogroup '" + cache.string() + "'"))
            return false;
        return StartAgents(strNet, "bench-snmpsim", [&](int, const std::vector<std::string>& arrAddresses) {
            std::string str = "snmpsimd --v2c-arch --data-dir='" + data.string() + "' --cache-dir='" + cache.string()
                + "' --process-user=nobody --process-group=nogroup --logging-method=null";
            for (const std::string& strAddress : arrAddresses)
                str += " --agent-udpv4-endpoint=" + strAddress + ":161";
            return str;
        });
    }

    // snmpd answers with the interfaces of the LAN namespace: lo, br0, lan0,
    // one more bridge and 24 veth pairs make 52 rows.
    bool StartSnmpd(const std::string& strNet)
    {
        const std::filesystem::path dir = m_dir / "bench-snmpd";
        std::filesystem::create_directories(dir);
        {
            std::ofstream links(dir / "links");
            links << "link add benchbr type bridge\n";
            // (52 - 4) / 2 = 24 pairs, and each pair adds two rows.
            for (int i = 1; i <= (kPorts - 4) / 2; ++i)
                links << "link add bencha" << i << " type veth peer name benchb" << i << "\n";
            std::ofstream conf(dir / "snmpd.conf");
            conf << "rocommunity public 10.77.0.0/16\n";
        }
        if (!Shell("ip -n " + m_strLan + " -batch '" + (dir / "links").string() + "'")
            || !AddAddresses(strNet, "bench-snmpd"))
            return false;
        return StartAgents(strNet, "bench-snmpd", [&](int p, const std::vector<std::string>& arrAddresses) {
            // Each process keeps its own state folder and log, and no smux port.
            const std::filesystem::path state = dir / ("state-" + std::to_string(p));
            std::filesystem::create_directories(state);
            // With -f snmpd stays in the foreground, which keeps the process id written by
            // StartAgents valid. With -C it reads no configuration but the file named by -c.
            std::string str = "env SNMP_PERSISTENT_DIR='" + state.string() + "' MIBS= snmpd -f -C -I -smux -c '"
                + (dir / "snmpd.conf").string() + "' -LF 0-4 '" + (state / "snmpd.log").string() + "' ";
            for (size_t i = 0; i < arrAddresses.size(); ++i)
                str += (i ? "," : "") + std::string("udp:") + arrAddresses[i] + ":161";
            return str;
        });
    }

    // The mean time of one walk step (twelve identifiers) to one agent.
    double StepTime(const std::string& strAddress)
    {
        std::vector<SnmpQueryEntry> table(12);
        const int nSteps = 2000;
        const auto t0 = std::chrono::steady_clock::now();
        // The identifiers are set again in every step, so all 2,000 steps ask for the same thing:
        // the entries after row 1 of eleven columns, and the uptime, whose instance .0 follows the
        // bare identifier. The mean includes the cost of setting them.
        for (int n = 0; n < nSteps; ++n) {
            for (int i = 0; i < 11; ++i)
                table[static_cast<size_t>(i)].SetOid("1.3.6.1.2.1.2.2.1." + std::to_string(i + 1) + ".1");
            table[11].SetOid("1.3.6.1.2.1.1.3");
            m_snmp.Query(SNMP_QUERY_GETNEXT, strAddress.c_str(), "public", 1000, 1, 12, 0, table.data());
        }
        return Seconds(std::chrono::steady_clock::now() - t0) / nSteps;
    }

    // Every worker count gets a new frame and port thread, so its first pass has ports to create
    // again, while the agents keep running from one count to the next.
    void Measure(const std::string& strAgent, const std::string& strNet, int nWorkers)
    {
        CZandrelFrm frm;
        frm.m_strProgramFolder = (m_dir / "bench-state").string();
        std::filesystem::create_directories(frm.m_strProgramFolder);
        // A copy, so the worker count reaches only this frame. The shared requester goes on
        // reading the first-run settings in m_pDoc.
        auto pSettings = std::make_shared<CZandrelDoc>(*m_pDoc);
        pSettings->m_bScanPerformance = nWorkers > 1 ? 1 : 0;
        pSettings->m_nPortScanThreads = nWorkers;
        frm.SetDoc(pSettings);
        for (int i = 0; i < kSwitches; ++i) {
            auto pDevice = std::make_unique<CDbItem>();
            char mac[16];
            std::snprintf(mac, sizeof mac, "0016E3%06X", 0x100000 + i);
            pDevice->m_strMac = mac;
            pDevice->m_strIpList = Address(strNet, i);
            pDevice->m_strCommunity = "public";
            pDevice->m_strSysObjectId = "1.3.6.1.4.1.8072.3.2.10";
            pDevice->m_bActive = 1;
            frm.AddDevice(mac, std::move(pDevice));
        }
        CTimedPortsThread ports;
        ports.m_ctx.m_pHost = &frm;
        ports.m_ctx.m_pSnmp = &m_snmp;

        // One worker: 200 x 52 x 0.001 = 10.4 s; four workers: 2.6 s. A ratio of 1 means that the
        // pass took no longer than its pacing.
        const double dLimit = kSwitches * kPorts * 0.001 / nWorkers;
        for (const char* pszPass : {"first pass", "second pass"}) {
            ports.m_tFirst = ports.m_tLast = {};
            const auto t0 = std::chrono::steady_clock::now();
            ports.RunPass();
            const double dWall = Seconds(std::chrono::steady_clock::now() - t0);
            // Read without the lock, which relies on RunPass returning after its last poll has
            // ended.
            const double dPolls = Seconds(ports.m_tLast - ports.m_tFirst);
            std::printf("  %-7s workers %2d  %-11s  polls %7.3f s  ratio %6.3f  whole pass %7.3f s  ratio %6.3f"
                        "  (limit %.3f s, %zu ports)\n",
                        strAgent.c_str(), nWorkers, pszPass, dPolls, dPolls / dLimit, dWall, dWall / dLimit, dLimit,
                        frm.m_pmapPorts->GetCount());
            std::fflush(stdout);
        }
    }

private:
    std::string m_strLan;
    std::filesystem::path m_dir;
    std::shared_ptr<CZandrelDoc> m_pDoc = std::make_shared<CZandrelDoc>();
    // Declared last because members are built in this order: its initialiser uses m_dir, and its
    // callback hands out m_pDoc.
    CSnmpRequester m_snmp {[this] { return m_pDoc; }, m_dir.string()};
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> arrWorkers;
    // Text that is no number counts as 0 and becomes 1, and 200 becomes 64. Measure divides by the
    // count, so it must not be 0.
    for (int i = 1; i < argc; ++i)
        arrWorkers.push_back(std::clamp(std::atoi(argv[i]), 1, 64));
    if (arrWorkers.empty())
        arrWorkers.push_back(1);

    std::string strWhyNot;
    // Where the lab cannot start, the bench prints the reason and exits with 0, as a skip; agents
    // that fail to start later make it exit with 1.
    auto pLab = CLabSession::Start("none", strWhyNot);
    if (!pLab) {
        std::printf("ports_pass_bench skipped: %s\n", strWhyNot.c_str());
        return 0;
    }
    CBench bench(*pLab);
    std::printf("%d switches x %d ports = %d rows; pacing of the first-run settings (1 ms per row)\n", kSwitches,
                kPorts, kSwitches * kPorts);
    const struct {
        const char* pszAgent;
        const char* pszNet;
        bool (CBench::*pStart)(const std::string&);
    } agents[] = {{"snmpd", "10.77.6.", &CBench::StartSnmpd}, {"snmpsim", "10.77.7.", &CBench::StartSnmpsim}};
    for (const auto& a : agents) {
        if (!(bench.*a.pStart)(a.pszNet)) {
            std::printf("ports_pass_bench: the %s agents did not start\n", a.pszAgent);
            return 1;
        }
        std::printf("  %-7s one walk step: %.3f ms\n", a.pszAgent, bench.StepTime(std::string(a.pszNet) + "1") * 1000);
        for (int nWorkers : arrWorkers)
            bench.Measure(a.pszAgent, a.pszNet, nWorkers);
    }
    return 0;
}
