// The control channel against a real server on a Unix socket: codes reach the
// handler and its status comes back; a peer that may not control the service
// is denied before its code is read; no server means an error, not a status.
#include "platform/ControlClient.h"
#include "platform/ControlProtocol.h"
#include "platform/ControlServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

namespace {

class ControlChannel : public ::testing::Test {
protected:
    void TearDown() override { m_server.Stop(); }
    ztest::CTempFolder m_dir {"zandrel-control"};
    const std::string m_path = m_dir.Str() + "/control";
    zctl::CControlServer m_server;
};

TEST_F(ControlChannel, CodesReachTheHandlerAndItsStatusComesBack)
{
    std::atomic<uint32_t> last {0};
    ASSERT_EQ(m_server.Start(m_path, [&](uint32_t c) {
        last = c;
        return c == 135 ? zctl::kNotReady : zctl::kAccepted;
    }), 0);

    struct stat st {};
    ASSERT_EQ(stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);

    struct Case {
        uint32_t code, status;
    } cases[] = {{1, zctl::kAccepted}, {6, zctl::kAccepted}, {135, zctl::kNotReady}, {0x12345678, zctl::kAccepted}};
    for (const auto& c : cases) {
        uint32_t status = 99;
        ASSERT_EQ(zctl::SendControlCode(c.code, status, m_path), 0);
        EXPECT_EQ(status, c.status) << c.code;
        EXPECT_EQ(last.load(), c.code);
    }
}

TEST_F(ControlChannel, UnprivilegedPeerIsDenied)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    std::atomic<int> calls {0};
    ASSERT_EQ(m_server.Start(m_path, [&](uint32_t) {
        ++calls;
        return zctl::kAccepted;
    }), 0);
    // Let the file system pass the peer so that only the credential check stands.
    chmod(m_dir.Str().c_str(), 0755);
    chmod(m_path.c_str(), 0666);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        uint32_t status = 0;
        if (zctl::SendControlCode(1, status, m_path) != 0)
            _exit(4);
        _exit(status == zctl::kDenied ? 0 : 5);
    }
    int ws = 0;
    ASSERT_EQ(waitpid(pid, &ws, 0), pid);
    ASSERT_TRUE(WIFEXITED(ws));
    EXPECT_EQ(WEXITSTATUS(ws), 0);
    EXPECT_EQ(calls.load(), 0);
}

TEST_F(ControlChannel, NoServiceIsAnErrorNotAStatus)
{
    uint32_t status = 77;
    EXPECT_NE(zctl::SendControlCode(135, status, m_path), 0);
    EXPECT_EQ(status, 77u);
}

} // namespace
