/*
 * Downloads one file over HTTP or FTP with libcurl into a partial file, and gives it its final
 * name only once its signature verifies. Start resets the results, then runs FetchBody,
 * CheckSignature and the rename, each needing the success of the one before. During the transfer
 * libcurl calls back into a Transfer, whose flags record why it was ended; FetchBody turns the
 * first that applies into a failure. Write also feeds the DigestThread, so the signature is
 * checked against the bytes received without reading the file again.
 */
#include "platform/net/HttpDownload.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/DigestThread.h"
#include "platform/net/DownloadSignature.h"
#include "platform/net/NetError.h"
#include "platform/shell/FileError.h"
#include "platform/shell/FileOperations.h"
#include "platform/shell/GroupAccess.h"
#include "platform/shell/NoCasePath.h"

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

// Progress events are thinned out so that a fast transfer does not spend its
// time in the handlers; a stalled one still reports twice a second.
constexpr auto kEventSpacing = std::chrono::milliseconds(50);
constexpr auto kIdleEventSpacing = std::chrono::milliseconds(500);
// A signature needs 88 characters; an answer beyond this limit, such as a long web page, ends the
// fetch.
constexpr std::size_t kMaxSignatureText = 4096;
// Others write to the volume too: its free space is measured again after
// this many bytes, and whenever the next block would not fit.
constexpr std::int64_t kRoomRemeasureStep = std::int64_t{16} << 20;

void EnsureCurl() {
    // The static makes the set-up run once even when threads meet here. Its result is kept, so
    // after a failure each later call raises again.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK)
        throw NetError("libcurl could not be initialised");
}

struct CurlDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

// Owns a descriptor. Close may be called early to learn whether closing succeeded; the destructor
// then finds -1 and does nothing.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        // Cleared even if close fails, because the number may by then belong to another file and
        // must not be closed again.
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

const char* ProtocolList(DownloadProtocol protocol) {
    return protocol == DownloadProtocol::Ftp ? "ftp,ftps" : "http,https";
}

bool Interrupted(DownloadStatus s) {
    return s == DownloadStatus::Stop || s == DownloadStatus::Pause;
}

// The settings shared by the file and its signature.
void SetCommonOptions(CURL* h, const HttpDownload& d, char* errorBuffer) {
    // Signal-based time-outs do not suit a process with threads, and the digest runs on one.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, ProtocolList(d.Protocol));
    // Redirects are held to the same schemes, so an HTTP address cannot lead to ftp or file.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, ProtocolList(d.Protocol));
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    // Turns an HTTP status of 400 or above into an error, so that the server's error page is not
    // stored as the file.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, d.ConnectTimeOutMs);
    // Works with the next option: a transfer that stays below this speed for that many seconds is
    // ended with a time-out.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, d.StallBytesPerSec);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, d.StallSeconds);
    // libcurl takes this one in seconds: 30000 ms becomes 30.
    if (d.Protocol == DownloadProtocol::Ftp)
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, d.FtpTimeOutMs / 1000);
}

// Deletes a file with the system's file routines (Windows' sharing rules);
// a missing file is no error. Returns the failure's text, empty on success.
std::string DeleteIfPresent(const std::string& path) {
    if (!shell::FileExists(path))
        return {};
    try {
        shell::DeleteFile(path);
    } catch (const shell::FileError& e) {
        return e.what();
    }
    return {};
}

std::string CurlFailure(CURLcode code, const char* errorBuffer) {
    // The buffer stays empty when libcurl has nothing to add to the code, and the general text for
    // the code is used then.
    return *errorBuffer ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
}

// Codes without a case of their own count as network failures. Among them is the write error that
// a refusal in Write causes, but FetchBody reports that one from the flags before it looks at the
// code.
DownloadFailure CurlFailureKind(CURLcode code) {
    switch (code) {
        case CURLE_HTTP_RETURNED_ERROR:
            return DownloadFailure::HttpStatus;
        case CURLE_OPERATION_TIMEDOUT:
            return DownloadFailure::TimedOut;
        case CURLE_PARTIAL_FILE:
            return DownloadFailure::Incomplete;
        default:
            return DownloadFailure::Network;
    }
}

DownloadFailure SignatureFailure(SignatureVerdict verdict, const std::string& text) {
    if (verdict == SignatureVerdict::NoKey || verdict == SignatureVerdict::BadKey)
        return DownloadFailure::KeyUnusable;
    // VerifyDigestSignature reports a blank text as BadSignatureText, like any malformed one; here
    // the two are told apart.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return DownloadFailure::SignatureMissing;
    return DownloadFailure::SignatureInvalid;
}

}  // namespace

// The seconds are the time left when it can be estimated, otherwise the time elapsed. With 10240
// of 30720 bytes received after 2 s, the average is 5 KB/s and the remaining 20 KB give 4 s.
MonitorFigures ComputeMonitorFigures(std::int64_t total, std::int64_t received,
                                     double elapsedSeconds) {
    MonitorFigures f;
    if (elapsedSeconds > 0 && received > 0)
        f.averageKBps = static_cast<double>(received) / 1024.0 / elapsedSeconds;
    if (f.averageKBps > 0 && total > 0 && received <= total)
        f.seconds = static_cast<std::int64_t>(static_cast<double>(total - received) / 1024.0 /
                                              f.averageKBps);
    else
        f.seconds = static_cast<std::int64_t>(elapsedSeconds);
    return f;
}

// The state of one running transfer, reached from libcurl's callbacks.
struct HttpDownload::Transfer {
    explicit Transfer(HttpDownload& download) : d(download) {}
    HttpDownload& d;
    // Borrowed from the FileDescriptor in FetchBody, which closes it.
    int fd = -1;
    // Taken at construction, so the averages include the time spent connecting.
    Clock::time_point started = Clock::now();
    Clock::time_point lastEvent{};
    std::int64_t total = 0;  // announced size as the progress callback sees it
    // Differs from every byte count, so even an empty file gets one report at the end.
    std::int64_t lastReported = -1;
    CURL* handle = nullptr;
    std::int64_t limit = -1;  // known at the first byte of the body
    std::unique_ptr<DigestThread> digest;
    bool connected = false;
    bool writeFailed = false;
    bool tooLarge = false;
    bool tooSlow = false;
    bool noRoom = false;
    bool roomUnknown = false;  // the free space could not be measured
    // Starts below every block size, so the first HasRoom measures the volume.
    std::int64_t room = -1;    // bytes that may still be written above the reserve
    std::int64_t reserve = 0;
    std::int64_t sinceMeasured = 0;
    std::exception_ptr handlerError;

    // Runs a handler; an exception is kept for after the transfer, since it
    // must not cross libcurl's C frames. Returns false when the transfer
    // must end.
    template <typename F>
    bool Guard(F&& f) {
        // After one handler has raised, no other is called, so the first exception is the one
        // kept.
        if (handlerError)
            return false;
        try {
            f();
        } catch (...) {
            handlerError = std::current_exception();
            return false;
        }
        // Handlers end the transfer by setting Status to Stop or Pause, which is seen here as soon
        // as they return.
        return !Interrupted(d.Status);
    }

    void ReportBytes(Clock::time_point now) {
        lastEvent = now;
        lastReported = d.received_;
        const double elapsed = std::chrono::duration<double>(now - started).count();
        if (d.OnHookStatus)
            d.OnHookStatus(SocketReason::BytesRead, total, d.received_);
        if (d.OnHookMonitor) {
            const MonitorFigures f = ComputeMonitorFigures(total, d.received_, elapsed);
            d.OnHookMonitor(total, d.received_, f.averageKBps, f.seconds);
        }
    }

    // Below the minimum average speed since the start, once it has had its
    // time.
    bool TooSlow(Clock::time_point now) const {
        const double elapsed = std::chrono::duration<double>(now - started).count();
        // With MinAverageSeconds 30 and MinAverageBytesPerSec 1000, a transfer is left alone for
        // 30 s, and at 40 s it must have 40000 bytes. A MinAverageSeconds of 0 turns the check
        // off.
        return d.MinAverageSeconds > 0 && elapsed >= static_cast<double>(d.MinAverageSeconds) &&
               static_cast<double>(d.received_) <
                   static_cast<double>(d.MinAverageBytesPerSec) * elapsed;
    }

    bool MeasureRoom() {
        struct statvfs vfs {};
        if (::fstatvfs(fd, &vfs) != 0) {
            roomUnknown = true;
            return false;
        }
        const auto bytes = [&vfs](std::uint64_t blocks) {
            // The block counts are in units of f_frsize, not f_bsize.
            return static_cast<std::int64_t>(
                std::min<std::uint64_t>(blocks * vfs.f_frsize, INT64_MAX / 2));
        };
        reserve = d.DiskReserve(bytes(vfs.f_blocks));
        // f_bavail leaves out the blocks kept for privileged users. The result may be negative,
        // and then HasRoom refuses.
        room = bytes(vfs.f_bavail) - reserve;
        sinceMeasured = 0;
        return true;
    }

    // Whether `n` more bytes fit above the reserve; measured again when they
    // seem not to (others may have freed space) and every few megabytes.
    bool HasRoom(std::int64_t n) {
        // Between measurements room shrinks only by what Write itself has written, so space taken
        // by others can go unseen for about 16 MiB.
        if ((n > room || sinceMeasured >= kRoomRemeasureStep) && !MeasureRoom())
            return false;
        if (n > room) {
            noRoom = true;
            return false;
        }
        return true;
    }

    // At the first byte of the body: the announced length must lie within
    // the size limit and fit above the reserve, or nothing is written.
    bool AcceptAnnouncedLength() {
        curl_off_t length = -1;
        curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // The limit without the announced length, because SizeLimit(length) is at most length and
        // could not show an excess. With a SizeCap of 100 and 120 announced, bound is 100 and the
        // transfer is refused before the first write.
        const std::int64_t bound = d.SizeLimit(-1);
        limit = d.SizeLimit(length);
        if (length > bound) {
            tooLarge = true;
            return false;
        }
        // An unknown length is let through here. Write then holds each block to the limit and the
        // room, and FetchBody refuses the file at the end for want of a size.
        return length < 0 || HasRoom(length);
    }

    // libcurl ends the transfer when the result differs from the byte count, so each refusal sets
    // a flag for FetchBody and returns 0. A negative limit marks the first call, when the
    // announced length has yet to be judged.
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (t->limit < 0 && !t->AcceptAnnouncedLength())
            return 0;
        // Compared with what is left, so no sum can overflow: with a limit of 1000 and 900
        // received, 100 more bytes pass and 101 are refused.
        if (static_cast<std::int64_t>(n) > t->limit - t->d.received_) {
            t->tooLarge = true;
            return 0;
        }
        if (!t->HasRoom(static_cast<std::int64_t>(n)))
            return 0;
        size_t done = 0;
        // write may take fewer bytes than asked or be interrupted by a signal, so the loop goes on
        // from done until the block is out.
        while (done < n) {
            const ssize_t w = ::write(t->fd, data + done, n - done);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                t->writeFailed = true;
                return 0;
            }
            done += static_cast<size_t>(w);
        }
        t->d.received_ += static_cast<std::int64_t>(n);
        t->room -= static_cast<std::int64_t>(n);
        t->sinceMeasured += static_cast<std::int64_t>(n);
        try {
            // The digest gets the same bytes in the same order as the file. Feed may wait here for
            // the hash, which holds the transfer back.
            t->digest->Feed(data, n);
        } catch (...) {  // no memory for a block: nothing may cross libcurl
            t->writeFailed = true;
            return 0;
        }
        return n;
    }

    // libcurl calls this before each request it sends, so it comes again after a redirect; the
    // connected flag keeps the event to one.
    static int Connected(void* self, char*, char*, int, int) {
        auto* t = static_cast<Transfer*>(self);
        if (t->connected)
            return Interrupted(t->d.Status) ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
        t->connected = true;
        const bool go = t->Guard([t] {
            if (t->d.OnHookStatus)
                t->d.OnHookStatus(SocketReason::Connected, 0, 0);
        });
        return go ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
    }

    static int Progress(void* self, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(self);
        // libcurl passes 0 while the size is unknown, and that must not erase a size seen earlier.
        if (dltotal > 0)
            t->total = dltotal;
        const bool bodyStarted = t->total > 0 || t->d.received_ > 0;
        const auto now = Clock::now();
        // Checked before the body starts too, so a server that accepts the connection and then
        // stays silent is also caught.
        if (t->TooSlow(now)) {
            t->tooSlow = true;
            return 1;
        }
        const auto since = now - t->lastEvent;
        const bool changed = t->d.received_ != t->lastReported;
        // New bytes are reported after 50 ms, the last byte at once, and a stalled transfer every
        // 500 ms. New bytes 20 ms after the last event wait; at 60 ms they are reported.
        const bool due = (changed && (since >= kEventSpacing || t->d.received_ == t->total)) ||
                         since >= kIdleEventSpacing;
        // When no event is sent, a stop, a pause or a handler's exception from another callback
        // must still end the transfer; a result other than 0 does that.
        if (!bodyStarted || !due)
            return Interrupted(t->d.Status) || t->handlerError ? 1 : 0;
        return t->Guard([t, now] { t->ReportBytes(now); }) ? 0 : 1;
    }
};

// The larger of a fixed amount and a share of the volume. With 5 percent and a fixed 1,000,000,000
// bytes, a volume of 100,000,000,000 bytes keeps 5,000,000,000. Dividing first keeps the product
// small enough for large volumes.
std::int64_t HttpDownload::DiskReserve(std::int64_t volumeBytes) const {
    const int percent = std::clamp(DiskReservePercent, 0, 100);
    return std::max(DiskReserveBytes, volumeBytes / 100 * percent);
}

// The smallest of SizeCap, the expected size with its margin, and the announced length; a negative
// size means unknown and is left out. An expected 10,485,760 bytes allow 10,485,760 + 1,048,576 +
// 1,048,576 = 12,582,912.
std::int64_t HttpDownload::SizeLimit(std::int64_t announced) const {
    std::int64_t limit = SizeCap;
    if (ExpectedSize >= 0)  // a margin for a file that grew a little since
        limit = std::min(limit, ExpectedSize + ExpectedSize / 10 + (std::int64_t{1} << 20));
    if (announced >= 0)
        limit = std::min(limit, announced);
    return limit;
}

HttpDownload::HttpDownload() {
    EnsureCurl();
}
HttpDownload::~HttpDownload() = default;

// The first failure wins: later calls leave kind and text alone, so a cause is not covered by its
// consequences.
void HttpDownload::Fail(DownloadFailure failure, const std::string& why) {
    succeeded_ = false;
    if (failure_ != DownloadFailure::None)
        return;
    failure_ = failure;
    errorText_ = why;
}

void HttpDownload::Start() {
    if (running_)
        throw NetError("a download is already running");
    if (Protocol == DownloadProtocol::None)
        throw NetError("Antes de iniciar o download, defina o protocolo a ser usado HTTP ou FTP!");
    // Clears running_ on every way out, exceptions included; otherwise the object would refuse
    // each later Start.
    struct RunningFlag {
        bool& flag;
        explicit RunningFlag(bool& f) : flag(f) { flag = true; }
        ~RunningFlag() { flag = false; }
    } runningFlag(running_);

    succeeded_ = false;
    announcedSize_ = -1;
    received_ = 0;
    resultCode_ = 0;
    errorText_.clear();
    failure_ = DownloadFailure::None;
    failureBound_ = -1;
    Status = DownloadStatus::Downloading;

    // Status is set before this call, so a Stop made by the handler lasts and ends the transfer at
    // an early callback. An exception goes straight to the caller, as no file has been touched
    // yet.
    if (OnBeforeDownload)
        OnBeforeDownload();

    // Lives here and not in FetchBody, because CheckSignature needs its digest and a handler's
    // exception is rethrown at the end.
    Transfer t(*this);
    const bool complete = FetchBody(t);
    const std::string partial = PartialFileName();
    if (complete && CheckSignature(t)) {
        try {
            shell::MoveFile(partial, LocalFileName);
            succeeded_ = true;
        } catch (const shell::FileError& e) {
            Fail(DownloadFailure::LocalFile,
                 "cannot rename the partial file to " + LocalFileName + ": " + e.what());
        }
    }
    // Applies to a pause as well, so the next Start fetches from the first byte.
    if (!succeeded_)
        DeleteIfPresent(partial);
    // Rethrown only after the partial file has been dealt with. OnAfterDownload is skipped in this
    // case, though it does run after other failures.
    if (t.handlerError)
        std::rethrow_exception(t.handlerError);
    if (OnAfterDownload)
        OnAfterDownload();
}

// Fetches the file into the partial file; true when every announced byte
// arrived with an HTTP success.
bool HttpDownload::FetchBody(Transfer& t) {
    const std::string partial = PartialFileName();
    // The old file goes before the transfer begins, so a failed download leaves nothing under the
    // final name.
    if (const std::string why = DeleteIfPresent(LocalFileName); !why.empty()) {
        Fail(DownloadFailure::LocalFile, "cannot remove the old " + LocalFileName + ": " + why);
        return false;
    }
    const std::optional<std::string> name = SignedName(Url, BaseAddress);
    // The signature covers the name below BaseAddress, so without such a name nothing could be
    // verified and nothing is fetched.
    if (!name) {
        Fail(DownloadFailure::OutsideServer,
             Url + " does not lie below the file server's address " + BaseAddress);
        return false;
    }
    // Always a new file: whatever stands under the partial name (a planted
    // link, say) is removed, not followed, and one planted meanwhile makes
    // the open fail.
    if (::unlink(partial.c_str()) != 0 && errno != ENOENT) {
        Fail(DownloadFailure::LocalFile,
             "cannot remove the old " + partial + ": " + std::strerror(errno));
        return false;
    }
    FileDescriptor out(
        ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.get() < 0) {
        Fail(DownloadFailure::LocalFile, "cannot create " + partial + ": " + std::strerror(errno));
        return false;
    }
    // An installed file's mode, whatever the umask; in an installation its
    // group shares, the group may replace it.
    shell::GiveNewEntryAccess(out.get(), shell::FolderOf(partial), 0644);
    t.fd = out.get();
    t.digest = std::make_unique<DigestThread>(*name);

    CurlHandle h(curl_easy_init());
    if (!h) {
        Fail(DownloadFailure::Network, "libcurl could not start a transfer");
        return false;
    }
    t.handle = h.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    SetCommonOptions(h.get(), *this, errorBuffer);
    curl_easy_setopt(h.get(), CURLOPT_URL, Url.c_str());
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h.get(), CURLOPT_PREREQFUNCTION, &Transfer::Connected);
    curl_easy_setopt(h.get(), CURLOPT_PREREQDATA, &t);
    curl_easy_setopt(h.get(), CURLOPT_XFERINFOFUNCTION, &Transfer::Progress);
    curl_easy_setopt(h.get(), CURLOPT_XFERINFODATA, &t);
    // libcurl calls the progress function only when this is 0.
    curl_easy_setopt(h.get(), CURLOPT_NOPROGRESS, 0L);
    if (ReceiveBufferSize > 0)
        curl_easy_setopt(h.get(), CURLOPT_BUFFERSIZE, ReceiveBufferSize);

    const CURLcode code = curl_easy_perform(h.get());
    // Read after a failure too, so that resultCode_ shows the status of a refused request.
    curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &resultCode_);
    curl_off_t length = -1;
    curl_easy_getinfo(h.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    announcedSize_ = length;
    // Closed here and not by the destructor, because a delayed write error may show only now; the
    // result is judged below.
    const bool closed = out.Close();

    if (code == CURLE_OK && !t.handlerError) {
        if (t.total <= 0 && announcedSize_ > 0)
            t.total = announcedSize_;
        // A short transfer can end between two progress events; this reports the final count
        // unless it has been reported already.
        if (t.lastReported != received_)
            t.Guard([&t] { t.ReportBytes(Clock::now()); });
    }
    // Sent after a failed transfer too, but not once a handler has raised, since Guard then calls
    // nothing.
    t.Guard([this, &t] {
        if (OnHookStatus)
            OnHookStatus(SocketReason::SocketClosed, t.total, received_);
    });

    // The order of these checks matters. A transfer ended by a callback comes back from libcurl as
    // a general error, so the flags with the real cause are read first, and the code only when
    // none of them is set.
    if (t.handlerError) {
        Fail(DownloadFailure::HandlerRaised, "a download event handler raised");
        return false;
    }
    if (Status == DownloadStatus::Stop) {
        Fail(DownloadFailure::Stopped, "download stopped");
        return false;
    }
    if (Status == DownloadStatus::Pause) {
        Fail(DownloadFailure::Paused, "download paused");
        return false;
    }
    if (t.tooLarge) {
        Fail(DownloadFailure::TooLarge,
             "more than " + std::to_string(t.limit) + " bytes (the size limit of " + Url + ")");
        // The bound as a number beside the text: the size limit here, the reserve for NoRoom.
        failureBound_ = t.limit;
        return false;
    }
    if (t.noRoom) {
        Fail(DownloadFailure::NoRoom, "the free space of the volume of " + partial +
                                          " would fall below its reserve of " +
                                          std::to_string(t.reserve) + " bytes");
        failureBound_ = t.reserve;
        return false;
    }
    if (t.tooSlow) {
        Fail(DownloadFailure::TimedOut, "slower than " + std::to_string(MinAverageBytesPerSec) +
                                            " bytes/s on average over " +
                                            std::to_string(MinAverageSeconds) + " s");
        return false;
    }
    if (t.roomUnknown) {
        Fail(DownloadFailure::LocalFile,
             "cannot measure the free space of the volume of " + partial);
        return false;
    }
    if (t.writeFailed || !closed) {
        Fail(DownloadFailure::LocalFile, "cannot write " + partial);
        return false;
    }
    if (code != CURLE_OK) {
        Fail(CurlFailureKind(code), CurlFailure(code, errorBuffer));
        return false;
    }
    // Without an announced length, a connection cut early could pass for a complete file, so the
    // download is refused although libcurl reported success.
    if (announcedSize_ < 0) {
        Fail(DownloadFailure::NoSize, "the server announced no size");
        return false;
    }
    if (received_ != announcedSize_) {
        Fail(DownloadFailure::Incomplete, "received " + std::to_string(received_) + " bytes of " +
                                              std::to_string(announcedSize_) + " announced");
        return false;
    }
    return true;
}

// Fetches Url + ".sig" and checks the digest of the bytes received against it.
bool HttpDownload::CheckSignature(Transfer& t) {
    // Tested first, so no signature is requested when there is no key to check it with.
    if (PublicKey.find_first_not_of(" \t\r\n") == std::string::npos) {
        Fail(DownloadFailure::KeyUnusable, SignatureVerdictText(SignatureVerdict::NoKey));
        return false;
    }
    // A new handle starts from default options, so the callbacks set for the body do not apply to
    // this fetch.
    CurlHandle h(curl_easy_init());
    if (!h) {
        Fail(DownloadFailure::Network, "libcurl could not start a transfer");
        return false;
    }
    std::string text;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    SetCommonOptions(h.get(), *this, errorBuffer);
    const std::string url = Url + kSignatureSuffix;
    curl_easy_setopt(h.get(), CURLOPT_URL, url.c_str());
    curl_write_callback collect = [](char* data, size_t size, size_t count, void* self) -> size_t {
        auto* s = static_cast<std::string*>(self);
        const size_t n = size * count;
        // With 4000 characters held, 96 more fit and 97 end the fetch with a write error, which is
        // reported as a network failure.
        if (s->size() + n > kMaxSignatureText)
            return 0;
        s->append(data, n);
        return n;
    };
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &text);
    const CURLcode code = curl_easy_perform(h.get());
    if (code != CURLE_OK) {
        // The server has no signature for the file; a network failure
        // fetching it is told as such.
        Fail(code == CURLE_HTTP_RETURNED_ERROR ? DownloadFailure::SignatureMissing
                                               : CurlFailureKind(code),
             "signature " + url + ": " + CurlFailure(code, errorBuffer));
        return false;
    }
    Digest digest{};
    try {
        // Waits until the queued blocks are hashed and ends the thread, so it may run only once
        // for a Transfer. On the earlier returns the DigestThread's destructor ends the thread and
        // drops what is queued.
        digest = t.digest->Finish();
    } catch (const NetError& e) {
        Fail(DownloadFailure::LocalFile, e.what());
        return false;
    }
    const SignatureVerdict verdict = VerifyDigestSignature(digest, text, PublicKey);
    if (verdict != SignatureVerdict::Valid) {
        Fail(SignatureFailure(verdict, text), SignatureVerdictText(verdict));
        return false;
    }
    return true;
}

}  // namespace net
