#pragma once
// A TCP connection test with a bound on its wait.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace zname {

// True when a TCP connection to port nPort of dwAddress (IPv4, network byte
// order) is accepted within the bound; the connection is closed at once.
bool TcpConnects(uint32_t dwAddress, uint16_t nPort, std::chrono::milliseconds bound);

// The same test for many addresses, nParallel connections at a time, each
// group waiting at most the bound; entry i tells about arrAddresses[i].
// fnKeepGoing, when given, is asked before each group: false leaves the
// rest untested (false).
std::vector<bool> TcpConnectsMany(const std::vector<uint32_t>& arrAddresses, uint16_t nPort,
                                  std::chrono::milliseconds bound, size_t nParallel,
                                  const std::function<bool()>& fnKeepGoing = {});

} // namespace zname
