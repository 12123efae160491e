#pragma once

// Inside the Firebird binding only: the one place where the Firebird layer's
// error becomes the library's.

#include <utility>

#include "platform/fb/FbError.h"
#include "schema/connect/DBCError.h"

namespace dbc::detail {

template <class F>
decltype(auto) FbGuard(F&& f) {
    try {
        return std::forward<F>(f)();
    } catch (const fb::Error& e) {
        throw EDatabaseError(e.what());
    }
}

}  // namespace dbc::detail
