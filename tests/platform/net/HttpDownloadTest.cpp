/*
 * Runs whole downloads against a local HTTP server and checks the resulting files, the reported
 * failure and the order of events. The fixture signs and serves a set of files and records the
 * events of one HttpDownload object in a list. A test sets the URL and limits, calls Start, which
 * returns when the transfer has ended, and then reads the outcome from the same object. Because
 * that object is reused within loops, settings changed by one case have to be put back before the
 * next. What the failure tests share is that neither the target nor the partial file may remain.
 */
#include "platform/net/HttpDownload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/net/TestHttpServer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SmallVolume.h"
#include "tools/Signing.h"

namespace {

using net::DownloadFailure;
using net::DownloadStatus;
using net::HttpDownload;
using net::SocketReason;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

using testsupport::ClosedPort;

class HttpDownloadTest : public ::testing::Test {
  protected:
    // The files, signatures and handlers are in place before the server starts. The download
    // settings made here are the common base; a test supplies at least the URL.
    void SetUp() override {
        fs::create_directories(www_);
        publicKey_ = signing::WriteNewKeyPair(dir_ / "key");
        const auto key = signing::LoadSecretKey(dir_ / "key");
        Put("file.bin", testsupport::NoiseBytes(300000, 1), &key);
        Put("big.bin", testsupport::NoiseBytes(4 << 20, 2), &key);
        Put("nosig.bin", "unsigned bytes", nullptr);
        Put("badsig.bin", "bytes the signature was not made for", &key);
        // Put has signed the first text; this replaces the content with one of the same length
        // that differs in the last letter. The length cannot give it away, so the signature check
        // has to.
        WriteFile(www_ + "/badsig.bin", "bytes the signature was not made fox");

        // The same signed file served under another name (mix-and-match).
        fs::copy_file(www_ + "/file.bin", www_ + "/renamed.bin");
        // The signature file is copied too, so it is found and fits the bytes. What fails is the
        // name: it was signed as files/file.bin and is served as files/renamed.bin.
        fs::copy_file(www_ + "/file.bin.sig", www_ + "/renamed.bin.sig");

        server_.server().set_mount_point("/files", www_);
        server_.AddFailingEndpoints();
        // A length of 100 GiB announced, and bytes sent until it ends.
        server_.server().Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called again for each further block. Returning false once the server
            // is stopping ends the transfer; otherwise it would go on towards 100 GiB and hold up
            // the shutdown.
            res.set_content_provider(std::size_t{100} << 30, "application/octet-stream",
                                     [this](size_t, size_t, httplib::DataSink& sink) {
                                         const std::string block(65536, 'h');
                                         return !server_.Stopping() &&
                                                sink.write(block.data(), block.size());
                                     });
        });
        server_.Start();

        download_.Protocol = net::DownloadProtocol::Http;
        download_.PublicKey = publicKey_;
        download_.LocalFileName = target_;
        download_.OnBeforeDownload = [this] { events_.push_back("before"); };
        download_.OnAfterDownload = [this] { events_.push_back("after"); };
        download_.OnHookStatus = [this](SocketReason r, std::int64_t total, std::int64_t got) {
            if (r == SocketReason::Connected)
                events_.push_back("connected");
            if (r == SocketReason::SocketClosed)
                events_.push_back("closed");
            if (r == SocketReason::BytesRead) {
                events_.push_back("bytes");
                // Overwritten by every report, so after Start these hold the figures of the last
                // one.
                lastTotal_ = total;
                lastReceived_ = got;
            }
        };
        download_.OnHookMonitor = [this](std::int64_t, std::int64_t, double, std::int64_t) {
            events_.push_back("monitor");
        };
    }

    // The name signed is "files/" plus the file name, which is the path under which the mount
    // point serves it. With a null key no .sig file is written, and asking the server for one
    // fails.
    void Put(const std::string& name, const std::string& bytes, const signing::SecretKey* key) {
        WriteFile(www_ + "/" + name, bytes);
        if (key)
            signing::WriteSignatureFile(www_ + "/" + name, "files/" + name, *key);
    }

    // The state required after a failed or stopped transfer: an error text, neither file on disk,
    // and the "after" event still sent last. The list is checked for being empty first, because
    // front() and back() on an empty vector are undefined.
    void ExpectFailureLeftNothing() {
        EXPECT_FALSE(download_.Succeeded());
        EXPECT_FALSE(download_.ErrorText().empty());
        EXPECT_FALSE(fs::exists(target_));
        EXPECT_FALSE(fs::exists(download_.PartialFileName()));
        ASSERT_FALSE(events_.empty());
        EXPECT_EQ(events_.front(), "before");
        EXPECT_EQ(events_.back(), "after");
    }

    // www_ and target_ are built from dir_, and members are initialised in the order of
    // declaration, so dir_ has to stay above them.
    testsupport::ScratchFolder dir_{"net-download"};
    std::string www_ = dir_ / "www";
    std::string target_ = dir_ / "target.bin";
    std::string publicKey_;
    testsupport::TestHttpServer server_;
    HttpDownload download_;
    std::vector<std::string> events_;
    std::int64_t lastTotal_ = -1;
    std::int64_t lastReceived_ = -1;
};

TEST_F(HttpDownloadTest, SignedFileArrivesWithEventsInOrder) {
    download_.Url = server_.Url("/files/file.bin");
    download_.ReceiveBufferSize = 65536;
    download_.Start();

    ASSERT_TRUE(download_.Succeeded()) << download_.ErrorText();
    EXPECT_EQ(ReadFile(target_), ReadFile(www_ + "/file.bin"));
    EXPECT_FALSE(fs::exists(download_.PartialFileName()));
    EXPECT_EQ(download_.AnnouncedSize(), 300000);
    EXPECT_EQ(download_.ResultCode(), 200);
    // Status does not change to a finished state on success, so Succeeded() is what tells the
    // outcome.
    EXPECT_EQ(download_.Status, DownloadStatus::Downloading);
    EXPECT_EQ(lastTotal_, 300000);
    EXPECT_EQ(lastReceived_, 300000);

    // Six is the number of positions checked below, four from the front and two from the back.
    // With fewer events they would overlap or lie outside the list.
    ASSERT_GE(events_.size(), 6u);
    EXPECT_EQ(events_[0], "before");
    EXPECT_EQ(events_[1], "connected");
    EXPECT_EQ(events_[2], "bytes");
    EXPECT_EQ(events_[3], "monitor");
    // The connection is reported closed before the "after" event, which ends the sequence.
    EXPECT_EQ(events_[events_.size() - 2], "closed");
    EXPECT_EQ(events_.back(), "after");
}

TEST_F(HttpDownloadTest, FailuresLeaveNoFileUnderTheTargetName) {
    // resultCode is the HTTP status of the file request, not the verdict: it stays 200 when the
    // transfer was answered normally and then rejected for its size, speed or signature, and is 0
    // when no response came at all.
    struct Case {
        const char* name;
        std::string url;
        std::string key;
        long resultCode;
        DownloadFailure failure;
        const char* why;  // part of the error text
        std::function<void(HttpDownload&)> tune = nullptr;
    };
    using F = DownloadFailure;
    const std::string otherKey = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    // The byte limits in the texts follow from the settings: a SizeCap of 1 << 20 is 1048576, the
    // default cap is 4 GiB or 4294967296, and an ExpectedSize of 1000 allows 1049676, which is
    // 1000 + 1048576 + 100. A change to how the limit is computed must be carried into these
    // strings.
    const std::vector<Case> cases = {
        {"not found", server_.Url("/files/missing.bin"), publicKey_, 404, F::HttpStatus, "404"},
        {"server error", server_.Url("/error500"), publicKey_, 500, F::HttpStatus, "500"},
        {"body shorter than announced", server_.Url("/short"), publicKey_, 200, F::Incomplete,
         "transfer closed"},
        {"stalled transfer", server_.Url("/stall"), publicKey_, 200, F::TimedOut, "too slow"},
        {"closed port", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", publicKey_, 0,
         F::Network, "connect"},
        {"bad signature", server_.Url("/files/badsig.bin"), publicKey_, 200, F::SignatureInvalid,
         "does not match"},
        {"missing signature", server_.Url("/files/nosig.bin"), publicKey_, 200, F::SignatureMissing,
         ".sig"},
        {"no key configured", server_.Url("/files/file.bin"), "", 200, F::KeyUnusable,
         "no update public key"},
        {"malformed key", server_.Url("/files/file.bin"), "not base64!", 200, F::KeyUnusable,
         "not base64 of 32 bytes"},
        {"key of another signer", server_.Url("/files/file.bin"), otherKey, 200,
         F::SignatureInvalid, "does not match"},
        {"signed file served under another name", server_.Url("/files/renamed.bin"), publicKey_,
         200, F::SignatureInvalid, "does not match"},
        {"endless body, no length, fixed cap", server_.Url("/endless"), publicKey_, 200,
         F::TooLarge, "more than 1048576 bytes", [](HttpDownload& d) { d.SizeCap = 1 << 20; }},
        {"endless body, no length, expected size", server_.Url("/endless"), publicKey_, 200,
         F::TooLarge, "more than 1049676 bytes", [](HttpDownload& d) { d.ExpectedSize = 1000; }},
        {"announced length above the cap", server_.Url("/files/big.bin"), publicKey_, 200,
         F::TooLarge, "more than 1048576 bytes", [](HttpDownload& d) { d.SizeCap = 1 << 20; }},
        {"100 GiB announced, the default cap", server_.Url("/huge"), publicKey_, 200, F::TooLarge,
         "more than 4294967296 bytes"},
        {"trickle of 2 bytes a second", server_.Url("/trickle"), publicKey_, 200, F::TimedOut,
         "slower than 1024 bytes/s on average over 2 s",
         [](HttpDownload& d) {
             // Over 2 seconds the required average of 1024 bytes/s means 2048 bytes, while this
             // endpoint delivers about 4. The stall limit is raised because the loop sets it to 1
             // second for all cases.
             d.MinAverageSeconds = 2;
             d.StallSeconds = 30;  // 2 bytes a second pass the stall rule
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An older file stands under the target name before every case, so the later check proves
        // that a failure leaves not even that one behind to be taken for the new download.
        WriteFile(target_, "an older file");
        events_.clear();
        download_.Url = c.url;
        download_.PublicKey = c.key;
        download_.StallSeconds = 1;
        download_.ConnectTimeOutMs = 2000;
        // A new object supplies the default limits. Without this reset the limits set by one
        // case's tune would still apply to the cases after it.
        const HttpDownload defaults;
        download_.SizeCap = defaults.SizeCap;
        download_.ExpectedSize = defaults.ExpectedSize;
        download_.MinAverageSeconds = defaults.MinAverageSeconds;
        // Runs after the common settings, so a case can override them.
        if (c.tune)
            c.tune(download_);
        const auto started = std::chrono::steady_clock::now();
        download_.Start();
        // Several endpoints would go on sending or waiting far longer than this, so the bound
        // shows that the download ended the transfer itself.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        ExpectFailureLeftNothing();
        EXPECT_EQ(download_.ResultCode(), c.resultCode);
        EXPECT_EQ(download_.Failure(), c.failure);
        EXPECT_NE(download_.ErrorText().find(c.why), std::string::npos) << download_.ErrorText();
        if (c.failure == F::TooLarge) {  // an announced length over the limit: not a byte written
            EXPECT_EQ(download_.FailureBound(), download_.SizeLimit(-1));
            // These cases are picked by the beginning of their name, so renaming one in the table
            // silently drops this check for it.
            if (std::string(c.name).starts_with("announced") ||
                std::string(c.name).starts_with("100 GiB")) {
                EXPECT_EQ(download_.ReceivedBytes(), 0);
            }
        }
    }
}

// A body that does not end fills a volume only down to the reserve, the
// larger of a fixed size and a share of the volume; a length announced
// beyond the room above the reserve is refused before a byte is written.
TEST_F(HttpDownloadTest, TransfersLeaveTheReserveFreeOnTheTargetsVolume) {
    testsupport::SmallVolume volume(64);
    // ASSERT stops the test here; without the mount the paths below would lie on the ordinary disk
    // and the free-space figures would mean nothing.
    ASSERT_TRUE(volume.Mounted()) << "cannot mount a small volume: " << volume.Why();
    struct Case {
        const char* name;
        std::string url;
        std::int64_t reserveBytes;  // -1: the default
        int reservePercent;         // -1: the default
        std::int64_t reserve;       // what must stay free
        bool writes;                // whether bytes reach the disk before the stop
    };
    const std::int64_t mib = 1 << 20;
    // The larger of the two reserves counts, so a 0 leaves the other in charge. The share is
    // divided before it is multiplied: 67108864 / 100 is 671088, times 40 is 26843520, whereas
    // multiplying first would give 26843545 and the exact comparison with FailureBound would fail.
    // In the last case a reserve of 62 MiB leaves at most 2 MiB of room for a 4 MiB file.
    const std::vector<Case> cases = {
        {"endless body, reserve of 16 MiB", server_.Url("/endless"), 16 * mib, 0, 16 * mib, true},
        {"endless body, reserve of 40 % of the volume", server_.Url("/endless"), 0, 40,
         64 * mib / 100 * 40, true},
        {"endless body, the default reserve above the volume's size", server_.Url("/endless"), -1,
         -1, 256 * mib, false},
        {"announced length beyond the room", server_.Url("/files/big.bin"), 62 * mib, 0, 62 * mib,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        download_.LocalFileName = volume.Path("target.bin");
        download_.Url = c.url;
        const HttpDownload defaults;
        // Both reserves are assigned on every pass, since the object still has those of the case
        // before.
        download_.DiskReserveBytes =
            c.reserveBytes < 0 ? defaults.DiskReserveBytes : c.reserveBytes;
        download_.DiskReservePercent =
            c.reservePercent < 0 ? defaults.DiskReservePercent : c.reservePercent;
        // The lowest free space seen while the transfer runs.
        std::int64_t lowest = volume.FreeBytes();
        // Replaces the fixture's monitor hook. It refers to a local of this pass, so the next pass
        // has to set it again before its Start, as it does.
        download_.OnHookMonitor = [&](std::int64_t, std::int64_t, double, std::int64_t) {
            lowest = std::min(lowest, volume.FreeBytes());
        };
        download_.Start();

        EXPECT_FALSE(download_.Succeeded());
        EXPECT_EQ(download_.Failure(), DownloadFailure::NoRoom) << download_.ErrorText();
        EXPECT_EQ(download_.FailureBound(), c.reserve);
        EXPECT_FALSE(fs::exists(download_.LocalFileName));
        EXPECT_FALSE(fs::exists(download_.PartialFileName()));
        EXPECT_EQ(download_.ReceivedBytes() > 0, c.writes) << download_.ReceivedBytes();
        if (c.writes) {
            EXPECT_GE(lowest, c.reserve);
            // Shows that the transfer used the room it had and did not give up early: with 16 MiB
            // reserved, more than 64 - 16 - 2 = 46 MiB must have arrived. The 2 MiB are slack for
            // what the file system itself occupies and for the spacing of the checks.
            EXPECT_GT(download_.ReceivedBytes(), 64 * mib - c.reserve - 2 * mib);
        }
        EXPECT_GT(volume.FreeBytes(), 63 * mib);  // the partial file is gone
    }
}

// A link planted at the partial name is replaced, not followed: the file it
// points to stays as it was and the target is a plain file.
TEST_F(HttpDownloadTest, APlantedLinkAtThePartialNameIsNotFollowed) {
    const std::string victim = dir_ / "victim.txt";
    WriteFile(victim, "not to be overwritten");
    // The partial name follows from the target name set in SetUp, so it is known before Start.
    fs::create_symlink(victim, download_.PartialFileName());
    download_.Url = server_.Url("/files/file.bin");
    download_.Start();
    ASSERT_TRUE(download_.Succeeded()) << download_.ErrorText();
    EXPECT_EQ(ReadFile(victim), "not to be overwritten");
    // Comparing contents alone would not be enough, because reading through a link gives the same
    // bytes as reading a plain file.
    EXPECT_FALSE(fs::is_symlink(target_));
    EXPECT_EQ(ReadFile(target_), ReadFile(www_ + "/file.bin"));
}

TEST_F(HttpDownloadTest, StopOrPauseFromAProgressEventEndsTheTransfer) {
    // The second pass begins with Status still at Stop from the first, so Start has to reset it,
    // or the transfer would end before its first monitor event.
    for (const DownloadStatus wanted : {DownloadStatus::Stop, DownloadStatus::Pause}) {
        SCOPED_TRACE(static_cast<int>(wanted));
        events_.clear();
        DownloadStatus statusWhenClosed = DownloadStatus::None;
        download_.Url = server_.Url("/files/big.bin");
        // With buffers of 4096 bytes a 4 MiB file takes 1024 reads or more, so the first monitor
        // event comes long before the end.
        download_.ReceiveBufferSize = 4096;
        download_.OnHookMonitor = [&](std::int64_t, std::int64_t, double, std::int64_t) {
            events_.push_back("monitor");
            download_.Status = wanted;  // as the window's button does
        };
        download_.OnHookStatus = [&](SocketReason r, std::int64_t, std::int64_t) {
            if (r == SocketReason::SocketClosed) {
                // Copies Status at the moment of closing: a handler must already see there whether
                // the user stopped or paused, not find it only after Start has returned.
                statusWhenClosed = download_.Status;
                events_.push_back("closed");
            }
        };
        download_.Start();
        ExpectFailureLeftNothing();
        EXPECT_EQ(download_.Status, wanted);
        EXPECT_EQ(statusWhenClosed, wanted);
        EXPECT_LT(download_.ReceivedBytes(), 4 << 20);
        // Exactly one monitor event means that the new Status is acted on before another one is
        // sent.
        EXPECT_EQ(std::count(events_.begin(), events_.end(), "monitor"), 1);
    }
}

TEST_F(HttpDownloadTest, AHandlerExceptionLeavesTheCallAfterCleaningUp) {
    download_.Url = server_.Url("/files/big.bin");
    download_.OnHookMonitor = [](std::int64_t, std::int64_t, double, std::int64_t) {
        throw std::runtime_error("handler failed");
    };
    // The handler's own exception type comes out of Start, unlike a failed transfer, which is
    // reported through Failure() and ErrorText(). Both files must be gone by the time it is
    // caught.
    EXPECT_THROW(download_.Start(), std::runtime_error);
    EXPECT_FALSE(fs::exists(target_));
    EXPECT_FALSE(fs::exists(download_.PartialFileName()));
}

TEST_F(HttpDownloadTest, NoProtocolRaises) {
    download_.Protocol = net::DownloadProtocol::None;
    download_.Url = server_.Url("/files/file.bin");
    try {
        download_.Start();
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Antes de iniciar o download, defina o protocolo a ser usado HTTP ou FTP!");
    }
    // A missing protocol is refused before the "before" event, so handlers see nothing of the
    // attempt.
    EXPECT_TRUE(events_.empty());
}

TEST(MonitorFigures, TimeLeftOnceASpeedIsKnownElapsedBefore) {
    struct Case {
        std::int64_t total, received;
        double elapsed, kbps;
        std::int64_t seconds;
    };
    // The seconds are the time left when both a total and a speed are known, otherwise the time
    // elapsed, cut to whole seconds: 3725.9 gives 3725. In the third row 10 KB in 10 s is 1 KB/s,
    // and the remaining 90 KB take 90 s. A finished transfer gives 0 left, not the 2 s it took.
    const Case cases[] = {
        {0, 0, 3725.9, 0.0, 3725},               // nothing yet: elapsed
        {0, 10240, 10.0, 1.0, 10},               // no total announced: elapsed
        {1024 * 100, 1024 * 10, 10.0, 1.0, 90},  // 90 KB left at 1 KB/s
        {2048, 2048, 2.0, 1.0, 0},               // done
    };
    for (const Case& c : cases) {
        const auto f = net::ComputeMonitorFigures(c.total, c.received, c.elapsed);
        EXPECT_DOUBLE_EQ(f.averageKBps, c.kbps);
        EXPECT_EQ(f.seconds, c.seconds);
    }
}

}  // namespace
