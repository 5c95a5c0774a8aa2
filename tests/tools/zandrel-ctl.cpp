// Sends one control code to the service and prints the status it answered.
// Usage: zandrel-ctl CODE [SOCKET]   (SOCKET defaults to the runtime folder's)
#include "platform/ControlClient.h"
#include "platform/Paths.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CODE [SOCKET]\n", argv[0]);
        return 2;
    }
    uint32_t nCode = 0;
    const char* end = argv[1] + std::strlen(argv[1]);
    if (std::from_chars(argv[1], end, nCode).ptr != end) {
        std::fprintf(stderr, "bad code: %s\n", argv[1]);
        return 2;
    }
    const std::string socketPath = argc > 2 ? argv[2] : zpath::ControlSocketPath();
    uint32_t nStatus = 0;
    int rc = zctl::SendControlCode(nCode, nStatus, socketPath);
    if (rc != 0) {
        std::fprintf(stderr, "no answer: %s\n", std::strerror(rc));
        return 1;
    }
    std::printf("%u\n", nStatus);
    return 0;
}
