// Download of a 200 MB signed file from a loopback server: the component's
// throughput as a ratio to `curl -o` on the same file in the same run, and to
// what a user would otherwise run, `curl -o` followed by a check of the
// file's signature.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchTiming.h"
#include "platform/net/DownloadSignature.h"
#include "platform/net/HttpDownload.h"
#include "platform/net/MappedFile.h"
#include "tests/platform/net/TestHttpServer.h"
#include "tests/support/ScratchFolder.h"
#include "tools/Signing.h"

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::stoul(argv[1]) : 200;
    const int runs = 3;
    const std::string name = "files/big.bin";  // the name the signature binds
    testsupport::ScratchFolder dir("bench-download");
    const std::string file = dir / "big.bin";
    // The shift turns the count into bytes: 200 becomes 209,715,200.
    testsupport::WriteFile(file, testsupport::NoiseBytes(megabytes << 20, 3));
    // The key pair comes first because the secret key is loaded back from this path to sign the
    // file, which must already have its final content.
    const std::string publicKey = signing::WriteNewKeyPair(dir / "key");
    signing::WriteSignatureFile(file, name, signing::LoadSecretKey(dir / "key"));

    // Served from a mapping in large chunks, so the server costs both clients alike.
    const net::MappedFile mapped(file);
    const std::string signature = testsupport::ReadFile(file + ".sig");
    // Declared after the mapping and the signature text, so it is destroyed before them; its
    // handlers hold references to both.
    testsupport::TestHttpServer server;
    server.server().Get("/" + name, [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(mapped.size(), "application/octet-stream",
                                 [&](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // One call sends at most 1 MiB from the given offset, and the
                                     // library calls again with the next offset until the whole
                                     // size is out: 200 calls for the default file.
                                     const size_t n = std::min<size_t>(length, 1 << 20);
                                     sink.write(
                                         reinterpret_cast<const char*>(mapped.data()) + offset, n);
                                     return true;
                                 });
    });
    server.server().Get("/" + name + ".sig", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(signature, "text/plain");
    });
    server.Start();
    const std::string url = server.Url("/" + name);
    const std::string curlFile = dir / "curl.bin";
    const auto curlDownload = [&] { bench::Shell("curl -s -o '" + curlFile + "' '" + url + "'"); };

    const double curl = bench::Best(runs, curlDownload);
    // Each run downloads again, so the time covers both steps. The check is given the signed name,
    // not the path of curl's copy, because the signature is bound to that name.
    const double curlChecked = bench::Best(runs, [&] {
        curlDownload();
        if (net::VerifyFileSignature(curlFile, name, signature, publicKey) !=
            net::SignatureVerdict::Valid)
            throw std::runtime_error("the signature check of curl's file failed");
    });

    // One object serves all the runs, so the settings and the two handlers below are set once.
    net::HttpDownload d;
    d.Protocol = net::DownloadProtocol::Http;
    d.ReceiveBufferSize = 65536;  // as the download window sets it
    d.Url = url;
    d.LocalFileName = dir / "ours.bin";
    d.PublicKey = publicKey;
    double transferOnly = 1e300;
    std::chrono::steady_clock::time_point started;
    d.OnBeforeDownload = [&] { started = std::chrono::steady_clock::now(); };
    // Takes the time from the start of a download to the closing of its socket and keeps the
    // shortest, which may come from another run than the best total below.
    d.OnHookStatus = [&](net::SocketReason r, std::int64_t, std::int64_t) {
        if (r == net::SocketReason::SocketClosed)
            transferOnly = std::min(
                transferOnly,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    };
    // A failed download throws, so a run cut short cannot pass as the fastest.
    const double ours = bench::Best(runs, [&] {
        d.Start();
        if (!d.Succeeded())
            throw std::runtime_error("download failed: " + d.ErrorText());
    });

    // The unit is 2^20 bytes, as in the file's size: 200 in 0.5 s prints as 400 MB/s.
    const double mb = static_cast<double>(megabytes);
    std::printf("file: %zu MB, best of %d runs\n", megabytes, runs);
    std::printf("curl -o:                       %.3f s  %.0f MB/s\n", curl, mb / curl);
    std::printf("curl -o, then signature check: %.3f s  %.0f MB/s\n", curlChecked,
                mb / curlChecked);
    std::printf("HttpDownload with signature:   %.3f s  %.0f MB/s\n", ours, mb / ours);
    // Curl's time is divided by ours, so a higher ratio is better: 0.45 s against 0.50 s gives
    // 0.90, just on target.
    std::printf("  ratio to curl -o:                  %.2f (target >= 0.9)\n", curl / ours);
    std::printf("  ratio to curl -o + signature check: %.2f\n", curlChecked / ours);
    std::printf("HttpDownload transfer only:    %.3f s  %.0f MB/s  ratio %.2f\n", transferOnly,
                mb / transferOnly, curl / transferOnly);
    return 0;
}
