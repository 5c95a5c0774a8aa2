#pragma once
// A TCP connection test with a bound on its wait.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace zname {

// Entry i is true when arrAddresses[i] (IPv4, network byte order) accepts a
// TCP connection to port nPort within the bound; the connection is closed at
// once. nParallel connections go at a time, each group waiting at most the
// bound.
// fnKeepGoing, when given, is asked before each group: false leaves the
// rest untested (false).
std::vector<bool> TcpConnectsMany(const std::vector<uint32_t>& arrAddresses, uint16_t nPort,
                                  std::chrono::milliseconds bound, size_t nParallel,
                                  const std::function<bool()>& fnKeepGoing = {});

} // namespace zname
