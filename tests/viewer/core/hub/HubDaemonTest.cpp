// A device removal against the real service, which hub_daemon_test.sh
// runs in a network namespace of its own: the service takes the removal,
// the hub refuses the reload that still holds the device, and the reload
// after the service's next save lacks it too. Without the service the
// removal fails and the hub stays as it was.
#include "tests/viewer/support/FixtureServer.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "platform/ControlClient.h"
#include "platform/ControlProtocol.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class ServiceProcess {
public:
    // Starts the service with the folders of the environment; its output
    // goes to strLog.
    explicit ServiceProcess(const std::string& strLog)
    {
        const std::string strProgram = std::string(ZANDREL_BINARY_DIR) + "/service/ZandrelSrv";
        m_pid = ::fork();
        if (m_pid == 0) {
            int fd = ::open(strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execl(strProgram.c_str(), strProgram.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~ServiceProcess() { Stop(); }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int nStatus = 0;
        ::waitpid(m_pid, &nStatus, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

fs::file_time_type WrittenAt(const fs::path& path)
{
    std::error_code ec;
    return fs::last_write_time(path, ec);
}

TEST(HubDaemon, ARemovalReachesTheServiceAndTheDeviceStaysAway)
{
    if (!std::getenv("ZANDREL_HUB_DAEMON"))
        GTEST_SKIP() << "run by hub_daemon_test.sh inside a network namespace of its own";
    const std::string strState = std::getenv("ZANDREL_STATE_DIR");
    const std::string strRun = std::getenv("ZANDREL_RUNTIME_DIR");
    FixtureServer fixture;
    fixture.BuildSmallNetwork();
    fixture.WriteTo(strState);

    ViewerSettingsTarget target;
    target.strServerPath = strState;
    target.strHandOffFolder = std::getenv("ZANDREL_HANDOFF_DIR");
    target.strControlSocket = strRun + "/control";
    target.strVersion = kZandrelVersion;
    target.retryWait = 200ms;

    ServiceProcess service(strState + "/../service.log");
    // Ready once it takes code 135 (it reads its settings file again).
    const bool bUp = WaitUntil([&] {
        uint32_t nStatus = 1;
        return zctl::SendControlCode(zctl::SVC_CONTROL_APPLY_SETTINGS, nStatus, target.strControlSocket) == 0
            && nStatus == zctl::kAccepted;
    });
    ASSERT_TRUE(bUp) << "the service did not come up";

    CDataHub hub;
    hub.SetServer(target);
    ASSERT_TRUE(ReloadHubSettings(hub));
    ASSERT_TRUE(hub.LoadDatabase({1, 1ms}).bLoaded);
    const std::string strKey = FixtureServer::kSmallActive;
    ASSERT_NE(hub.CopyDevices()->m_map.Lookup(strKey), nullptr);

    ASSERT_EQ(hub.RemoveDevices({strKey}), std::vector<std::string> {strKey});
    EXPECT_EQ(hub.CopyDevices()->m_map.Lookup(strKey), nullptr);
    for (const auto& [strPort, pPort] : hub.CopyPorts()->m_map)
        EXPECT_NE(pPort->m_strPortDevice, strKey) << strPort;
    const CDbItem* pNode = hub.CopyNodes()->m_map.Lookup("N-DIRECT");
    ASSERT_NE(pNode, nullptr);
    EXPECT_TRUE(pNode->m_strNodeDevice.empty());
    EXPECT_TRUE(pNode->m_strNodeIfIndex.empty());
    EXPECT_TRUE(pNode->m_strNodeConnection.empty());

    // The next reload is refused, whatever the file holds now.
    const fs::path database = fs::path(strState) / "Zandrel.db";
    const auto tBefore = WrittenAt(database);
    const auto pRemoved = hub.CopyDevices();
    CZandrelDb db(hub, {});
    ASSERT_TRUE(db.RunCycle());
    EXPECT_EQ(hub.CopyDevices(), pRemoved);

    // After the service's next save the device is marked removed in the
    // file, and the reload that is adopted lacks it.
    ASSERT_TRUE(WaitUntil([&] { return WrittenAt(database) != tBefore; })) << "the service did not save";
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(db.RunCycle());
    EXPECT_NE(hub.CopyDevices(), pRemoved);
    EXPECT_EQ(hub.CopyDevices()->m_map.Lookup(strKey), nullptr);
    EXPECT_EQ(hub.Counters().nTotalDevices, 2u);
    EXPECT_TRUE(hub.CopySettings()->m_arrRemovedDevices.empty()); // the service consumed the request

    // Without the service: false, and the hub keeps what it shows.
    service.Stop();
    target.retryWait = 1ms;
    hub.SetServer(target);
    const auto pDevices = hub.CopyDevices();
    const auto pPorts = hub.CopyPorts();
    EXPECT_EQ(hub.RemoveDevices({FixtureServer::kSmallDown}), std::nullopt);
    EXPECT_EQ(hub.CopyDevices(), pDevices);
    EXPECT_EQ(hub.CopyPorts(), pPorts);
}

} // namespace
