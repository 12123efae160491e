// A small file server for demos and by-hand trials: serves one folder over
// HTTP on 127.0.0.1 with Content-Length and Range, as the update file server
// does. Usage: qv-fileserver <folder> [port] [port-file]
// With port 0 a free port is chosen; it is written to port-file when given.
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

httplib::Server* g_server = nullptr;

void Stop(int) {
    if (g_server)
        g_server->stop();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [port] [port-file]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const int wanted = argc > 2 ? std::atoi(argv[2]) : 0;

    httplib::Server server;
    if (!server.set_mount_point("/", folder)) {
        std::fprintf(stderr, "qv-fileserver: cannot serve %s\n", folder.c_str());
        return 1;
    }
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::fprintf(stderr, "%d %s %s\n", res.status, req.method.c_str(), req.path.c_str());
    });

    const int port = wanted > 0 ? (server.bind_to_port("127.0.0.1", wanted) ? wanted : -1)
                                : server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "qv-fileserver: cannot listen on 127.0.0.1:%d\n", wanted);
        return 1;
    }
    if (argc > 3)
        std::ofstream(argv[3]) << port << "\n";
    std::printf("serving %s on http://127.0.0.1:%d\n", folder.c_str(), port);
    std::fflush(stdout);

    g_server = &server;
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    return server.listen_after_bind() ? 0 : 1;
}
