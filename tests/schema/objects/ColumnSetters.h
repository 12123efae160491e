#pragma once

// Small setters that build a test column: its type, then whatever else.
#include <cstdint>
#include <functional>

#include "schema/objects/FldData.h"

namespace columnsetters {

using TColumn = std::function<void(dbc::TFldData&)>;

inline TColumn Type(std::uint8_t code, int length = 0) {
    return [=](dbc::TFldData& f) {
        f.DataType = code;
        f.CharLength = length;
    };
}

inline TColumn With(TColumn base, std::function<void(dbc::TFldData&)> more) {
    return [=](dbc::TFldData& f) {
        base(f);
        more(f);
    };
}

}  // namespace columnsetters
