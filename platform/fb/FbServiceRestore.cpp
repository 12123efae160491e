/*
 * Restores a database through the service manager while feeding it the backup from a client-side
 * stream. After the start block names "stdin" as the backup file, a loop of queries carries both
 * directions: a query sends the bytes the previous answer asked for, and its own answer brings
 * output lines and the next request. Parse turns an answer into the few facts that steer this
 * loop, which ends when an answer brings none of them.
 */
#include "platform/fb/FbServiceRestore.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/fb/FbMaster.h"
#include "platform/fb/FbServiceHandle.h"

namespace fb {

namespace {

// The most one query sends: an item's length has two bytes.
constexpr unsigned kMaxChunk = 32768;

struct Answer {
    unsigned stdinRequest = 0;  // bytes the service wants next
    bool output = false;        // a line of output came
    bool notReady = false;
};

// Reads a little-endian number and moves p past it, so 00 80 00 00 with size 4 gives 32768. The
// remaining length is checked first, because a cut-off answer would otherwise be read beyond its
// end.
unsigned Read(const unsigned char*& p, const unsigned char* end, unsigned size) {
    if (end - p < static_cast<std::ptrdiff_t>(size))
        throw Error("Truncated answer of the service manager");
    const auto value = static_cast<unsigned>(isc_portable_integer(p, static_cast<short>(size)));
    p += size;
    return value;
}

Answer Parse(const unsigned char* p, const unsigned char* end,
             const std::function<void(const std::string&)>& onLine) {
    Answer answer;
    while (p < end) {
        switch (*p++) {
            case isc_info_svc_line: {
                const unsigned len = Read(p, end, 2);
                if (end - p < static_cast<std::ptrdiff_t>(len))
                    throw Error("Truncated answer of the service manager");
                // An empty line is not counted as output; otherwise a service that has finished
                // and answers with empty lines would keep the query loop running.
                if (len > 0) {
                    answer.output = true;
                    if (onLine)
                        onLine(std::string(reinterpret_cast<const char*>(p), len));
                }
                p += len;
                break;
            }
            case isc_info_svc_stdin:
                answer.stdinRequest = Read(p, end, 4);
                break;
            // These marks mean that the service is still busy or has more to say, so an answer
            // without text or a request is not yet the end.
            case isc_info_truncated:
            case isc_info_data_not_ready:
            case isc_info_svc_timeout:
                answer.notReady = true;
                break;
            case isc_info_end:
                return answer;
            default:
                throw Error("Unexpected answer of the service manager");
        }
    }
    return answer;
}

}  // namespace

void RestoreFromStream(Service& service, const std::string& database, std::istream& backup,
                       const std::function<void(const std::string&)>& onLine) {
    if (!service.Attached())
        throw Error("Service not attached");
    Firebird::IService* svc = service.Handle().service.get();
    detail::Guard([&] {
        detail::Status st;
        detail::Ref<Firebird::IXpbBuilder> spb(
            detail::Util()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0));
        spb->insertTag(&st, isc_action_svc_restore);
        spb->insertString(&st, isc_spb_dbname, database.c_str());
        spb->insertString(&st, isc_spb_bkp_file, "stdin");
        spb->insertInt(&st, isc_spb_options, isc_spb_res_replace);
        if (onLine)
            spb->insertTag(&st, isc_spb_verbose);
        svc->start(&st, spb->getBufferLength(&st), spb->getBuffer(&st));

        const unsigned char receive[] = {isc_info_svc_stdin, isc_info_svc_line};
        std::vector<unsigned char> send;
        std::vector<char> chunk(kMaxChunk);
        unsigned char buffer[16384];
        unsigned stdinRequest = 0;
        for (;;) {
            // Without a request the query sends nothing and just polls for output.
            send.clear();
            if (stdinRequest > 0) {
                // Zero bytes at the end of the stream tell the service so.
                backup.read(chunk.data(), std::min(stdinRequest, kMaxChunk));
                // The last piece is usually short, which sets the stream's fail and end flags but
                // not bad, so the count decides what is sent. Reading again after the end gives a
                // count of zero.
                const auto n = static_cast<unsigned>(backup.gcount());
                if (backup.bad())
                    throw Error("Cannot read the backup");
                // The piece travels as a line item with a little-endian length: a full 32768 bytes
                // gives 00 80. If the service asks for 100000, it gets 32768 now, and the rest
                // depends on its next request.
                send = {isc_info_svc_line, static_cast<unsigned char>(n & 0xFF),
                        static_cast<unsigned char>(n >> 8)};
                send.insert(send.end(), chunk.begin(), chunk.begin() + n);
            }
            svc->query(&st, static_cast<unsigned>(send.size()),
                       send.empty() ? nullptr : send.data(), sizeof receive, receive, sizeof buffer,
                       buffer);
            const Answer answer = Parse(buffer, buffer + sizeof buffer, onLine);
            stdinRequest = answer.stdinRequest;
            if (!answer.output && stdinRequest == 0 && !answer.notReady)
                break;
        }
    });
}

void RestoreFromFile(Service& service, const std::string& database, const std::string& backupFile,
                     const std::function<void(const std::string&)>& onLine) {
    // Binary mode keeps the backup bytes from being altered by line-end translation. Opening comes
    // first, so a missing file fails before the restore is started.
    std::ifstream in(backupFile, std::ios::binary);
    if (!in)
        throw Error("Cannot open the backup file " + backupFile);
    RestoreFromStream(service, database, in, onLine);
}

}  // namespace fb
