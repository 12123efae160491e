#include "platform/fb/FbServiceProperties.h"

#include "platform/fb/FbMaster.h"
#include "platform/fb/FbServiceHandle.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace fb {

namespace {

unsigned char ModeByte(ShutdownMode mode) {
    switch (mode) {
        case ShutdownMode::Multi:
            return isc_spb_prp_sm_multi;
        case ShutdownMode::Single:
            return isc_spb_prp_sm_single;
        case ShutdownMode::Full:
            return isc_spb_prp_sm_full;
    }
    return isc_spb_prp_sm_full;
}

// The start block of a properties action on `database`: the builder's
// clumplet rules refuse a long path here, so the block is put together by
// hand (a two-byte length for the path, one byte for a mode, four for a
// time-out, all little-endian).
std::vector<unsigned char> StartBlock(const std::string& database) {
    if (database.size() > 0xFFFF)
        throw Error("Database path too long");
    std::vector<unsigned char> spb;
    spb.reserve(database.size() + 16);
    for (unsigned char byte : {static_cast<unsigned char>(isc_action_svc_properties),
                               static_cast<unsigned char>(isc_spb_dbname),
                               static_cast<unsigned char>(database.size() & 0xFF),
                               static_cast<unsigned char>(database.size() >> 8)})
        spb.push_back(byte);
    for (char c : database)
        spb.push_back(static_cast<unsigned char>(c));
    return spb;
}

// Runs a properties action and waits for its end: the server reports a
// failure as the error of a query.
void RunPropertiesOnce(Service& service, const std::vector<unsigned char>& spb) {
    if (!service.Attached())
        throw Error("Service not attached");
    Firebird::IService* svc = service.Handle().service.get();
    detail::Guard([&] {
        detail::Status st;
        svc->start(&st, static_cast<unsigned>(spb.size()), spb.data());
        const unsigned char receive[] = {isc_info_svc_line};
        unsigned char buffer[1024];
        for (;;) {
            svc->query(&st, 0, nullptr, sizeof receive, receive, sizeof buffer, buffer);
            const unsigned char* p = buffer;
            if (*p != isc_info_svc_line)
                throw Error("Unexpected answer of the service manager");
            ++p;
            if (isc_portable_integer(p, 2) == 0)
                break;
        }
    });
}

// A database its last attachment has only just left may still be closing
// inside the server, which then refuses the action for a moment: that one
// refusal is tried again, a few times.
void RunProperties(Service& service, const std::vector<unsigned char>& spb) {
    for (int attempt = 1;; ++attempt) {
        try {
            RunPropertiesOnce(service, spb);
            return;
        } catch (const Error& e) {
            if (attempt == 5 ||
                std::string(e.what()).find("Database already opened with engine instance") ==
                    std::string::npos)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
    }
}

}  // namespace

void ShutdownDatabase(Service& service, const std::string& database, ShutdownMode mode) {
    std::vector<unsigned char> spb = StartBlock(database);
    // No wait: any attachment left makes the shutdown fail.
    for (unsigned char byte :
         {static_cast<unsigned char>(isc_spb_prp_shutdown_mode), ModeByte(mode),
          static_cast<unsigned char>(isc_spb_prp_attachments_shutdown),
          static_cast<unsigned char>(0), static_cast<unsigned char>(0),
          static_cast<unsigned char>(0), static_cast<unsigned char>(0)})
        spb.push_back(byte);
    RunProperties(service, spb);
}

void BringDatabaseOnline(Service& service, const std::string& database) {
    std::vector<unsigned char> spb = StartBlock(database);
    spb.push_back(isc_spb_prp_online_mode);
    spb.push_back(isc_spb_prp_sm_normal);
    RunProperties(service, spb);
}

}  // namespace fb
