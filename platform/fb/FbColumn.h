#pragma once

#include <string>

namespace fb {

// SQL type codes of the message metadata (the null flag bit removed).
namespace sqltype {
inline constexpr int Text = 452;
inline constexpr int Varying = 448;
inline constexpr int Short = 500;
inline constexpr int Long = 496;
inline constexpr int Float = 482;
inline constexpr int Double = 480;
inline constexpr int Timestamp = 510;
inline constexpr int Blob = 520;
inline constexpr int Array = 540;
inline constexpr int Time = 560;
inline constexpr int Date = 570;
inline constexpr int Int64 = 580;
inline constexpr int Boolean = 32764;
inline constexpr int Null = 32766;
}  // namespace sqltype

// One column of a statement's output (or one of its parameters).
struct Column {
    std::string name;      // field name (empty for an expression)
    std::string alias;     // the name the select list gives it
    std::string relation;  // table or view it comes from
    std::string owner;
    int type = 0;         // one of sqltype
    int subType = 0;      // blob sub type; for numbers 1 NUMERIC, 2 DECIMAL
    unsigned length = 0;  // bytes in the message
    int scale = 0;
    unsigned charSet = 0;
    bool nullable = false;
};

}  // namespace fb
