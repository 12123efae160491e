/*
 * Gives the statement grammar compile-time names for keyword codes, so that a token kind can be
 * compared with a constant instead of a word. The codes share one byte with the tokenizer's own
 * kinds and stay above tk::LastOwnKind: the lowest here is 33, the highest 208, so no constant can
 * be mistaken for punctuation or a literal. The numbers leave gaps and must not be renumbered to
 * close them, since they have to agree with the keyword table.
 */
#pragma once

#include <cstdint>

// Symbol codes of the InterBase/Firebird keywords that the statement grammar
// tests. The codes are those of the one keyword table (schema/model); a test
// holds each constant against it.
namespace dbc::kw {

inline constexpr std::uint8_t PAGE_SIZE = 33;
inline constexpr std::uint8_t COLUMN = 35;
inline constexpr std::uint8_t DATABASE = 43;
inline constexpr std::uint8_t USER = 44;
inline constexpr std::uint8_t PASSWORD = 45;
inline constexpr std::uint8_t CREATE = 46;
inline constexpr std::uint8_t ALTER = 47;
inline constexpr std::uint8_t TABLE = 51;
// The trailing underscore is needed because NULL is a macro of the standard headers.
inline constexpr std::uint8_t NULL_ = 53;
inline constexpr std::uint8_t DEFAULT = 54;
inline constexpr std::uint8_t CHARACTER = 60;
inline constexpr std::uint8_t SET = 72;
inline constexpr std::uint8_t NAMES = 73;
inline constexpr std::uint8_t UNIQUE = 76;
inline constexpr std::uint8_t DROP = 78;
inline constexpr std::uint8_t DECLARE = 80;
inline constexpr std::uint8_t EXTERNAL = 81;
inline constexpr std::uint8_t FUNCTION = 82;
inline constexpr std::uint8_t INDEX = 86;
// ASC and DESC are keyword codes; the query grammar also compares these words by text, for when
// they arrive as identifiers.
inline constexpr std::uint8_t ASC = 87;
inline constexpr std::uint8_t DESC = 88;
inline constexpr std::uint8_t ON = 89;
inline constexpr std::uint8_t GENERATOR = 90;
inline constexpr std::uint8_t TO = 91;
inline constexpr std::uint8_t EXCEPTION = 92;
inline constexpr std::uint8_t COMMIT = 93;
inline constexpr std::uint8_t WORK = 94;
inline constexpr std::uint8_t GLOBAL = 95;
inline constexpr std::uint8_t PROCEDURE = 96;
inline constexpr std::uint8_t TRIGGER = 97;
inline constexpr std::uint8_t REFERENCES = 98;
inline constexpr std::uint8_t DOMAIN = 99;
inline constexpr std::uint8_t INSERT = 104;
inline constexpr std::uint8_t UPDATE = 105;
inline constexpr std::uint8_t DELETE = 106;
inline constexpr std::uint8_t VIEW = 110;
inline constexpr std::uint8_t GRANT = 112;
inline constexpr std::uint8_t ROLE = 119;
inline constexpr std::uint8_t PARAMETER = 122;
inline constexpr std::uint8_t OR = 124;
// ParseSelect expects this token to be consumed already.
inline constexpr std::uint8_t SELECT = 126;
inline constexpr std::uint8_t ALL = 127;
inline constexpr std::uint8_t PRIVILEGES = 128;
inline constexpr std::uint8_t WITH = 129;
inline constexpr std::uint8_t ADMIN = 130;
inline constexpr std::uint8_t OPTION = 131;
inline constexpr std::uint8_t REVOKE = 132;
inline constexpr std::uint8_t EXECUTE = 133;
inline constexpr std::uint8_t IS = 158;
inline constexpr std::uint8_t INTO = 169;
inline constexpr std::uint8_t FROM = 170;
inline constexpr std::uint8_t TEMPORARY = 196;
inline constexpr std::uint8_t RECREATE = 201;
inline constexpr std::uint8_t STATISTICS = 208;

}  // namespace dbc::kw
