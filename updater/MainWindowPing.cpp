// Ping and server probe of the start-up sequence.
#include <chrono>

#include "platform/net/IcmpPing.h"
#include "platform/net/PortProbe.h"
#include "updater/MainWindow.h"

namespace updater {

namespace {

// What a TCP client waits for a connection when nothing else is set.
constexpr std::chrono::milliseconds kConnectTimeout{5000};

}  // namespace

bool TFRMFTP::oPING(const std::string& host) {
    Log(" - Tentando Ping em: " + host);
    if (host == "127.0.0.1") {
        LogText("Sucesso ao pingar em 127.0.0.1\r");
        LogText("");
        return true;
    }
    bool answered = false;
    try {
        IdIcmpClient1.SetHost(host);
        IdIcmpClient1.SetTtl(50);
        IdIcmpClient1.SetReceiveTimeout(std::chrono::milliseconds(50));
        answered = IdIcmpClient1.Ping().status == net::PingStatus::EchoReply;
    } catch (const std::exception&) {
        answered = false;
    }
    const std::string& from = IdIcmpClient1.Reply().fromAddress;
    LogText(answered ? from + "\r" : "Falha ao pingar: " + from + "\r");
    LogText("");
    return answered;
}

bool TFRMFTP::serverisrunning(const std::string& host, int port) {
    if (port < 0 || port > 65535)
        return false;
    return net::ProbePort(host, static_cast<unsigned short>(port), kConnectTimeout);
}

}  // namespace updater
