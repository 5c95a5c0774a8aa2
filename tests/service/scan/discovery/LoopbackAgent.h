#pragma once
// Test fixtures on loopback: a real snmpd started for the test, and free
// UDP ports. Loopback addresses other than 127.0.0.1 stand for other hosts.
#include <string>
#include <vector>

// A UDP port that is free on the address now.
int FreeUdpPort(const std::string& strAddress);

class CLoopbackSnmpd {
public:
    // Starts snmpd on each address at one port with the snmpd.conf lines
    // given; false when it does not answer within 20 s.
    bool Start(const std::vector<std::string>& arrAddresses, const std::vector<std::string>& arrConfLines);
    ~CLoopbackSnmpd();

    int m_nPort = 0;
    std::string m_strDir;

private:
    int m_pid = -1;
};
