#pragma once
// The client end of the control channel, used by the viewer and by tools.
#include <cstdint>
#include <string>

namespace zctl {

// Sends one code to the service listening at socketPath and reads its status.
// Returns 0 when a status was read into nStatus, else an errno value
// (ENOENT or ECONNREFUSED when no service listens).
int SendControlCode(uint32_t nCode, uint32_t& nStatus, const std::string& socketPath);

} // namespace zctl
