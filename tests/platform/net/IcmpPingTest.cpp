#include "platform/net/IcmpPing.h"

#include <gtest/gtest.h>

namespace {

// Both loopback addresses answer; as root a raw socket is used when datagram
// ICMP sockets are refused. When neither can be opened, the error says why.
TEST(IcmpPing, LoopbackAddressesAnswer) {
    for (const std::string host : {"127.0.0.1", "127.0.0.2"}) {
        net::IcmpPing ping;
        ping.SetHost(host);
        ping.SetTtl(50);
        ping.SetReceiveTimeout(std::chrono::milliseconds(500));
        try {
            const net::PingReply& reply = ping.Ping();
            EXPECT_EQ(reply.status, net::PingStatus::EchoReply) << host;
            EXPECT_EQ(reply.fromAddress, host);
            EXPECT_GT(reply.ttl, 0) << host;
            EXPECT_GE(reply.bytes, 8 + 32) << host;  // header and payload
            EXPECT_GE(reply.roundTripMs, 0.0) << host;
            EXPECT_EQ(&ping.Reply(), &reply);
        } catch (const net::PingError& e) {
            FAIL() << host << ": " << e.what();
        }
    }
}

TEST(IcmpPing, RepeatedPingsEachGetTheirOwnAnswer) {
    net::IcmpPing ping;
    ping.SetHost("127.0.0.1");
    ping.SetReceiveTimeout(std::chrono::milliseconds(500));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ping.Ping().status, net::PingStatus::EchoReply) << i;
}

TEST(IcmpPing, AnEmptyHostRaises) {
    net::IcmpPing ping;
    EXPECT_THROW(ping.Ping(), net::PingError);
    EXPECT_TRUE(ping.Reply().fromAddress.empty());
}

}  // namespace
