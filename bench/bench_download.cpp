// Download of a 200 MB signed file from a loopback server: the component's
// throughput as a ratio to `curl -o` on the same file in the same run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchTiming.h"
#include "platform/net/HttpDownload.h"
#include "platform/net/MappedFile.h"
#include "tests/platform/net/TestHttpServer.h"
#include "tests/support/ScratchFolder.h"
#include "tools/Signing.h"

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::stoul(argv[1]) : 200;
    const int runs = 3;
    testsupport::ScratchFolder dir("bench-download");
    const std::string file = dir / "big.bin";
    testsupport::WriteFile(file, testsupport::NoiseBytes(megabytes << 20, 3));
    const std::string publicKey = signing::WriteNewKeyPair(dir / "key");
    signing::WriteSignatureFile(file, signing::LoadSecretKey(dir / "key"));

    // Served from a mapping in large chunks, so the server costs both clients alike.
    const net::MappedFile mapped(file);
    const std::string signature = testsupport::ReadFile(file + ".sig");
    testsupport::TestHttpServer server;
    server.server().Get("/big.bin", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(mapped.size(), "application/octet-stream",
                                 [&](size_t offset, size_t length, httplib::DataSink& sink) {
                                     const size_t n = std::min<size_t>(length, 1 << 20);
                                     sink.write(
                                         reinterpret_cast<const char*>(mapped.data()) + offset, n);
                                     return true;
                                 });
    });
    server.server().Get("/big.bin.sig", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(signature, "text/plain");
    });
    server.Start();
    const std::string url = server.Url("/big.bin");

    const double curl = bench::Best(
        runs, [&] { bench::Shell("curl -s -o '" + dir / "curl.bin" + "' '" + url + "'"); });

    net::HttpDownload d;
    d.Protocol = net::DownloadProtocol::Http;
    d.ReceiveBufferSize = 65536;  // as the download window sets it
    d.Url = url;
    d.LocalFileName = dir / "ours.bin";
    d.PublicKey = publicKey;
    double transferOnly = 1e300;
    std::chrono::steady_clock::time_point started;
    d.OnBeforeDownload = [&] { started = std::chrono::steady_clock::now(); };
    d.OnHookStatus = [&](net::SocketReason r, std::int64_t, std::int64_t) {
        if (r == net::SocketReason::SocketClosed)
            transferOnly = std::min(
                transferOnly,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    };
    const double ours = bench::Best(runs, [&] {
        d.Start();
        if (!d.Succeeded())
            throw std::runtime_error("download failed: " + d.ErrorText());
    });

    const double mb = static_cast<double>(megabytes);
    std::printf("file: %zu MB, best of %d runs\n", megabytes, runs);
    std::printf("curl -o:                     %.3f s  %.0f MB/s\n", curl, mb / curl);
    std::printf("HttpDownload with signature: %.3f s  %.0f MB/s  ratio %.2f (target >= 0.9)\n",
                ours, mb / ours, curl / ours);
    std::printf("HttpDownload transfer only:  %.3f s  %.0f MB/s  ratio %.2f\n", transferOnly,
                mb / transferOnly, curl / transferOnly);
    return 0;
}
