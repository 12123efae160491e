#include "platform/fb/FbError.h"

#include <algorithm>
#include <cstdlib>

#include "platform/fb/FbMaster.h"

namespace fb {

Error::Error(const std::string& message, std::vector<std::intptr_t> codes, int sqlCode,
             std::string sqlState)
    : std::runtime_error(message),
      codes_(std::move(codes)),
      sqlCode_(sqlCode),
      sqlState_(std::move(sqlState)) {}

bool Error::Has(std::intptr_t code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

bool Error::ConnectionLost() const {
    for (std::intptr_t code : {isc_network_error, isc_net_read_err, isc_net_write_err,
                               isc_conn_lost, isc_shutdown, isc_att_shutdown})
        if (Has(code))
            return true;
    return false;
}

namespace detail {

namespace {

// The client library keeps threads of its own; they are ended before the
// process's last exit handlers run (the leak checker's among them), instead of
// being torn down while those run. Nothing can be reported this late.
void ShutDownClient() {
    try {
        Status status;
        Ref<Firebird::IProvider> dispatcher(Master()->getDispatcher());
        dispatcher->shutdown(&status, 0, fb_shutrsn_app_stopped);
    } catch (...) {
    }
}

}  // namespace

Firebird::IMaster* Master() {
    static Firebird::IMaster* master = [] {
        Firebird::IMaster* m = Firebird::fb_get_master_interface();
        std::atexit(ShutDownClient);
        return m;
    }();
    return master;
}

Firebird::IUtil* Util() {
    return Master()->getUtilInterface();
}

Error ToError(Firebird::IStatus* status) {
    char text[4096];
    unsigned length = Util()->formatStatus(text, sizeof text, status);
    std::string message(text, std::min<std::size_t>(length, sizeof text));
    while (!message.empty() && (message.back() == '\n' || message.back() == '\0'))
        message.pop_back();

    const intptr_t* vector = status->getErrors();
    std::vector<std::intptr_t> codes;
    for (const intptr_t* v = vector; *v != isc_arg_end;) {
        intptr_t kind = *v++;
        if (kind == isc_arg_gds)
            codes.push_back(*v);
        if (kind == isc_arg_cstring)
            ++v;  // length, then the pointer
        ++v;
    }
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, vector);
    return Error(message, std::move(codes), isc_sqlcode(vector), state);
}

}  // namespace detail
}  // namespace fb
