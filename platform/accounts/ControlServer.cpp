#include "platform/accounts/ControlServer.h"

#include "platform/ControlProtocol.h"
#include "platform/EventLog.h"
#include "platform/Paths.h"
#include "platform/accounts/ControlShares.h"
#include "platform/accounts/PeerCheck.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <ranges>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zctl {
namespace {

// Peers accepted in one pass, denied ones included: then the codes of the
// allowed ones are served before more are accepted.
constexpr size_t kAcceptsPerPass = 64;
// Users remembered as denied; beyond it, those not denied within the
// window are forgotten.
constexpr size_t kMaxDenials = 1024;

// The listening socket's queue, as long as the system allows: listen()
// cuts it to the network namespace's net.core.somaxconn, which may be
// more than SOMAXCONN. A flood of connections from one user then leaves
// room in the queue for the others' (a full queue refuses a non-blocking
// connect with EAGAIN).
int ListenQueue()
{
    int nQueue = SOMAXCONN;
    if (FILE* pFile = std::fopen("/proc/sys/net/core/somaxconn", "re")) {
        int nMax = 0;
        if (std::fscanf(pFile, "%d", &nMax) == 1)
            nQueue = std::max(nQueue, nMax);
        std::fclose(pFile);
    }
    return nQueue;
}

void WriteStatus(int fd, uint32_t nStatus)
{
    unsigned char b[4] = {static_cast<unsigned char>(nStatus), static_cast<unsigned char>(nStatus >> 8),
                          static_cast<unsigned char>(nStatus >> 16), static_cast<unsigned char>(nStatus >> 24)};
    // Four bytes always fit an empty socket's buffer: this never waits.
    (void)::send(fd, b, sizeof b, MSG_NOSIGNAL | MSG_DONTWAIT);
}

} // namespace

CControlServer::~CControlServer()
{
    Stop();
}

CControlServer::CLaterAnswers::CLaterAnswers()
    : m_nWake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

CControlServer::CLaterAnswers::~CLaterAnswers()
{
    if (m_nWake >= 0)
        ::close(m_nWake);
}

void CControlServer::CLaterAnswers::Post(uint64_t nTicket, uint32_t nStatus)
{
    {
        std::lock_guard lock(m_cs);
        m_arrAnswers.emplace_back(nTicket, nStatus);
    }
    uint64_t one = 1;
    (void)::write(m_nWake, &one, sizeof one);
}

std::vector<std::pair<uint64_t, uint32_t>> CControlServer::CLaterAnswers::Take()
{
    uint64_t n = 0;
    (void)::read(m_nWake, &n, sizeof n);
    std::lock_guard lock(m_cs);
    return std::exchange(m_arrAnswers, {});
}

int CControlServer::Start(const std::string& path, Handler handler)
{
    return Start(path, [handler = std::move(handler)](uint32_t nCode, uid_t) { return handler(nCode); });
}

int CControlServer::Start(const std::string& path, PeerHandler handler)
{
    return Start(path, [handler = std::move(handler)](uint32_t nCode, uid_t uid, const Answer&) {
        return std::optional<uint32_t>(handler(nCode, uid));
    });
}

int CControlServer::Start(const std::string& path, LaterHandler handler)
{
    m_strPath = path;
    m_handler = std::move(handler);
    m_pLaterAnswers = std::make_shared<CLaterAnswers>();
    if (m_pLaterAnswers->WakeFd() < 0)
        return errno;
    m_denialLog.SetWindow(m_denialWindow);
    m_dropLog.SetWindow(m_denialWindow);

    sockaddr_un addr {};
    if (path.size() >= sizeof addr.sun_path)
        return ENAMETOOLONG;
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && ::mkdir(path.substr(0, slash).c_str(), 0750) != 0
        && errno != EEXIST) {
        const int rc = errno; // the folder's own error, not the socket's that would follow
        LogEvent("Could not create the folder %s: %s", path.substr(0, slash).c_str(), std::strerror(rc));
        return rc;
    }

    // One server per socket: the lock beside it is held while serving, so a
    // second instance on the same folders fails here instead of taking the
    // socket (and the data files) from the first. A socket left by a server
    // that died is replaced, since its lock went with it.
    m_nLock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_nLock < 0)
        return errno;
    if (::flock(m_nLock, LOCK_EX | LOCK_NB) != 0) {
        const int rc = errno == EWOULDBLOCK ? EADDRINUSE : errno;
        ::close(m_nLock);
        m_nLock = -1;
        return rc;
    }

    m_nListen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_nListen < 0) {
        const int rc = errno;
        ReleaseLock();
        return rc;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    if (::bind(m_nListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(m_nListen, ListenQueue()) != 0) {
        int rc = errno;
        ::close(m_nListen);
        m_nListen = -1;
        ReleaseLock();
        return rc;
    }
    // Group access for the administrators, nobody else.
    struct group grp { };
    struct group* pGrp = nullptr;
    std::vector<char> buf(16384);
    if (getgrnam_r(zpath::kAdminGroup, &grp, buf.data(), buf.size(), &pGrp) == 0 && pGrp)
        (void)::chown(path.c_str(), static_cast<uid_t>(-1), pGrp->gr_gid);
    ::chmod(path.c_str(), 0660);

    m_nWake = ::eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread([this] { Serve(); });
    return 0;
}

void CControlServer::Stop()
{
    if (m_thread.joinable()) {
        uint64_t one = 1;
        (void)::write(m_nWake, &one, sizeof one);
        m_thread.join();
    }
    if (m_nListen >= 0) {
        ::close(m_nListen);
        m_nListen = -1;
        ::unlink(m_strPath.c_str());
    }
    if (m_nWake >= 0) {
        ::close(m_nWake);
        m_nWake = -1;
    }
    ReleaseLock();
}

// The lock file stays: removing it could let two starters lock two files.
void CControlServer::ReleaseLock()
{
    if (m_nLock >= 0) {
        ::close(m_nLock);
        m_nLock = -1;
    }
}

// One thread serves every peer through poll: the peer is judged when it is
// accepted (a denied peer gets its status and is closed at once, one over
// its user's share is closed), and an allowed peer has m_firstByteWait to
// begin its code and m_peerWait to end it, so that a silent peer delays
// nobody else. The listening socket is always watched, so root's peer is
// reached however many others wait. The handler runs on this thread, one
// code at a time; a code it answers later leaves its peer waiting, with no
// deadline, until the answer comes or the peer hangs up.
void CControlServer::Serve()
{
    struct Peer {
        int fd;
        uid_t uid;
        std::chrono::steady_clock::time_point tAccepted;
        unsigned char code[4];
        size_t nGot;
        uint64_t nTicket; // not 0: waits for the answer posted under it
    };
    auto deadline = [this](const Peer& peer) {
        return peer.tAccepted + (peer.nGot == 0 ? m_firstByteWait : m_peerWait);
    };
    const std::shared_ptr<CLaterAnswers> pLaterAnswers = m_pLaterAnswers;
    uint64_t nLastTicket = 0;
    std::vector<Peer> peers;
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({m_nWake, POLLIN, 0});
        fds.push_back({m_nListen, POLLIN, 0});
        fds.push_back({pLaterAnswers->WakeFd(), POLLIN, 0});
        int nTimeout = -1;
        const auto now = std::chrono::steady_clock::now();
        for (const auto& peer : peers) {
            // A peer waiting for its answer is watched only for its hang-up.
            fds.push_back({peer.fd, static_cast<short>(peer.nTicket ? 0 : POLLIN), 0});
            if (peer.nTicket)
                continue;
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline(peer) - now).count();
            const int nWait = static_cast<int>(std::clamp<decltype(ms)>(ms, 0, 60000));
            nTimeout = nTimeout < 0 ? nWait : std::min(nTimeout, nWait);
        }
        if (::poll(fds.data(), fds.size(), nTimeout) < 0 && errno != EINTR)
            break;
        if (fds[0].revents)
            break;

        // The answers given later, to the peers that still wait for them.
        if (fds[2].revents) {
            for (const auto& [nTicket, nStatus] : pLaterAnswers->Take()) {
                auto it = std::find_if(peers.begin(), peers.end(), [&](const Peer& p) { return p.nTicket == nTicket; });
                if (it == peers.end())
                    continue;
                WriteStatus(it->fd, nStatus);
                ::close(it->fd);
                it->fd = -1;
            }
        }

        // Codes from the peers already there, and the peers whose time is up.
        std::vector<Peer> waiting;
        const auto after = std::chrono::steady_clock::now();
        for (size_t i = 0; i < peers.size(); ++i) {
            Peer& peer = peers[i];
            if (peer.fd < 0)
                continue; // answered above
            bool bDone = false;
            if (peer.nTicket) {
                bDone = fds[i + 3].revents != 0; // hung up before its answer
            } else if (fds[i + 3].revents) {
                ssize_t r = ::recv(peer.fd, peer.code + peer.nGot, sizeof peer.code - peer.nGot, MSG_DONTWAIT);
                if (r > 0)
                    peer.nGot += static_cast<size_t>(r);
                else if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                    bDone = true;
                if (peer.nGot == sizeof peer.code) {
                    const uint32_t nCode = uint32_t(peer.code[0]) | uint32_t(peer.code[1]) << 8
                        | uint32_t(peer.code[2]) << 16 | uint32_t(peer.code[3]) << 24;
                    const uint64_t nTicket = ++nLastTicket;
                    const Answer answer = [pLaterAnswers, nTicket](uint32_t nStatus) {
                        pLaterAnswers->Post(nTicket, nStatus);
                    };
                    const std::optional<uint32_t> status =
                        m_handler ? m_handler(nCode, peer.uid, answer) : std::optional<uint32_t>(kNotReady);
                    if (status) {
                        WriteStatus(peer.fd, *status);
                        bDone = true;
                    } else {
                        peer.nTicket = nTicket;
                    }
                }
            }
            if (!bDone && !peer.nTicket && after >= deadline(peer))
                bDone = true;
            if (bDone)
                ::close(peer.fd);
            else
                waiting.push_back(peer);
        }
        peers.swap(waiting);

        if (fds[1].revents & POLLIN)
            AcceptPeers([&](int fd, uid_t uid) {
                if (!HasShareRoom(uid, peers | std::views::transform(&Peer::uid)))
                    return false;
                peers.push_back({fd, uid, std::chrono::steady_clock::now(), {}, 0, 0});
                return true;
            });
    }
    for (const auto& peer : peers)
        ::close(peer.fd);
}

bool CControlServer::IsAllowed(uid_t uid, gid_t gid, pid_t pid)
{
    const auto now = std::chrono::steady_clock::now();
    auto it = m_denials.find(uid);
    const bool bKnown = it != m_denials.end() && it->second.gid == gid && now - it->second.tChecked < m_denialWindow;
    if (!bKnown) {
        if (IsPeerAllowed(uid, gid, zpath::kAdminGroup)) {
            if (it != m_denials.end())
                m_denials.erase(it);
            return true;
        }
        if (it == m_denials.end()) {
            if (m_denials.size() >= kMaxDenials)
                std::erase_if(m_denials, [&](const auto& e) { return now - e.second.tChecked >= m_denialWindow; });
            it = m_denials.emplace(uid, Denial {gid, now}).first;
        }
        it->second.gid = gid;
        it->second.tChecked = now;
    }
    m_denialLog.Log(uid, "more times", "Control request denied for uid %u (pid %d)", static_cast<unsigned>(uid),
                    static_cast<int>(pid));
    return false;
}

void CControlServer::AcceptPeers(const std::function<bool(int fd, uid_t uid)>& keep)
{
    for (size_t nAccepted = 0; nAccepted < kAcceptsPerPass; ++nAccepted) {
        int fd = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(100)); // no busy loop while out of descriptors
            return;
        }
        ucred cred {};
        socklen_t len = sizeof cred;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) {
            LogEvent("Control request denied: peer credentials unavailable");
            WriteStatus(fd, kDenied);
            ::close(fd);
            continue;
        }
        if (!IsAllowed(cred.uid, cred.gid, cred.pid)) {
            WriteStatus(fd, kDenied);
            ::close(fd);
            continue;
        }
        if (keep(fd, cred.uid))
            continue;
        ::close(fd);
        m_dropLog.Log(cred.uid, "more times", "Control request closed unanswered for uid %u (pid %d): too many at once",
                      static_cast<unsigned>(cred.uid), static_cast<int>(cred.pid));
    }
}

} // namespace zctl
