#pragma once
// A TCP connection test with a bound on its wait.
#include <chrono>
#include <cstdint>

namespace zname {

// True when a TCP connection to port nPort of dwAddress (IPv4, network byte
// order) is accepted within the bound; the connection is closed at once.
bool TcpConnects(uint32_t dwAddress, uint16_t nPort, std::chrono::milliseconds bound);

} // namespace zname
