// Labels: daemon
// Service control against the real daemon, started by the test in a network
// namespace of its own on a fixture folder: the direct backend's state,
// "Run a Scan Now", stop and start; the same asked by a user the daemon
// does not admit; and a remote server, which is never acted on.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/support/WaitLimit.h"
#include "tests/viewer/support/TestDaemon.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/service/ServiceControl.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class ServiceControlDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        FixtureServer fixture;
        fixture.Generate(4, 3, 10);
        if (!(m_pDaemon = CTestDaemon::ForTest(&fixture)))
            return;
        // The viewer shows the same data.
        const CDatabaseFile& db = fixture.m_database;
        m_hub.AdoptDatabase(MakeHubDevices(CloneDbMap(db.m_mapDevices), fixture.m_settings),
                            MakeHubPorts(CloneDbMap(db.m_mapPorts)), MakeHubNodes(CloneDbMap(db.m_mapNodes)));
        ASSERT_GT(m_hub.Counters().nTotalNodes, 0u);
        ASSERT_TRUE(m_pDaemon->Start()) << m_pDaemon->Log();
        m_target = m_pDaemon->ControlTarget();
    }

    bool DatabaseExists() const
    {
        struct stat st { };
        return ::stat((m_pDaemon->State() + "/Zandrel.db").c_str(), &st) == 0;
    }

    // The hub as the fixture's data left it.
    void ExpectHubUnchanged()
    {
        const HubCounters counters = m_hub.Counters();
        EXPECT_EQ(counters.nTotalDevices, 4u);
        EXPECT_EQ(counters.nTotalPorts, 12u);
        EXPECT_EQ(counters.nTotalNodes, 10u);
        EXPECT_TRUE(m_hub.SetNodes(MakeHubNodes({}))); // no refusal pending
    }

    std::unique_ptr<CTestDaemon> m_pDaemon;
    ServiceControlTarget m_target;
    CDataHub m_hub;
};

TEST_F(ServiceControlDaemon, ScanNowStopAndStartOfTheLocalService)
{
    CServiceControl control(m_target);
    EXPECT_FALSE(control.IsRemote());
    EXPECT_EQ(control.IsServerRunning(), 1);

    int nStarted = 0;
    ASSERT_TRUE(control.RunScanNow(m_hub, [&] { ++nStarted; }));
    EXPECT_EQ(nStarted, 1);
    // The viewer's data is empty at once, every figure 0, and the nodes a
    // reload read before the reset are refused once.
    EXPECT_EQ(m_hub.CopyDevices()->Total() + m_hub.CopyPorts()->Total() + m_hub.CopyNodes()->Total(), 0u);
    const HubCounters counters = m_hub.Counters();
    for (uint64_t n : {counters.nTotalDevices, counters.nActiveDevices, counters.nInactiveDevices, counters.nTotalNodes,
                       counters.nDirectNodes, counters.nIndirectNodes, counters.nUnlocatedNodes})
        EXPECT_EQ(n, 0u);
    EXPECT_FALSE(m_hub.SetNodes(MakeHubNodes({})));
    EXPECT_TRUE(m_hub.SetNodes(MakeHubNodes({})));
    // The daemon throws its database away and starts again in its process.
    ASSERT_TRUE(m_pDaemon->WaitForLog("Service started", 2, kWaitLimit)) << m_pDaemon->Log();
    EXPECT_FALSE(DatabaseExists());

    EXPECT_TRUE(control.StopServer()) << m_pDaemon->Log();
    EXPECT_EQ(control.IsServerRunning(), 0);
    EXPECT_TRUE(m_pDaemon->WaitForLog("Service stopped", 1, kWaitLimit));

    // Started by the viewer: by its full path, detached, on the same folders.
    EXPECT_TRUE(control.StartServer());
    EXPECT_EQ(control.IsServerRunning(), 1);
}

TEST_F(ServiceControlDaemon, AUserTheDaemonDoesNotAdmitReadsMinusOneAndResetsNothing)
{
    // The folders open to everyone, and the socket too: the daemon's own
    // peer check is what refuses (as the group's socket mode refuses first).
    ::chmod(m_pDaemon->Root().c_str(), 0755);
    ::chmod((m_pDaemon->Root() + "/run").c_str(), 0755);
    ::chmod(m_pDaemon->Socket().c_str(), 0666);

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
            || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(100);
        CServiceControl control(m_target);
        int nFaults = 0;
        nFaults |= control.IsServerRunning() == -1 ? 0 : 1;
        nFaults |= control.RunScanNow(m_hub, {}) ? 2 : 0;
        nFaults |= m_hub.Counters().nTotalDevices != 4 ? 4 : 0;
        ::_exit(nFaults);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: state not -1, 2: scan now succeeded, 4: data emptied";
    ExpectHubUnchanged();
    // Both denials were made; the log says so once a minute per user.
    EXPECT_TRUE(m_pDaemon->WaitForLog("denied for uid 65534", 1, kWaitLimit)) << m_pDaemon->Log();
    EXPECT_EQ(m_pDaemon->CountInLog("denied for uid 65534"), 1) << m_pDaemon->Log();
    EXPECT_EQ(m_pDaemon->CountInLog("Service started"), 1);
    EXPECT_TRUE(DatabaseExists());
}

TEST_F(ServiceControlDaemon, ARemoteServerIsNeverActedOn)
{
    m_target.strServerHost = "fileserver";
    CServiceControl control(m_target);
    EXPECT_TRUE(control.IsRemote());
    EXPECT_EQ(control.IsServerRunning(), -1);
    EXPECT_FALSE(control.StopServer());
    EXPECT_FALSE(control.StartServer());
    EXPECT_FALSE(control.RunScanNow(m_hub, {}));
    EXPECT_FALSE(control.SendCode(1));
    ExpectHubUnchanged();

    // The local daemon runs on, its database in place.
    m_target.strServerHost.clear();
    EXPECT_EQ(CServiceControl(m_target).IsServerRunning(), 1);
    EXPECT_EQ(m_pDaemon->CountInLog("Service started"), 1);
    EXPECT_EQ(m_pDaemon->CountInLog("Service stopped"), 0);
    EXPECT_TRUE(DatabaseExists());
}

} // namespace
