#pragma once
// The service's end of the control channel. One thread accepts connections
// on the socket, checks every peer with SO_PEERCRED as it is accepted (a
// denied peer is answered and closed at once), reads one code from each
// allowed peer, asks the handler, and writes the status back. Peers are
// served side by side, so a silent one delays no other. A denied user's
// flood costs little and starves no one: a pass accepts a bounded number of
// peers before it serves codes again, a user denied within the last
// window is denied again without looking it up, and its denials are
// logged at most once per window, the next line saying how many went
// unlogged. Neither can an allowed user (a member of the administrators'
// group) hold root off: each user other than root has a few peers served
// at once, and those together leave slots that only root may take; a peer
// over its user's share is closed unanswered (logged as the denials are),
// and a peer that has sent nothing yet has a shorter wait than one that
// has begun its code. A code whose work is long may be answered later, off
// the server's thread: its peer keeps its slot until then, and the server
// goes on serving the others.
#include "platform/EventLog.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zctl {

class CControlServer {
public:
    // Called on the server's thread, one code at a time, for every code from
    // an allowed peer; returns the status to send back.
    using Handler = std::function<uint32_t(uint32_t nCode)>;
    // The same, told the peer's user.
    using PeerHandler = std::function<uint32_t(uint32_t nCode, uid_t uid)>;
    // Sends the status of one code later, from any thread; only its first
    // call counts, and one made after the peer left or the server stopped
    // is dropped.
    using Answer = std::function<void(uint32_t nStatus)>;
    // The same, which may answer later: it returns the status to send back,
    // or nothing when it keeps answer to call once its work is done.
    using LaterHandler = std::function<std::optional<uint32_t>(uint32_t nCode, uid_t uid, const Answer& answer)>;

    CControlServer() = default;
    ~CControlServer();
    CControlServer(const CControlServer&) = delete;
    CControlServer& operator=(const CControlServer&) = delete;

    // Creates the socket at path (mode 0660, group zandrel-admin when it
    // exists; the folder is created 0750 when missing) and starts serving.
    // Returns 0 or an errno value: EADDRINUSE while another server holds
    // the socket's lock ("<path>.lock").
    int Start(const std::string& path, LaterHandler handler);
    int Start(const std::string& path, PeerHandler handler);
    int Start(const std::string& path, Handler handler);
    // Stops serving, joins the thread and removes the socket.
    void Stop();

    // How long a denial is remembered and how often a user's denials are
    // logged; set before Start.
    std::chrono::milliseconds m_denialWindow {std::chrono::minutes(1)};
    // How long an allowed peer has to begin its code and to send it whole;
    // set before Start.
    std::chrono::milliseconds m_firstByteWait {500};
    std::chrono::milliseconds m_peerWait {std::chrono::seconds(1)};

private:
    void Serve();
    void ReleaseLock();
    // Accepts a bounded number of waiting peers; each allowed one is offered
    // to keep, and closed unanswered (and logged) when keep has no room.
    void AcceptPeers(const std::function<bool(int fd, uid_t uid)>& keep);
    // Whether the peer may control the service; a denial is logged (or
    // counted).
    bool IsAllowed(uid_t uid, gid_t gid, pid_t pid);

    // Users denied lately (the server's thread only).
    struct Denial {
        gid_t gid;
        std::chrono::steady_clock::time_point tChecked; // the user database said no
    };
    std::unordered_map<uid_t, Denial> m_denials;
    CLogBound m_denialLog {m_denialWindow}; // denials, by user
    CLogBound m_dropLog {m_denialWindow};   // peers over their user's share, by user

    // The answers given later, taken by the server's thread; shared with
    // the Answer functions, which may outlive the server.
    class CLaterAnswers {
    public:
        CLaterAnswers();
        ~CLaterAnswers();
        CLaterAnswers(const CLaterAnswers&) = delete;
        CLaterAnswers& operator=(const CLaterAnswers&) = delete;
        void Post(uint64_t nTicket, uint32_t nStatus);
        std::vector<std::pair<uint64_t, uint32_t>> Take();
        int WakeFd() const { return m_nWake; }

    private:
        std::mutex m_cs;
        std::vector<std::pair<uint64_t, uint32_t>> m_arrAnswers;
        int m_nWake = -1; // readable once an answer was posted
    };
    std::shared_ptr<CLaterAnswers> m_pLaterAnswers;

    std::string m_strPath;
    LaterHandler m_handler;
    int m_nListen = -1;
    int m_nLock = -1;
    int m_nWake = -1;
    std::thread m_thread;
};

} // namespace zctl
