#include "platform/net/TcpProbe.h"

#include <algorithm>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zname {

std::vector<bool> TcpConnectsMany(const std::vector<uint32_t>& arrAddresses, uint16_t nPort,
                                  std::chrono::milliseconds bound, size_t nParallel,
                                  const std::function<bool()>& fnKeepGoing)
{
    std::vector<bool> arrResults(arrAddresses.size(), false);
    nParallel = std::max<size_t>(nParallel, 1);
    for (size_t nFirst = 0; nFirst < arrAddresses.size(); nFirst += nParallel) {
        if (fnKeepGoing && !fnKeepGoing())
            break;
        size_t nEnd = std::min(arrAddresses.size(), nFirst + nParallel);
        std::vector<pollfd> arrPoll;
        std::vector<size_t> arrIndex;
        for (size_t i = nFirst; i < nEnd; ++i) {
            int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (s < 0)
                continue;
            sockaddr_in to {};
            to.sin_family = AF_INET;
            to.sin_port = htons(nPort);
            to.sin_addr.s_addr = arrAddresses[i];
            if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0) {
                arrResults[i] = true;
                close(s);
            } else if (errno == EINPROGRESS) {
                arrPoll.push_back({s, POLLOUT, 0});
                arrIndex.push_back(i);
            } else {
                close(s);
            }
        }
        auto deadline = std::chrono::steady_clock::now() + bound;
        size_t nOpen = arrPoll.size();
        while (nOpen > 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            int n = poll(arrPoll.data(), arrPoll.size(), static_cast<int>(left.count()));
            if (n < 0 && errno != EINTR)
                break;
            for (size_t k = 0; k < arrPoll.size(); ++k) {
                if (arrPoll[k].fd < 0 || arrPoll[k].revents == 0)
                    continue;
                int nError = 0;
                socklen_t nLen = sizeof(nError);
                arrResults[arrIndex[k]] =
                    getsockopt(arrPoll[k].fd, SOL_SOCKET, SO_ERROR, &nError, &nLen) == 0 && nError == 0;
                close(arrPoll[k].fd);
                arrPoll[k].fd = -1;
                --nOpen;
            }
        }
        for (pollfd& p : arrPoll)
            if (p.fd >= 0)
                close(p.fd);
    }
    return arrResults;
}

} // namespace zname
