/*
 * Checks a TCP port probe against two real loopback sockets, one listening and one only bound, so
 * that success depends on a listener and not on the port being taken.
 */
#include "platform/net/PortProbe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

// A socket bound to a free port of 127.0.0.1, listening or not.
class LocalPort {
  public:
    explicit LocalPort(bool listening) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&a), len), 0);
        if (listening) {
            EXPECT_EQ(listen(fd_, 1), 0);
        }
        // Port 0 in the bind let the kernel pick a free port, so the number has to be read back
        // here and turned from network into host byte order.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~LocalPort() { close(fd_); }
    unsigned short Port() const { return port_; }

  private:
    int fd_;
    unsigned short port_;
};

TEST(PortProbe, TrueOnlyForAListeningPort) {
    LocalPort open(true);
    LocalPort closed(false);  // bound but not listening: refused
    EXPECT_TRUE(net::ProbePort("127.0.0.1", open.Port(), milliseconds(1000)));
    EXPECT_TRUE(net::ProbePort("localhost", open.Port(), milliseconds(1000)));
    EXPECT_FALSE(net::ProbePort("127.0.0.1", closed.Port(), milliseconds(1000)));
    // The port is listening here, so the false result comes from the empty host alone.
    EXPECT_FALSE(net::ProbePort("", open.Port(), milliseconds(1000)));
}

}  // namespace
