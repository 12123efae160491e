#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace testsupport {

// A real HTTP server on 127.0.0.1 in the test process: a folder served with
// Content-Length and Range, plus whatever endpoints a test adds before
// Start(). Handlers that wait should poll Stopping() so the server can end.
class TestHttpServer {
  public:
    httplib::Server& server() { return server_; }

    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("test HTTP server cannot bind");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~TestHttpServer() {
        stopping_ = true;
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    bool Stopping() const { return stopping_; }

    // Endpoints that fail as a file server can: /error500 answers 500, /short
    // drops the connection after 4000 of 10000 announced bytes, /stall sends
    // one byte and then nothing, /endless sends a body without a length that
    // never ends, /trickle sends 2 bytes a second (above the stall rule,
    // below any useful speed).
    void AddFailingEndpoints() {
        server_.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                    const std::string block(65536, 'e');
                    return !Stopping() && sink.write(block.data(), block.size());
                });
        });
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100000, "application/octet-stream",
                                     [this](size_t, size_t, httplib::DataSink& sink) {
                                         Wait(std::chrono::milliseconds(1000));
                                         return !Stopping() && sink.write("tt", 2);
                                     });
        });
        server_.Get("/error500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        server_.Get("/short", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(10000, "application/octet-stream",
                                     [](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write(std::string(4000, 'x').data(), 4000);
                                         return false;
                                     });
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(10000, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                             sink.write("x", 1);
                                             return true;
                                         }
                                         Wait(std::chrono::seconds(20));
                                         return false;
                                     });
        });
    }

    // Sleeps up to `limit`, ending early when the server stops.
    void Wait(std::chrono::milliseconds limit) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!stopping_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
};

// A port on 127.0.0.1 where nothing listens.
inline int ClosedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

}  // namespace testsupport
