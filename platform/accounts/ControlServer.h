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
// has begun its code.
#include "platform/EventLog.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unordered_map>

namespace zctl {

class CControlServer {
public:
    // Called on the server's thread, one code at a time, for every code from
    // an allowed peer;
    // returns the status to send back.
    using Handler = std::function<uint32_t(uint32_t nCode)>;
    // The same, told the peer's user.
    using PeerHandler = std::function<uint32_t(uint32_t nCode, uid_t uid)>;

    CControlServer() = default;
    ~CControlServer();
    CControlServer(const CControlServer&) = delete;
    CControlServer& operator=(const CControlServer&) = delete;

    // Creates the socket at path (mode 0660, group zandrel-admin when it
    // exists; the folder is created 0750 when missing) and starts serving.
    // Returns 0 or an errno value: EADDRINUSE while another server holds
    // the socket's lock ("<path>.lock").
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

    std::string m_strPath;
    PeerHandler m_handler;
    int m_nListen = -1;
    int m_nLock = -1;
    int m_nWake = -1;
    std::thread m_thread;
};

} // namespace zctl
