/*
 * Sends one ICMP echo request per call and waits until a matching answer arrives or the timeout
 * passes. The host is resolved to an IPv4 address, a datagram ICMP socket is tried before a raw
 * one, and the kind obtained decides how each received packet is parsed and which answers can be
 * recognised. Setup and send failures are thrown as PingError, while silence is an ordinary
 * result. The result lives in the object and is returned by reference, so the next call overwrites
 * it.
 */
#include "platform/net/IcmpPing.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace net {
namespace {

// Owns the descriptor so that every return and throw in Ping() closes it; copying is deleted
// because two owners would close it twice.
class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0)
            close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

sockaddr_in Resolve(const std::string& host) {
    if (host.empty())
        throw PingError("Ping: no host given");
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    // Restricting the hints to AF_INET makes a host with only IPv6 addresses fail here, and
    // ensures the copy below fits a sockaddr_in. The first address found is used.
    if (rc != 0 || !found)
        throw PingError("Ping: cannot resolve " + host + ": " + gai_strerror(rc));
    sockaddr_in address;
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return address;
}

// A datagram ICMP socket, else a raw one; `raw` tells which.
int OpenIcmpSocket(bool& raw) {
    int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd >= 0) {
        raw = false;
        return fd;
    }
    // Turned into a string now, because the second socket() call may overwrite errno.
    std::string datagramError = std::strerror(errno);
    fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (fd >= 0) {
        raw = true;
        return fd;
    }
    throw PingError("Ping: no ICMP socket can be opened: datagram socket refused (" +
                    datagramError + "; see net.ipv4.ping_group_range), raw socket refused (" +
                    std::strerror(errno) + "; needs root or CAP_NET_RAW)");
}

// Ones' complement sum over big-endian 16-bit words, an odd last byte counting as a high byte.
// Bytes 08 00 FF FF sum to 0x107FF, fold to 0x0800 and invert to 0xF7FF, returned in network
// order.
std::uint16_t Checksum(const unsigned char* data, std::size_t length) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (length % 2)
        sum += static_cast<std::uint32_t>(data[length - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return htons(static_cast<std::uint16_t>(~sum));
}

constexpr std::size_t kPayload = 32;

}  // namespace

const PingReply& IcmpPing::Ping() {
    // Cleared first, so a timeout or an exception leaves a default reply rather than the previous
    // one.
    reply_ = PingReply{};
    sockaddr_in target = Resolve(host_);
    bool raw = false;
    Socket s(OpenIcmpSocket(raw));
    setsockopt(s.fd(), IPPROTO_IP, IP_TTL, &ttl_, sizeof ttl_);
    int on = 1;
    if (!raw)
        setsockopt(s.fd(), IPPROTO_IP, IP_RECVTTL, &on, sizeof on);

    // A datagram socket's kernel puts in its own identifier and checksum.
    const auto id = static_cast<std::uint16_t>(getpid() ^ reinterpret_cast<std::uintptr_t>(this));
    // A new number for each call lets a late answer to an earlier ping be told apart and skipped.
    const std::uint16_t seq = ++sequence_;
    unsigned char packet[sizeof(icmphdr) + kPayload] = {};
    auto* request = reinterpret_cast<icmphdr*>(packet);
    request->type = ICMP_ECHO;
    request->un.echo.id = htons(id);
    request->un.echo.sequence = htons(seq);
    for (std::size_t i = 0; i < kPayload; ++i)
        packet[sizeof(icmphdr) + i] = static_cast<unsigned char>('a' + i % 23);
    // Computed last, over the finished packet with the checksum field still zero; any later change
    // to the packet would invalidate it.
    request->checksum = Checksum(packet, sizeof packet);

    auto start = std::chrono::steady_clock::now();
    if (sendto(s.fd(), packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&target),
               sizeof target) < 0)
        throw PingError("Ping: cannot send to " + host_ + ": " + std::strerror(errno));

    // Fixed once, so unrelated packets arriving on the socket cannot prolong the wait.
    auto deadline = start + timeout_;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{s.fd(), POLLIN, 0};
        // The remainder is tested before poll() because a negative timeout would block without
        // limit. Less than a millisecond left rounds down to 0 and counts as timed out.
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return reply_;  // timed out

        unsigned char buffer[1500];
        char control[64];
        sockaddr_in from{};
        iovec io{buffer, sizeof buffer};
        msghdr msg{};
        msg.msg_name = &from;
        msg.msg_namelen = sizeof from;
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        ssize_t n = recvmsg(s.fd(), &msg, 0);
        if (n <= 0)
            continue;

        // A raw socket sees the IP header (and every ICMP packet of the host,
        // our own request on loopback too); a datagram socket only the ICMP
        // message of its own identifier, the TTL coming as control data.
        const unsigned char* icmp = buffer;
        std::size_t length = static_cast<std::size_t>(n);
        int ttl = 0;
        if (raw) {
            auto* ip = reinterpret_cast<const iphdr*>(buffer);
            // ihl counts 32-bit words: the usual 5 gives 20 bytes, so a 60-byte packet leaves 40
            // bytes of ICMP.
            std::size_t header = ip->ihl * 4u;
            if (length < header + sizeof(icmphdr))
                continue;
            ttl = ip->ttl;
            icmp += header;
            length -= header;
        } else {
            for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL)
                    std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
            if (length < sizeof(icmphdr))
                continue;
        }

        auto* answer = reinterpret_cast<const icmphdr*>(icmp);
        PingStatus status;
        const icmphdr* echoed = answer;  // the echo request the answer is about
        if (answer->type == ICMP_ECHOREPLY) {
            status = PingStatus::EchoReply;
        } else if (raw &&
                   (answer->type == ICMP_DEST_UNREACH || answer->type == ICMP_TIME_EXCEEDED)) {
            // The error quotes the IP header and first bytes of our request.
            auto* inner = reinterpret_cast<const iphdr*>(icmp + sizeof(icmphdr));
            // The first test must come first, as it proves the quoted header is there before its
            // ihl is read. With a 20-byte quoted header at least 8 + 20 + 8 = 36 bytes are needed.
            if (length < sizeof(icmphdr) + sizeof(iphdr) ||
                length < sizeof(icmphdr) + inner->ihl * 4u + sizeof(icmphdr))
                continue;
            echoed = reinterpret_cast<const icmphdr*>(icmp + sizeof(icmphdr) + inner->ihl * 4u);
            if (echoed->type != ICMP_ECHO)
                continue;
            status = answer->type == ICMP_DEST_UNREACH ? PingStatus::DestinationUnreachable
                                                       : PingStatus::TimeExceeded;
        } else {
            continue;
        }
        // The identifier is compared only on a raw socket, since on a datagram socket the kernel
        // replaced the one set above. For an error, both values come from the quoted request.
        if ((raw && ntohs(echoed->un.echo.id) != id) || ntohs(echoed->un.echo.sequence) != seq)
            continue;

        char address[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
        reply_.status = status;
        // For an error this is the address of whichever machine reported it, often a router rather
        // than the target.
        reply_.fromAddress = address;
        reply_.roundTripMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        reply_.ttl = ttl;
        reply_.bytes = static_cast<int>(length);
        return reply_;
    }
}

}  // namespace net
