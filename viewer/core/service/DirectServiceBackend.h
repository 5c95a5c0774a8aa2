#pragma once
// The service where no service manager runs it: the program started by its
// full path, without a shell, in a session of its own; its state asked and
// its stop requested over the control socket, which checks every peer.
#include "viewer/core/service/ServiceBackend.h"

#include <cstdint>
#include <string>

class CDirectServiceBackend : public IServiceBackend {
public:
    CDirectServiceBackend(std::string strProgram, std::string strControlSocket);

    // Code 4: accepted 1; not ready, or nobody listening while the program
    // exists, 0; denied, no program, or any other failure -1.
    int State() override;
    // Nobody listens on the control socket.
    bool IsStopped() override;
    // Starts the program unless the service answers as running: detached,
    // standard input and output on /dev/null, this process's environment.
    void RequestStart() override;
    // Code 1.
    void RequestStop() override;

    // Sends a code to the service at strControlSocket: the channel's
    // status, or -errno when no status was read.
    static int64_t Send(uint32_t nCode, const std::string& strControlSocket);

private:
    std::string m_strProgram;
    std::string m_strControlSocket;
};
