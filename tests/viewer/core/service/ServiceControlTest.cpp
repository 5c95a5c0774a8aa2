// Service control without a daemon: the direct backend's reading of the
// channel's answers, the systemd backend's systemctl calls (a stand-in
// program records them: systemd does not run the test machines), and the
// waits of start and stop.
#include "platform/ControlProtocol.h"
#include "platform/accounts/ControlServer.h"
#include "viewer/core/service/DirectServiceBackend.h"
#include "viewer/core/service/ServiceControl.h"
#include "viewer/core/service/SystemdServiceBackend.h"
#include "tests/support/WaitLimit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(ServiceControl, DirectStateFromTheChannelsAnswer)
{
    QTemporaryDir dir;
    const std::string strSocket = dir.path().toStdString() + "/control";
    const std::string strProgram = dir.path().toStdString() + "/ZandrelSrv";

    // Nobody listens: stopped where the program is, not readable where not.
    EXPECT_EQ(CDirectServiceBackend(strProgram, strSocket).State(), -1);
    std::ofstream(strProgram) << "#!/bin/sh\n";
    ::chmod(strProgram.c_str(), 0755);
    EXPECT_EQ(CDirectServiceBackend(strProgram, strSocket).State(), 0);
    EXPECT_TRUE(CDirectServiceBackend(strProgram, strSocket).IsStopped());

    std::atomic<uint32_t> nAnswer {zctl::kAccepted};
    std::vector<uint32_t> arrCodes;
    zctl::CControlServer server;
    ASSERT_EQ(server.Start(strSocket,
                           [&](uint32_t nCode) {
                               arrCodes.push_back(nCode);
                               return nAnswer.load();
                           }),
              0);
    const struct {
        uint32_t nAnswer;
        int nState;
    } kCases[] = {{zctl::kAccepted, 1}, {zctl::kNotReady, 0}, {zctl::kDenied, -1}, {zctl::kRefused, -1}};
    for (const auto& c : kCases) {
        nAnswer = c.nAnswer;
        CDirectServiceBackend backend(strProgram, strSocket);
        EXPECT_EQ(backend.State(), c.nState) << c.nAnswer;
        EXPECT_FALSE(backend.IsStopped()) << c.nAnswer; // someone listens
    }
    // A service that answers as running is not started a second time; a
    // stop is code 1.
    nAnswer = zctl::kAccepted;
    CDirectServiceBackend backend(strProgram, strSocket);
    backend.RequestStart();
    backend.RequestStop();
    server.Stop();
    EXPECT_EQ(arrCodes, (std::vector<uint32_t> {4, 4, 4, 4, 4, 4, 4, 4, 4, 1}));
}

TEST(ServiceControl, SystemdStateAndCalls)
{
    const struct {
        const char* pszShow;
        int nState;
    } kCases[] = {
        {"LoadState=loaded\nActiveState=active\n", 1},       {"ActiveState=active\nLoadState=loaded\n", 1},
        {"LoadState=loaded\nActiveState=activating\n", 0},   {"LoadState=loaded\nActiveState=failed\n", 0},
        {"LoadState=not-found\nActiveState=inactive\n", -1}, {"", -1},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CSystemdServiceBackend::StateOf(c.pszShow), c.nState) << c.pszShow;

    QTemporaryDir dir;
    const std::string strLog = dir.path().toStdString() + "/calls";
    const std::string strSystemctl = dir.path().toStdString() + "/systemctl";
    std::ofstream(strSystemctl) << "#!/bin/sh\n"
                                   "echo \"$*\" >> '"
                                << strLog
                                << "'\n"
                                   "[ -t 0 ] && echo tty >> '"
                                << strLog
                                << "'\n"
                                   "printf 'LoadState=loaded\\nActiveState=active\\n'\n";
    ::chmod(strSystemctl.c_str(), 0755);
    CSystemdServiceBackend backend(strSystemctl);
    EXPECT_EQ(backend.State(), 1);
    backend.RequestStart();
    backend.RequestStop();
    std::stringstream calls;
    calls << std::ifstream(strLog).rdbuf();
    EXPECT_EQ(calls.str(),
              "show --property=LoadState,ActiveState zandrelsrv.service\n"
              "start zandrelsrv.service\n"
              "stop zandrelsrv.service\n");

    // No systemctl at all: not readable.
    EXPECT_EQ(CSystemdServiceBackend(strSystemctl + ".none").State(), -1);
}

// A service whose answers the test writes down in advance.
class CScriptedBackend : public IServiceBackend {
public:
    explicit CScriptedBackend(std::vector<int> arrStates)
        : m_arrStates(std::move(arrStates))
    {
    }
    int State() override
    {
        ++m_nAsked;
        return m_nAsked <= m_arrStates.size() ? m_arrStates[m_nAsked - 1] : m_arrStates.back();
    }
    bool IsStopped() override { return State() == 0 && m_nAsked > 2; } // the first 0 is a start-up
    void RequestStart() override { ++m_nStarts; }
    void RequestStop() override { ++m_nStops; }

    std::vector<int> m_arrStates;
    size_t m_nAsked = 0;
    int m_nStarts = 0;
    int m_nStops = 0;
};

TEST(ServiceControl, WaitsAskUpToTheBoundAndEndOnCancel)
{
    ServiceControlTarget target;
    target.wait = {5, 1ms};
    {
        auto pBackend = std::make_unique<CScriptedBackend>(std::vector<int> {0, -1, 0, 1});
        CScriptedBackend& backend = *pBackend;
        CServiceControl control(target, std::move(pBackend));
        EXPECT_TRUE(control.StartServer());
        EXPECT_EQ(backend.m_nAsked, 4u);
        EXPECT_EQ(backend.m_nStarts, 1);
    }
    {
        // A stop waits through a service that cannot be asked and one still
        // starting, until it has stopped.
        auto pBackend = std::make_unique<CScriptedBackend>(std::vector<int> {0, -1, 0});
        CScriptedBackend& backend = *pBackend;
        CServiceControl control(target, std::move(pBackend));
        EXPECT_TRUE(control.StopServer());
        EXPECT_EQ(backend.m_nAsked, 3u);
    }
    {
        auto pBackend = std::make_unique<CScriptedBackend>(std::vector<int> {-1});
        CScriptedBackend& backend = *pBackend;
        CServiceControl control(target, std::move(pBackend));
        EXPECT_FALSE(control.StartServer());
        EXPECT_EQ(backend.m_nAsked, 5u);
        // Scan now on a service that cannot be started: nothing emptied.
        bool bEmptied = false;
        EXPECT_FALSE(control.RunScanNow({}, [&] { bEmptied = true; }));
        EXPECT_FALSE(bEmptied);
    }
    {
        target.wait = {1000, 1s};
        CServiceControl control(target, std::make_unique<CScriptedBackend>(std::vector<int> {0}));
        std::thread canceller([&] {
            std::this_thread::sleep_for(50ms);
            control.Cancel();
        });
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(control.StartServer());
        EXPECT_LT(std::chrono::steady_clock::now() - t0, kWaitLimit); // the tries would take 1000 s
        canceller.join();
        EXPECT_FALSE(control.StopServer()); // a cancelled object does nothing more
    }
}

} // namespace
