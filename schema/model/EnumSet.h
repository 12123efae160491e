#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace dbc {

// Number of values of an enumeration whose values run from 0 without gaps.
// Each enumeration used in a set specialises it.
template <class E>
struct TEnumCount;

// A set of values of one enumeration, one bit per value.
template <class E>
class TEnumSet {
  public:
    static constexpr std::size_t Size = TEnumCount<E>::Value;

    constexpr TEnumSet() = default;
    TEnumSet(std::initializer_list<E> values) {
        for (E v : values)
            Include(v);
    }

    static TEnumSet Full() {
        TEnumSet s;
        s.bits_.set();
        return s;
    }

    bool Contains(E v) const { return bits_.test(Index(v)); }
    TEnumSet& Include(E v) {
        bits_.set(Index(v));
        return *this;
    }
    TEnumSet& Exclude(E v) {
        bits_.reset(Index(v));
        return *this;
    }
    bool Empty() const { return bits_.none(); }
    std::size_t Count() const { return bits_.count(); }

    friend TEnumSet operator+(TEnumSet a, const TEnumSet& b) {
        a.bits_ |= b.bits_;
        return a;
    }
    friend TEnumSet operator-(TEnumSet a, const TEnumSet& b) {
        a.bits_ &= ~b.bits_;
        return a;
    }
    friend TEnumSet operator*(TEnumSet a, const TEnumSet& b) {
        a.bits_ &= b.bits_;
        return a;
    }
    friend bool operator==(const TEnumSet&, const TEnumSet&) = default;

  private:
    static std::size_t Index(E v) { return static_cast<std::size_t>(v); }
    std::bitset<Size> bits_;
};

}  // namespace dbc
