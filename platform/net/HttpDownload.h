#pragma once
// Every failure this layer raises is a net::NetError (platform/net/NetError.h).

#include <cstdint>
#include <functional>
#include <string>

namespace net {

// State of a transfer. The window sets Stop or Pause to interrupt it; the
// component sets Downloading when it starts.
enum class DownloadStatus { None, Stop, Downloading, Pause, Resume, Redirect };

enum class DownloadProtocol { None, Http, Ftp };

// The socket reasons of status events.
enum class SocketReason { SocketClosed, Connected, BytesRead };

// Why the last transfer failed; None after a success.
enum class DownloadFailure {
    None,
    Stopped,           // the status was set to Stop
    Paused,            // the status was set to Pause
    HandlerRaised,     // an event handler raised
    LocalFile,         // the target or partial file could not be removed, written or renamed
    OutsideServer,     // the address does not lie below the base address
    HttpStatus,        // the server answered with an HTTP error (ResultCode())
    TimedOut,          // no connection in time, a stall, or below the minimum average speed
    Network,           // any other transfer error (refused, reset)
    NoSize,            // the server announced no size
    Incomplete,        // fewer bytes than announced
    TooLarge,          // more than the size limit (FailureBound())
    NoRoom,            // the volume's free space would fall below the reserve (FailureBound())
    SignatureMissing,  // no signature beside the file
    SignatureInvalid,  // a malformed signature, or one that does not match
    KeyUnusable,       // no public key, or one that is not base64 of 32 bytes
};

// The figures of one monitor event, derived from the byte counts and the
// elapsed time: average speed in KB/s and a count of seconds (the time left
// once a speed and the total are known, the elapsed time before).
struct MonitorFigures {
    double averageKBps = 0;
    std::int64_t seconds = 0;
};
MonitorFigures ComputeMonitorFigures(std::int64_t total, std::int64_t received,
                                     double elapsedSeconds);

// Synchronous HTTP download on the caller's thread. Start() fetches Url into
// LocalFileName and fires every event from inside the call, so the handlers
// may pump the window system's events (and a Stop/Pause button may be
// pressed meanwhile); the transfer ends at the next progress event after the
// status was set to Stop or Pause.
//
// The bytes go into a partial file beside the target (target + ".part",
// always a new file: a link planted there is not followed), renamed to the
// target name only when the transfer completed: HTTP success, the byte count
// equal to the announced Content-Length, and the detached signature at Url +
// ".sig" valid for PublicKey over the file's name below BaseAddress and its
// bytes. The bytes are hashed on a second thread while they arrive, so the
// check needs no second reading of the file. Otherwise the partial file is
// deleted and the target name holds no file (an old file there is removed
// when the transfer starts).
//
// A transfer is bounded: it fails once it passes the size limit (the
// announced Content-Length; ExpectedSize plus a margin when the caller knows
// a size; SizeCap in any case), at once when the announced length is above
// that limit, when writing would leave less free space on the target's
// volume than the reserve (the larger of DiskReserveBytes and
// DiskReservePercent of the volume), or when after MinAverageSeconds its
// average speed since the start is below MinAverageBytesPerSec.
class HttpDownload {
  public:
    HttpDownload();
    ~HttpDownload();
    HttpDownload(const HttpDownload&) = delete;
    HttpDownload& operator=(const HttpDownload&) = delete;

    // What to fetch.
    DownloadProtocol Protocol = DownloadProtocol::None;
    std::string Url;
    std::string LocalFileName;  // full path of the target
    // The file server's base address; the signature binds the path of Url
    // below it. Empty: the path of Url.
    std::string BaseAddress;
    // base64 of the 32-byte Ed25519 key (setting UpdatePublicKey); empty: no
    // download can complete.
    std::string PublicKey;

    // Receive buffer in bytes; 0 leaves libcurl's default.
    long ReceiveBufferSize = 0;
    // A connection not made within this time fails the transfer.
    long ConnectTimeOutMs = 15000;
    // A transfer slower than StallBytesPerSec for StallSeconds fails.
    long StallBytesPerSec = 1;
    long StallSeconds = 30;
    // A transfer whose average speed since its start is below this after
    // MinAverageSeconds fails (a trickle never ends otherwise); a trickle
    // ends within a minute, connection time included.
    std::int64_t MinAverageBytesPerSec = 1024;
    long MinAverageSeconds = 50;
    // The size the caller expects, -1 when it knows none; a margin is added.
    std::int64_t ExpectedSize = -1;
    // The most any transfer may bring, whatever the server announces.
    std::int64_t SizeCap = kDefaultSizeCap;
    static constexpr std::int64_t kDefaultSizeCap = std::int64_t{4} << 30;
    // The free space a transfer leaves on the target's volume: the larger of
    // these bytes and this share of the volume's size.
    std::int64_t DiskReserveBytes = std::int64_t{256} << 20;
    int DiskReservePercent = 10;
    // Kept as settings of the component; no proxy is configured.
    long ProxyTimeOutMs = 90000;
    long FtpTimeOutMs = 300000;

    DownloadStatus Status = DownloadStatus::None;

    std::function<void()> OnBeforeDownload;
    std::function<void()> OnAfterDownload;
    std::function<void(SocketReason reason, std::int64_t total, std::int64_t received)>
        OnHookStatus;
    std::function<void(std::int64_t total, std::int64_t received, double averageKBps,
                       std::int64_t seconds)>
        OnHookMonitor;

    // Runs one transfer to its end. Raises only when no protocol is set or a
    // transfer is already running; every transfer failure is reported through
    // Succeeded() and the absent target file.
    void Start();

    // Results of the last transfer.
    bool Succeeded() const { return succeeded_; }
    std::int64_t AnnouncedSize() const { return announcedSize_; }  // -1: none announced
    std::int64_t ReceivedBytes() const { return received_; }
    long ResultCode() const { return resultCode_; }              // HTTP status, 0 before a response
    const std::string& ErrorText() const { return errorText_; }  // empty on success
    DownloadFailure Failure() const { return failure_; }
    // The bytes of the bound that failed a TooLarge or NoRoom transfer: the
    // size limit, or the reserve.
    std::int64_t FailureBound() const { return failureBound_; }

    std::string PartialFileName() const { return LocalFileName + ".part"; }

    // The most bytes a transfer may bring when the server announced
    // `announced` bytes (-1: no length).
    std::int64_t SizeLimit(std::int64_t announced) const;
    // The free space a transfer leaves on a volume of `volumeBytes`.
    std::int64_t DiskReserve(std::int64_t volumeBytes) const;

  private:
    struct Transfer;
    friend struct Transfer;

    bool FetchBody(Transfer& t);
    bool CheckSignature(Transfer& t);
    void Fail(DownloadFailure failure, const std::string& why);

    bool running_ = false;
    bool succeeded_ = false;
    std::int64_t announcedSize_ = -1;
    std::int64_t received_ = 0;
    long resultCode_ = 0;
    std::string errorText_;
    DownloadFailure failure_ = DownloadFailure::None;
    std::int64_t failureBound_ = -1;
};

}  // namespace net
