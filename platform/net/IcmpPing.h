#pragma once

#include <chrono>
#include <string>

#include "platform/net/NetError.h"

namespace net {

// A ping that could not be sent: the host did not resolve, or no ICMP socket
// could be opened.
class PingError : public NetError {
  public:
    using NetError::NetError;
};

enum class PingStatus { EchoReply, TimedOut, DestinationUnreachable, TimeExceeded };

struct PingReply {
    PingStatus status = PingStatus::TimedOut;
    std::string fromAddress;  // source of the reply; empty when none came
    double roundTripMs = 0;
    int ttl = 0;    // time-to-live of the reply
    int bytes = 0;  // ICMP bytes received
};

// ICMP echo to one IPv4 host. Uses an ICMP datagram socket, and a raw socket
// when that is refused (net.ipv4.ping_group_range; raw needs root).
class IcmpPing {
  public:
    void SetHost(const std::string& host) { host_ = host; }
    void SetTtl(int ttl) { ttl_ = ttl; }
    void SetReceiveTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    // Sends one echo request and waits for its answer until the time-out.
    // Raises PingError when it cannot send; otherwise the reply (also kept).
    const PingReply& Ping();
    const PingReply& Reply() const { return reply_; }

  private:
    std::string host_;
    int ttl_ = 64;
    std::chrono::milliseconds timeout_{1000};
    unsigned short sequence_ = 0;
    PingReply reply_;
};

}  // namespace net
