#pragma once

#include <cstdint>

// Token kinds the tokenizer produces itself. Every value above LastOwnKind is
// the symbol code of a keyword of the parser's keyword list.
namespace dbc::tk {

inline constexpr std::uint8_t EndOfSource = 0;  // also what an error leaves behind
inline constexpr std::uint8_t Ident = 1;
inline constexpr std::uint8_t Float = 2;
inline constexpr std::uint8_t String = 3;
inline constexpr std::uint8_t Integer = 4;
inline constexpr std::uint8_t LParen = 5;
inline constexpr std::uint8_t RParen = 6;
inline constexpr std::uint8_t Comma = 7;
inline constexpr std::uint8_t Minus = 8;
inline constexpr std::uint8_t Plus = 9;
inline constexpr std::uint8_t Star = 10;
inline constexpr std::uint8_t Slash = 11;
inline constexpr std::uint8_t Terminator = 12;
inline constexpr std::uint8_t Semicolon = 13;  // ";" while it is not the terminator
inline constexpr std::uint8_t Equal = 14;
inline constexpr std::uint8_t Dot = 15;
inline constexpr std::uint8_t Colon = 16;
inline constexpr std::uint8_t Concat = 17;
inline constexpr std::uint8_t Less = 18;
inline constexpr std::uint8_t Greater = 19;
inline constexpr std::uint8_t LessEqual = 20;
inline constexpr std::uint8_t GreaterEqual = 21;
inline constexpr std::uint8_t NotEqual = 22;  // <> and !=
inline constexpr std::uint8_t EqualEqual = 23;
inline constexpr std::uint8_t LBracket = 24;
inline constexpr std::uint8_t RBracket = 25;
inline constexpr std::uint8_t At = 26;
inline constexpr std::uint8_t Backslash = 27;
inline constexpr std::uint8_t Percent = 28;
inline constexpr std::uint8_t Ampersand = 29;
inline constexpr std::uint8_t LastOwnKind = 29;

}  // namespace dbc::tk
