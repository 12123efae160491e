/*
 * Moves whole blobs between byte strings and the server, segment by segment, inside the caller's
 * transaction; Firebird failures leave here as FbException, not yet as fb::Error.
 */
#include "platform/fb/FbBlob.h"

#include <algorithm>

namespace fb::detail {

std::string ReadBlob(Firebird::IAttachment* att, Firebird::ITransaction* tr, ISC_QUAD id) {
    Status st;
    Ref<Firebird::IBlob> blob(att->openBlob(&st, tr, &id, 0, nullptr));
    std::string bytes;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        int result = blob->getSegment(&st, sizeof chunk, chunk, &got);
        if (result == Firebird::IStatus::RESULT_NO_DATA)
            break;
        bytes.append(chunk, got);
    }
    // A successful close frees the interface itself, so ownership is given up only afterwards.
    blob->close(&st);
    (void)blob.release();
    return bytes;
}

ISC_QUAD WriteBlob(Firebird::IAttachment* att, Firebird::ITransaction* tr, std::string_view bytes) {
    Status st;
    ISC_QUAD id{};
    Ref<Firebird::IBlob> blob(att->createBlob(&st, tr, &id, 0, nullptr));
    constexpr std::size_t kSegment = 32768;  // a segment's length is 16 bits
    // 70000 bytes go out as segments of 32768, 32768 and 4464; empty input writes none and still
    // yields a blob id.
    for (std::size_t at = 0; at < bytes.size(); at += kSegment) {
        std::size_t n = std::min(kSegment, bytes.size() - at);
        blob->putSegment(&st, static_cast<unsigned>(n), bytes.data() + at);
    }
    blob->close(&st);
    (void)blob.release();
    return id;
}

}  // namespace fb::detail
