#include "platform/fb/FbService.h"

#include "platform/fb/FbMaster.h"
#include "platform/fb/FbServiceHandle.h"
#include "platform/fb/FbXpb.h"

#include <vector>

namespace fb {

namespace {

unsigned BackupFlags(const BackupOptions& o) {
    unsigned flags = 0;
    if (o.ignoreChecksums)
        flags |= isc_spb_bkp_ignore_checksums;
    if (o.ignoreLimbo)
        flags |= isc_spb_bkp_ignore_limbo;
    if (o.metadataOnly)
        flags |= isc_spb_bkp_metadata_only;
    if (o.noGarbageCollect)
        flags |= isc_spb_bkp_no_garbage_collect;
    if (o.oldDescriptions)
        flags |= isc_spb_bkp_old_descriptions;
    if (o.nonTransportable)
        flags |= isc_spb_bkp_non_transportable;
    if (o.convertExternalTables)
        flags |= isc_spb_bkp_convert;
    if (o.expand)
        flags |= isc_spb_bkp_expand;
    return flags;
}

}  // namespace

Service::Service() : handle_(std::make_unique<detail::ServiceHandle>()) {}

Service::~Service() {
    try {
        Detach();
    } catch (const Error&) {
    }
}

bool Service::Attached() const {
    return static_cast<bool>(handle_->service);
}

void Service::Attach(const std::string& server, const std::string& user,
                     const std::string& password) {
    if (Attached())
        throw Error("Service already attached");
    detail::Guard([&] {
        detail::Block spb = detail::ServiceAttachBlock(user, password);
        std::string name = server.empty() ? "service_mgr" : server + ":service_mgr";
        detail::Status st;
        detail::Ref<Firebird::IProvider> provider(detail::Master()->getDispatcher());
        handle_->service.reset(provider->attachServiceManager(
            &st, name.c_str(), static_cast<unsigned>(spb.size()), spb.data()));
    });
}

void Service::Detach() {
    if (!Attached())
        return;
    try {
        detail::Guard([&] {
            detail::Status st;
            handle_->service->detach(&st);
            (void)handle_->service.release();
        });
    } catch (const Error& e) {
        // A failed detach has let go of the interface already.
        (void)handle_->service.release();
        if (!e.ConnectionLost())
            throw;
    }
}

void Service::Backup(const std::string& database, const std::string& backupFile,
                     const BackupOptions& options,
                     const std::function<void(const std::string&)>& onLine) {
    detail::Guard([&] {
        Start(database, backupFile, options, options.verbose);

        // One line per query until the service reports an empty line: the
        // end of its output. A failure of the backup arrives as the error of
        // a query.
        const unsigned char receive[] = {isc_info_svc_line};
        unsigned char buffer[16384];
        detail::Status st;
        for (;;) {
            handle_->service->query(&st, 0, nullptr, sizeof receive, receive, sizeof buffer,
                                    buffer);
            const unsigned char* p = buffer;
            if (*p != isc_info_svc_line)
                throw Error("Unexpected answer of the service manager");
            ++p;
            auto len = static_cast<unsigned>(isc_portable_integer(p, 2));
            p += 2;
            if (len > sizeof buffer - 3)
                throw Error("Service output line too long");
            if (len == 0)
                break;
            if (onLine)
                onLine(std::string(reinterpret_cast<const char*>(p), len));
        }
    });
}

void Service::BackupToStream(const std::string& database, const BackupOptions& options,
                             const std::function<void(const char*, std::size_t)>& onData) {
    detail::Guard([&] {
        Start(database, "stdout", options, false);

        // Each answer holds what the service had ready, followed by
        // isc_info_truncated while more is to come. The output has ended
        // when an answer brings neither data nor that mark; a failure of the
        // backup arrives as the error of a query.
        const unsigned char receive[] = {isc_info_svc_to_eof};
        // The server answers with what it has ready, up to this size, so the
        // stream keeps the server's pace: on the benchmark databases 16, 32,
        // 48 and 64 KiB took the same time within the machine's noise.
        // Below 64 KiB: the server counts an answer's length in 16 bits.
        std::vector<unsigned char> buffer(32768);
        detail::Status st;
        for (;;) {
            handle_->service->query(&st, 0, nullptr, sizeof receive, receive,
                                    static_cast<unsigned>(buffer.size()), buffer.data());
            const unsigned char* p = buffer.data();
            const unsigned char* const end = p + buffer.size();
            bool more = false;
            std::size_t received = 0;
            while (p < end && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_truncated || item == isc_info_data_not_ready) {
                    more = true;
                    continue;
                }
                if (item != isc_info_svc_to_eof || end - p < 2)
                    throw Error("Unexpected answer of the service manager");
                // Unsigned: a piece of 32 KiB or more reads negative as a
                // portable integer.
                const std::size_t len = p[0] | static_cast<std::size_t>(p[1]) << 8;
                p += 2;
                if (len > static_cast<std::size_t>(end - p))
                    throw Error("Service output longer than its answer");
                if (len > 0 && onData)
                    onData(reinterpret_cast<const char*>(p), len);
                p += len;
                received += len;
            }
            if (p == end)
                throw Error("Unexpected answer of the service manager");
            if (received == 0 && !more)
                break;
        }
    });
}

void Service::Start(const std::string& database, const std::string& backupFile,
                    const BackupOptions& options, bool verbose) {
    if (!Attached())
        throw Error("Service not attached");
    detail::Status st;
    detail::Ref<Firebird::IXpbBuilder> spb(
        detail::Util()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0));
    spb->insertTag(&st, isc_action_svc_backup);
    spb->insertString(&st, isc_spb_dbname, database.c_str());
    spb->insertString(&st, isc_spb_bkp_file, backupFile.c_str());
    spb->insertInt(&st, isc_spb_options, static_cast<int>(BackupFlags(options)));
    if (verbose)
        spb->insertTag(&st, isc_spb_verbose);
    handle_->service->start(&st, spb->getBufferLength(&st), spb->getBuffer(&st));
}

}  // namespace fb
