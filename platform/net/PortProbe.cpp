/*
 * Resolves a host name and tries the returned addresses in order with a non-blocking TCP connect
 * until one succeeds. The address list and each socket are owned by a unique_ptr, so every return
 * path releases them.
 */
#include "platform/net/PortProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace net {
namespace {

bool ConnectOne(const addrinfo& a, std::chrono::milliseconds timeout) {
    int fd = socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0)
        return false;
    std::unique_ptr<int, void (*)(int*)> owner(&fd, [](int* f) { close(*f); });
    if (connect(fd, a.ai_addr, a.ai_addrlen) == 0)
        return true;
    // EINPROGRESS means the handshake is still running; another errno is a final failure.
    if (errno != EINPROGRESS)
        return false;
    pollfd p{fd, POLLOUT, 0};
    int ready;
    do
        ready = poll(&p, 1, static_cast<int>(timeout.count()));
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return false;
    // POLLOUT also appears when the connect has failed, so SO_ERROR decides: 0 when connected,
    // ECONNREFUSED for a refused port.
    int error = 0;
    socklen_t len = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
}

}  // namespace

bool ProbePort(const std::string& host, unsigned short port, std::chrono::milliseconds timeout) {
    if (host.empty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, freeaddrinfo);
    // The time-out applies per address: two silent addresses at 1000 ms can take 2000 ms.
    for (const addrinfo* a = found; a; a = a->ai_next)
        if (ConnectOne(*a, timeout))
            return true;
    return false;
}

}  // namespace net
