// The control channel against a real server on a Unix socket: codes reach the
// handler and its status comes back; a peer that may not control the service
// is denied before its code is read; silent peers delay no one; a code
// answered later holds no other; the listening queue holds many peers while
// the server is busy; no server means an error, not a status.
#include "platform/ControlClient.h"
#include "platform/ControlProtocol.h"
#include "platform/accounts/ControlServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <cstdio>
#include <thread>
#include <cerrno>
#include <chrono>
#include <sys/socket.h>
#include <sys/un.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>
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
    ASSERT_EQ(m_server.Start(m_path,
                             [&](uint32_t c) {
                                 last = c;
                                 return c == 135 ? zctl::kNotReady : zctl::kAccepted;
                             }),
              0);

    struct stat st { };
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
    ASSERT_EQ(m_server.Start(m_path,
                             [&](uint32_t) {
                                 ++calls;
                                 return zctl::kAccepted;
                             }),
              0);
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

// Connects to path and sends nothing; -1 on failure.
int SilentPeer(const std::string& path)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

TEST_F(ControlChannel, SilentPeersDelayNoOne)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    std::atomic<int> stops {0};
    // Silent peers are held far longer than the test runs: a code that
    // waited for them would never be answered while they are held.
    m_server.m_firstByteWait = m_server.m_peerWait = std::chrono::minutes(10);
    ASSERT_EQ(m_server.Start(m_path,
                             [&](uint32_t c) {
                                 stops += c == 1;
                                 return zctl::kAccepted;
                             }),
              0);
    chmod(m_dir.Str().c_str(), 0755);
    chmod(m_path.c_str(), 0666);

    // 30 silent connections from a denied user, held open; each must have
    // been answered "denied" and closed by the time the parent says so.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        std::vector<int> fds;
        for (int i = 0; i < 30; ++i)
            if (int fd = SilentPeer(m_path); fd >= 0)
                fds.push_back(fd);
        char c = 'r';
        (void)!write(ready[1], &c, 1);
        (void)!read(go[0], &c, 1);
        int nClosed = 0;
        for (int fd : fds) {
            unsigned char b[4] = {};
            timeval tv {300, 0}; // only what never comes fails
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            const bool bDenied = recv(fd, b, sizeof b, MSG_WAITALL) == 4 && b[0] == zctl::kDenied && b[1] == 0;
            nClosed += bDenied && recv(fd, b, 1, MSG_DONTWAIT) == 0; // and closed
        }
        _exit(fds.size() == 30 && nClosed == 30 ? 0 : 10 + nClosed % 100);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // And a few allowed peers that say nothing.
    std::vector<int> mine;
    for (int i = 0; i < 5; ++i)
        mine.push_back(SilentPeer(m_path));

    uint32_t status = 99;
    ASSERT_EQ(zctl::SendControlCode(1, status, m_path), 0);
    EXPECT_EQ(status, zctl::kAccepted);
    EXPECT_EQ(stops.load(), 1);
    // Answered while the silent peers are still held open.
    for (int fd : mine) {
        unsigned char b = 0;
        EXPECT_EQ(recv(fd, &b, 1, MSG_DONTWAIT), -1) << "a silent peer was dropped before the code was answered";
        EXPECT_EQ(errno, EAGAIN);
    }

    ASSERT_EQ(write(go[1], &c, 1), 1);
    int ws = 0;
    ASSERT_EQ(waitpid(pid, &ws, 0), pid);
    ASSERT_TRUE(WIFEXITED(ws));
    EXPECT_EQ(WEXITSTATUS(ws), 0) << "30 denied peers, each answered and closed";
    for (int fd : mine)
        close(fd);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}

// Four processes of a denied user connect and close as fast as they can
// while root asks 20 codes: each of root's codes is answered, and the
// denials are logged once a window per user. The window is an hour, so that
// the flood falls in one however slow the machine; served again with a
// window of nothing, the next denial's line carries the count left out.
TEST_F(ControlChannel, DeniedFloodStarvesNobodyAndLogsLittle)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    using namespace std::chrono_literals;
    m_server.m_denialWindow = 1h;
    std::atomic<int> nCodes {0};
    auto handler = [&](uint32_t) {
        ++nCodes;
        return zctl::kAccepted;
    };
    ASSERT_EQ(m_server.Start(m_path, handler), 0);
    chmod(m_dir.Str().c_str(), 0755);
    chmod(m_path.c_str(), 0666);
    testing::internal::CaptureStdout();
    // Each flooder writes a byte to started once 10 of its codes were
    // denied, and floods until the write end of stop is closed.
    int started[2], stop[2];
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(stop, O_CLOEXEC | O_NONBLOCK), 0);
    constexpr int kFlooders = 4, kDeniedFirst = 10;
    std::vector<pid_t> flooders;
    for (int i = 0; i < kFlooders; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(stop[1]);
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
            for (int n = 0; n < kDeniedFirst; ++n) {
                uint32_t status = 0;
                if (zctl::SendControlCode(6, status, m_path) != 0 || status != zctl::kDenied)
                    _exit(4);
            }
            if (write(started[1], "x", 1) != 1)
                _exit(5);
            sockaddr_un addr {};
            addr.sun_family = AF_UNIX;
            std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", m_path.c_str());
            for (char c = 0; read(stop[0], &c, 1) < 0 && errno == EAGAIN;) {
                const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                (void)!connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
                close(fd);
            }
            _exit(0);
        }
        flooders.push_back(pid);
    }
    close(started[1]);
    close(stop[0]);
    // The flooders' end of stop reads nothing until it is closed.
    for (int i = 0; i < kFlooders; ++i) {
        char c = 0;
        ASSERT_EQ(read(started[0], &c, 1), 1) << "a flooder was not denied " << kDeniedFirst << " times";
    }
    close(started[0]);
    auto slowest = std::chrono::steady_clock::duration::zero();
    int nAnswered = 0;
    constexpr int kAsked = 20;
    for (int i = 0; i < kAsked; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        uint32_t status = 99;
        if (zctl::SendControlCode(6, status, m_path) == 0 && status == zctl::kAccepted)
            ++nAnswered;
        slowest = std::max(slowest, std::chrono::steady_clock::now() - t0);
        std::this_thread::sleep_for(100ms);
    }
    // Every flooder still floods: none has ended.
    for (pid_t pid : flooders)
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "a flooder ended before root's codes were answered";
    close(stop[1]);
    for (pid_t pid : flooders) {
        int ws = 0;
        ASSERT_EQ(waitpid(pid, &ws, 0), pid);
        EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0) << ws;
    }
    const std::string strFlood = testing::internal::GetCapturedStdout();

    // Every code asked during the flood was answered (how fast is the
    // machine's business: the slowest is only printed).
    EXPECT_EQ(nAnswered, kAsked);
    EXPECT_EQ(nCodes.load(), nAnswered);
    std::printf("%d codes answered during the flood, the slowest in %lld ms\n", nAnswered,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()));
    // At least 40 denials in a window: one line.
    EXPECT_EQ(std::count(strFlood.begin(), strFlood.end(), '\n'), 1) << strFlood.substr(0, 2000);
    EXPECT_EQ(strFlood.rfind("Control request denied for uid 65534 (pid ", 0), 0u) << strFlood.substr(0, 2000);

    // Served again with a window of nothing: the next denial is logged with
    // the count of those the hour left out.
    m_server.Stop();
    m_server.m_denialWindow = 0ms;
    ASSERT_EQ(m_server.Start(m_path, handler), 0);
    chmod(m_path.c_str(), 0666);
    testing::internal::CaptureStdout();
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        uint32_t status = 0;
        _exit(zctl::SendControlCode(6, status, m_path) == 0 && status == zctl::kDenied ? 0 : 4);
    }
    int ws = 0;
    ASSERT_EQ(waitpid(pid, &ws, 0), pid);
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0);
    const std::string strNext = testing::internal::GetCapturedStdout();
    const size_t nAnd = strNext.find(", and ");
    ASSERT_NE(nAnd, std::string::npos) << strNext;
    EXPECT_GE(std::atol(strNext.c_str() + nAnd + 6), kFlooders * kDeniedFirst - 1) << strNext;
    EXPECT_NE(strNext.find(" more times since the last such line\n", nAnd), std::string::npos) << strNext;
}

// A second server on the same socket is refused and leaves the first
// serving; once the first stops, the socket can be served again.
TEST_F(ControlChannel, SecondServerOnTheSameSocketIsRefused)
{
    ASSERT_EQ(m_server.Start(m_path, [](uint32_t) { return zctl::kAccepted; }), 0);
    {
        zctl::CControlServer second;
        EXPECT_EQ(second.Start(m_path, [](uint32_t) { return zctl::kNotReady; }), EADDRINUSE);
    }
    uint32_t status = 99;
    ASSERT_EQ(zctl::SendControlCode(4, status, m_path), 0);
    EXPECT_EQ(status, zctl::kAccepted);

    m_server.Stop();
    zctl::CControlServer next;
    ASSERT_EQ(next.Start(m_path, [](uint32_t) { return zctl::kNotReady; }), 0);
    ASSERT_EQ(zctl::SendControlCode(4, status, m_path), 0);
    EXPECT_EQ(status, zctl::kNotReady);
}

// A socket folder that cannot be made is logged with the folder's own error.
TEST_F(ControlChannel, AFolderThatCannotBeMadeIsLoggedWithItsError)
{
    const std::string strFile = m_dir.Str() + "/file";
    ASSERT_EQ(close(open(strFile.c_str(), O_WRONLY | O_CREAT, 0600)), 0);
    const struct {
        std::string strFolder;
        int nError;
    } cases[] = {
        {m_dir.Str() + "/missing/run", ENOENT},
        {strFile + "/run", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strFolder);
        zctl::CControlServer server;
        testing::internal::CaptureStdout();
        EXPECT_EQ(server.Start(c.strFolder + "/control", [](uint32_t) { return zctl::kAccepted; }), c.nError);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Could not create the folder " + c.strFolder + ": " + std::strerror(c.nError) + "\n");
    }
}

TEST_F(ControlChannel, NoServiceIsAnErrorNotAStatus)
{
    uint32_t status = 77;
    EXPECT_NE(zctl::SendControlCode(135, status, m_path), 0);
    EXPECT_EQ(status, 77u);
}

// Sends the 4 bytes of nCode on fd; true when they went.
bool SendCode(int fd, uint32_t nCode)
{
    const unsigned char b[4] = {static_cast<unsigned char>(nCode), static_cast<unsigned char>(nCode >> 8),
                                static_cast<unsigned char>(nCode >> 16), static_cast<unsigned char>(nCode >> 24)};
    return send(fd, b, sizeof b, MSG_NOSIGNAL) == 4;
}

// The status read from fd, waiting up to the limit; -1 when none came.
long long ReadStatus(int fd)
{
    timeval tv {static_cast<time_t>(kWaitLimit.count()), 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    unsigned char b[4] = {};
    if (recv(fd, b, sizeof b, MSG_WAITALL) != 4)
        return -1;
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<long long>(b[3]) << 24;
}

// A code whose work is long is answered later, off the server's thread:
// meanwhile the server answers the other codes, and the late answer reaches
// its own peer. An answer for a peer that hung up, or after the stop, is
// dropped.
TEST_F(ControlChannel, ACodeAnsweredLaterHoldsNoOtherCode)
{
    // A peer has a millisecond to end its code once begun: one waiting for
    // its answer would be closed at once if that bound held it.
    m_server.m_firstByteWait = kWaitLimit;
    m_server.m_peerWait = std::chrono::milliseconds(1);
    std::mutex cs;
    std::map<uint32_t, zctl::CControlServer::Answer> mapLater; // by code
    ASSERT_EQ(m_server.Start(
                  m_path,
                  [&](uint32_t nCode, uid_t, const zctl::CControlServer::Answer& answer) -> std::optional<uint32_t> {
                      if (nCode != 135 && nCode != 136)
                          return zctl::kAccepted;
                      std::lock_guard lock(cs);
                      mapLater[nCode] = answer;
                      return std::nullopt;
                  }),
              0);
    auto nLater = [&] {
        std::lock_guard lock(cs);
        return mapLater.size();
    };
    const int fdLater = SilentPeer(m_path);
    const int fdGone = SilentPeer(m_path);
    ASSERT_GE(fdLater, 0);
    ASSERT_GE(fdGone, 0);
    ASSERT_TRUE(SendCode(fdLater, 135));
    ASSERT_TRUE(SendCode(fdGone, 136));
    const auto tEnd = std::chrono::steady_clock::now() + kWaitLimit;
    while (nLater() < 2 && std::chrono::steady_clock::now() < tEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(nLater(), 2u);
    close(fdGone);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // past the bound of a code begun

    for (int i = 0; i < 3; ++i) {
        uint32_t status = 99;
        ASSERT_EQ(zctl::SendControlCode(4, status, m_path), 0);
        EXPECT_EQ(status, zctl::kAccepted);
    }
    unsigned char b = 0;
    EXPECT_EQ(recv(fdLater, &b, 1, MSG_DONTWAIT), -1) << "answered or closed before its answer";
    EXPECT_EQ(errno, EAGAIN);

    mapLater[136](zctl::kAccepted); // the peer that hung up
    mapLater[135](zctl::kRefused);
    mapLater[135](zctl::kAccepted); // only the first answer counts
    EXPECT_EQ(ReadStatus(fdLater), zctl::kRefused);
    EXPECT_EQ(recv(fdLater, &b, 1, 0), 0) << "not closed after its answer";
    close(fdLater);

    uint32_t status = 99;
    ASSERT_EQ(zctl::SendControlCode(4, status, m_path), 0);
    EXPECT_EQ(status, zctl::kAccepted);
    m_server.Stop();
    mapLater[135](zctl::kAccepted); // after the stop: dropped
}

// While the server's thread is held, more than 64 peers can wait in the
// listening socket's queue: as many as the system allows.
TEST_F(ControlChannel, TheListeningQueueIsAsLongAsTheSystemAllows)
{
    int nMax = 0;
    if (FILE* f = std::fopen("/proc/sys/net/core/somaxconn", "r")) {
        if (std::fscanf(f, "%d", &nMax) != 1)
            nMax = 0;
        std::fclose(f);
    }
    constexpr int kPeers = 200;
    if (nMax < kPeers)
        GTEST_SKIP() << "net.core.somaxconn is " << nMax;
    std::mutex cs;
    std::condition_variable cv;
    bool bHeld = false, bLetGo = false;
    ASSERT_EQ(m_server.Start(m_path,
                             [&](uint32_t) {
                                 std::unique_lock lock(cs);
                                 bHeld = true;
                                 cv.notify_all();
                                 cv.wait(lock, [&] { return bLetGo; });
                                 return zctl::kAccepted;
                             }),
              0);
    std::thread holder([&] {
        uint32_t status = 0;
        (void)zctl::SendControlCode(7, status, m_path);
    });
    {
        std::unique_lock lock(cs);
        ASSERT_TRUE(cv.wait_for(lock, kWaitLimit, [&] { return bHeld; }));
    }
    // Nobody accepts now: each connection waits in the queue.
    std::vector<int> fds;
    int nRefused = 0;
    for (int i = 0; i < kPeers; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        m_path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ++nRefused;
        fds.push_back(fd);
    }
    {
        std::lock_guard lock(cs);
        bLetGo = true;
        cv.notify_all();
    }
    holder.join();
    for (int fd : fds)
        close(fd);
    EXPECT_EQ(nRefused, 0) << "of " << kPeers << " connections while the server was busy";
}

} // namespace
