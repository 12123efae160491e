#pragma once

#include <cstdint>
#include <string>

#include "platform/fb/FbColumn.h"

namespace fb {

namespace detail {
struct Row;
}

// One field of the current row of a statement. A view: valid while the
// statement lives; it reads whatever row is current when asked.
class Field {
  public:
    Field(const detail::Row& row, unsigned index) : row_(&row), index_(index) {}

    const Column& Info() const;
    const std::string& Name() const { return Info().alias; }

    bool IsNull() const;
    // Text as the server sent it, bytes unchanged (CHAR keeps its padding);
    // numbers in decimal; a blob read whole. Empty for null.
    std::string AsString() const;
    std::int32_t AsInteger() const;  // 0 for null
    std::int64_t AsInt64() const;    // 0 for null
    double AsDouble() const;         // 0 for null

  private:
    std::int64_t AsInt64Unscaled() const;

    const detail::Row* row_;
    unsigned index_;
};

}  // namespace fb
