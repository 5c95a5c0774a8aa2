/*
 * Runs a real snmpd as a child process on loopback addresses for a test and finds the UDP port it
 * listens on. Start writes the configuration into a fresh temporary directory, forks the agent and
 * probes it until it answers. The destructor stops the child and then removes the directory, also
 * after a Start that returned false.
 */
#include "LoopbackAgent.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "service/scan/discovery/SwitchProber.h"

int FreeUdpPort(const std::string& strAddress)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a {};
    // The port stays 0, so bind lets the kernel choose a free one, which getsockname then writes
    // back into the same structure.
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, strAddress.c_str(), &a.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool CLoopbackSnmpd::Start(const std::vector<std::string>& arrAddresses, const std::vector<std::string>& arrConfLines)
{
    // mkdtemp replaces the six X in place, so this must be a writable array.
    char szDir[] = "/tmp/zandrel-snmpd-XXXXXX";
    if (::mkdtemp(szDir) == nullptr)
        return false;
    m_strDir = szDir;
    // The port is known to be free on the first address only, yet snmpd opens it on all of them.
    m_nPort = FreeUdpPort(arrAddresses.front());
    {
        // The inner block closes the stream, so the file is complete before snmpd reads it.
        std::ofstream conf(m_strDir + "/snmpd.conf");
        for (const auto& line : arrConfLines)
            conf << line << "\n";
    }
    std::string strListen;
    for (const auto& a : arrAddresses)
        strListen += (strListen.empty() ? "" : ",") + ("udp:" + a + ":" + std::to_string(m_nPort));
    m_pid = ::fork();
    if (m_pid == 0) {
        ::setenv("SNMP_PERSISTENT_DIR", m_strDir.c_str(), 1);
        ::setenv("MIBS", "", 1);
        std::string strConf = m_strDir + "/snmpd.conf";
        std::string strLog = m_strDir + "/snmpd.log";
        ::execl("/usr/sbin/snmpd", "snmpd", "-f", "-C", "-c", strConf.c_str(), "-Lf", strLog.c_str(), strListen.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait for an answer to a probe.
    CSwitchProber prober;
    prober.m_nAgentPort = static_cast<uint16_t>(m_nPort);
    // At most 100 tries of 200 ms each give the 20 s limit.
    for (int i = 0; i < 100; ++i) {
        auto arr = prober.Probe({{arrAddresses.front(), "public"}}, false, std::chrono::milliseconds(200));
        if (!arr.empty())
            return true;
    }
    return false;
}

CLoopbackSnmpd::~CLoopbackSnmpd()
{
    // The pid is -1 without a child, and kill with -1 would signal every process it may reach.
    // Waiting for the exit keeps snmpd from writing into the directory while it is removed.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    std::error_code ec;
    if (!m_strDir.empty())
        std::filesystem::remove_all(m_strDir, ec);
}
