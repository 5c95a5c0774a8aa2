#pragma once
// The control channel between the viewer (or an administrator's tool) and the
// service: a Unix stream socket; one 4-byte little-endian code in, one 4-byte
// little-endian status out.
#include <cstdint>

namespace zctl {

enum Status : uint32_t {
    kAccepted = 0,
    kNotReady = 11, // start-up has not finished
    kDenied = 13,   // the peer may not control the service
    kRefused = 22,  // the request was refused: handed-over settings that were not taken, or an unknown code
};

// Codes the service understands.
enum Code : uint32_t {
    SERVICE_CONTROL_STOP = 1,
    SERVICE_CONTROL_INTERROGATE = 4, // the state: accepted once running, not ready while starting
    SVC_CONTROL_RESET_DATABASE = 133,
    SVC_CONTROL_APPLY_SETTINGS = 135,
    SVC_CONTROL_TEST_EMAIL = 136,
    SVC_CONTROL_TEST_TRAP = 137,
    SVC_CONTROL_TEST_SYSLOG = 144,
    SVC_CONTROL_TEST_RUN = 145,
};

} // namespace zctl
