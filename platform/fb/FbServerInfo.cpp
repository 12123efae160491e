/*
 * Asks a server's service manager for its implementation text in one round trip: attach, query a
 * single item, detach, then decode the answer from the local buffer. The answer is a tag byte, a
 * two-byte length and the text.
 */
#include "platform/fb/FbServerInfo.h"

#include "platform/fb/FbMaster.h"
#include "platform/fb/FbXpb.h"

namespace fb {

std::string ServerImplementation(const std::string& server, const std::string& user,
                                 const std::string& password) {
    return detail::Guard([&] {
        detail::Block spb = detail::ServiceAttachBlock(user, password);
        const std::string name = server.empty() ? "service_mgr" : server + ":service_mgr";
        detail::Status st;
        detail::Ref<Firebird::IProvider> provider(detail::Master()->getDispatcher());
        detail::Ref<Firebird::IService> service(provider->attachServiceManager(
            &st, name.c_str(), static_cast<unsigned>(spb.size()), spb.data()));
        const unsigned char receive[] = {isc_info_svc_implementation};
        unsigned char buffer[512] = {};
        service->query(&st, 0, nullptr, sizeof receive, receive, sizeof buffer, buffer);
        // A successful detach has already given up the interface, so the Ref must forget it
        // without releasing it again.
        service->detach(&st);
        (void)service.release();
        const unsigned char* p = buffer;
        if (*p != isc_info_svc_implementation)
            throw Error("Unexpected answer of the service manager");
        ++p;
        const auto len = static_cast<unsigned>(isc_portable_integer(p, 2));
        p += 2;
        // Tag and length take 3 of the 512 bytes, which leaves at most 509 for text; a larger
        // length would read past the buffer.
        if (len > sizeof buffer - 3)
            throw Error("Service answer too long");
        return std::string(reinterpret_cast<const char*>(p), len);
    });
}

}  // namespace fb
