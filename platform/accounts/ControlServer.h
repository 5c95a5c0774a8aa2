#pragma once
// The service's end of the control channel. One thread accepts connections
// on the socket, checks every peer with SO_PEERCRED as it is accepted (a
// denied peer is answered and closed at once; denials are logged), reads one
// code from each allowed peer, asks the handler, and writes the status back.
// Peers are served side by side, so a silent one delays no other.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace zctl {

class CControlServer {
public:
    // Called on the server's thread, one code at a time, for every code from
    // an allowed peer;
    // returns the status to send back.
    using Handler = std::function<uint32_t(uint32_t nCode)>;

    CControlServer() = default;
    ~CControlServer();
    CControlServer(const CControlServer&) = delete;
    CControlServer& operator=(const CControlServer&) = delete;

    // Creates the socket at path (mode 0660, group zandrel-admin when it
    // exists; the folder is created 0750 when missing) and starts serving.
    // Returns 0 or an errno value: EADDRINUSE while another server holds
    // the socket's lock ("<path>.lock").
    int Start(const std::string& path, Handler handler);
    // Stops serving, joins the thread and removes the socket.
    void Stop();

private:
    void Serve();
    void ReleaseLock();
    // Accepts up to nRoom waiting peers; allowed ones go to keep.
    void AcceptPeers(size_t nRoom, const std::function<void(int)>& keep);

    std::string m_strPath;
    Handler m_handler;
    int m_nListen = -1;
    int m_nLock = -1;
    int m_nWake = -1;
    std::thread m_thread;
};

} // namespace zctl
