#pragma once

#include <array>
#include <cstdint>

namespace dbc {

// A set of byte values: bit n mod 32 of 32-bit word n div 32.
using TCharSet256 = std::array<std::uint32_t, 8>;

constexpr bool CharInSet256(unsigned n, const TCharSet256& set) {
    return n < 256 && (set[n / 32] >> (n % 32) & 1u) != 0;
}

constexpr void IncludeInSet256(unsigned n, TCharSet256& set) {
    if (n < 256)
        set[n / 32] |= 1u << (n % 32);
}

}  // namespace dbc
