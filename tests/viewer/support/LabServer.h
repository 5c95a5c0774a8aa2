#pragma once
// ZandrelSrv in the lab for a viewer test: the lab of tests/lab comes up
// with lab-switch, the calling thread (the GUI thread of the test program)
// moves into the lab's service namespace, a server folder is written with
// lab-switch in the database and settings that reach it (community
// "public", discovery over 10.77.2.0/24, one-second SNMP time-outs, no sweeps of
// local networks), and the daemon starts there. Windows the test opens on
// that thread talk to this daemon and read its folder.
//
// One per test program, in a *LabTest.cpp (run whole, so all its cases
// share it):
//   static void SetUpTestSuite() { g_pServer = CLabServer::Start(g_strWhyNot); }
//   static void TearDownTestSuite() { g_pServer.reset(); }
//   void SetUp() override { ZANDREL_REQUIRE_LAB(g_pServer, g_strWhyNot); }
#include "tests/support/LabSession.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"

#include <functional>
#include <memory>
#include <string>

class CLabServer {
public:
    static constexpr const char* kSwitchMac = "0016E3000100"; // lab-switch
    static constexpr const char* kSwitchIp = "10.77.2.1";
    static constexpr const char* kDeadIp = "10.77.9.9"; // answers nothing

    // fnAdjust, when given, changes the server folder's content before it
    // is written (more devices, other settings). agents: the lab's agents
    // ("lab-switch" unless more are needed). nullptr with the reason when
    // the lab, the folder or the daemon did not come up.
    static std::unique_ptr<CLabServer> Start(std::string& strWhyNot,
                                             const std::function<void(FixtureServer&)>& fnAdjust = {},
                                             const std::string& strAgents = "lab-switch");
    // Stops the daemon, then takes the lab down.
    ~CLabServer();

    CTestDaemon& Daemon() { return *m_pDaemon; }
    const CTestDaemon& Daemon() const { return *m_pDaemon; }
    ViewerSettingsTarget Target() const { return m_pDaemon->Target(); }
    std::string State() const { return m_pDaemon->State(); }
    const CLabSession& Lab() const { return *m_pLab; }

    // The settings as the daemon holds them now (its settings file).
    CZandrelDoc Settings() const;

private:
    CLabServer() = default;
    std::unique_ptr<CLabSession> m_pLab; // destroyed last
    std::unique_ptr<CTestDaemon> m_pDaemon;
};
