/*
 * Sits between a client and a server on the loopback interface so that a test can break their
 * connection at a chosen moment. The constructor opens a listener and starts one thread, which
 * from then on accepts, forwards and closes the sockets by itself. Other threads steer it through
 * the atomic stop flag, and the destructor sets that flag and waits for the thread to end.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fbtest {

// Relays TCP connections on 127.0.0.1 to a target port until Cut(), or
// until the server has sent more than `cutAfterServerBytes` over all of
// them (0: no bound): then both sides of every connection see it drop, as
// when a server dies.
class TcpRelay {
  public:
    explicit TcpRelay(int targetPort, std::size_t cutAfterServerBytes = 0)
        : target_(targetPort), cutAfter_(cutAfterServerBytes) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // The port in the address is still 0, so bind lets the system choose a free one and
        // getsockname reads it back. Listening starts before the thread does, so a client can
        // connect as soon as the constructor returns.
        if (bind(listener_, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
            listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("relay: cannot listen");
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~TcpRelay() {
        Cut();
        // Destroying a std::thread that is still joinable ends the program, so the join has to
        // follow the Cut.
        thread_.join();
    }
    int Port() const { return port_; }
    // Raises the flag without waiting. The relay thread closes the sockets once it sees it, so
    // connections can outlive this call by a moment.
    void Cut() { stop_ = true; }

  private:
    void Run() {
        // Holds every socket accepted or opened, while pairs holds the live connections. An ended
        // pair is shut down at once but closed only at the end, so its descriptor numbers are not
        // reused in between.
        std::vector<int> open;
        std::vector<std::pair<int, int>> pairs;
        char buffer[65536];
        while (!stop_) {
            // Slot 0 is the listener and pair k takes slots 2k+1 and 2k+2; the forwarding loop
            // relies on this layout.
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            for (auto [a, b] : pairs) {
                fds.push_back({a, POLLIN, 0});
                fds.push_back({b, POLLIN, 0});
            }
            // The 50 ms limit bounds how long an idle relay takes to notice the stop flag.
            if (poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                int client = accept(listener_, nullptr, nullptr);
                int server = socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                a.sin_port = htons(static_cast<uint16_t>(target_));
                connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a);
                pairs.push_back({client, server});
                open.insert(open.end(), {client, server});
                // fds was built before this pair existed, so poll again before forwarding.
                continue;
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                // Slot 3 gives pair (3-1)/2 = 1 and is odd, so it reads from the client and writes
                // to the server; slot 4 is the same pair the other way round.
                auto [a, b] = pairs[(i - 1) / 2];
                int from = i % 2 ? a : b, to = i % 2 ? b : a;
                ssize_t n = read(from, buffer, sizeof buffer);
                if (n <= 0) {
                    // That connection ended; the others go on.
                    shutdown(a, SHUT_RDWR);
                    shutdown(b, SHUT_RDWR);
                    pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>((i - 1) / 2));
                    // The erase shifts the later pairs, so the remaining slots no longer match
                    // them. The next poll picks up what they had ready.
                    break;
                }
                if (to == a) {
                    fromServer_ += static_cast<std::size_t>(n);
                    // The block that crosses the bound is dropped whole. With a bound of 1000 and
                    // 900 bytes passed on, a block of 200 makes 1100 and none of it reaches the
                    // client.
                    if (cutAfter_ != 0 && fromServer_ > cutAfter_) {
                        stop_ = true;
                        break;
                    }
                }
                if (write(to, buffer, static_cast<size_t>(n)) != n)
                    stop_ = true;
            }
        }
        for (int fd : open) {
            shutdown(fd, SHUT_RDWR);
            close(fd);
        }
        // Later connections are refused at once, as by a server that is gone.
        close(listener_);
        listener_ = -1;
    }

    int target_;
    std::size_t cutAfter_;
    std::size_t fromServer_ = 0;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace fbtest
