#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace fb {

namespace detail {
class ServiceHandle;
}

// Backup options of the service manager (isc_spb_bkp_*).
struct BackupOptions {
    bool ignoreChecksums = false;
    bool ignoreLimbo = false;
    bool metadataOnly = false;
    bool noGarbageCollect = false;
    bool oldDescriptions = false;
    bool nonTransportable = false;
    bool convertExternalTables = false;
    bool expand = false;
    bool verbose = false;
};

// The service manager of one server ("host:service_mgr").
class Service {
  public:
    Service();
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // `server` is a host name or address, optionally "host/port".
    void Attach(const std::string& server, const std::string& user, const std::string& password);
    void Detach();
    bool Attached() const;

    // Backs up `database` (a path on the server) into `backupFile` (also on
    // the server). Each output line goes to `onLine` as it arrives (with
    // verbose on, gbak's progress). A failure raises with the server's text.
    void Backup(const std::string& database, const std::string& backupFile,
                const BackupOptions& options,
                const std::function<void(const std::string& line)>& onLine = {});

    // Backs up `database` with the backup file streamed to the client: the
    // server writes nothing, each piece of the file goes to `onData` in
    // order. Returns only when the service ended its output cleanly; a
    // failure, a lost connection included, raises. The server cannot send
    // verbose lines together with the stream, so `options.verbose` is not
    // asked for.
    void BackupToStream(const std::string& database, const BackupOptions& options,
                        const std::function<void(const char* data, std::size_t size)>& onData);

    // The attachment, for the layer's other service actions.
    detail::ServiceHandle& Handle() const { return *handle_; }

  private:
    // Starts the backup action; `backupFile` is a file on the server or
    // "stdout".
    void Start(const std::string& database, const std::string& backupFile,
               const BackupOptions& options, bool verbose);

    std::unique_ptr<detail::ServiceHandle> handle_;
};

}  // namespace fb
