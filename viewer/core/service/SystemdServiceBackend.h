#pragma once
// The service as the systemd unit zandrelsrv.service: its state read with
// "systemctl show", started and stopped with "systemctl start|stop" (a
// polkit rule lets members of the administrators' group do so). systemctl
// runs by its full path, without a shell and with standard input on
// /dev/null, so it never prompts on a terminal.
#include "viewer/core/service/ServiceBackend.h"

#include <string>
#include <string_view>

class CSystemdServiceBackend : public IServiceBackend {
public:
    explicit CSystemdServiceBackend(std::string strSystemctl = "/usr/bin/systemctl");

    // ActiveState "active" 1; a loaded unit in any other state 0; no unit
    // or no answer -1.
    int State() override;
    void RequestStart() override;
    void RequestStop() override;

    // The state from the output of "systemctl show
    // --property=LoadState,ActiveState".
    static int StateOf(std::string_view strShow);

private:
    std::string m_strSystemctl;
};
