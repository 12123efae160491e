#pragma once

#include <string>

namespace dbc {

// What a rendered script, a caption or a log line shows for a password.
inline constexpr const char* MaskedPassword = "'*****'";

// The text with the value that follows each PASSWORD keyword replaced by
// MaskedPassword. The text is read as SQL: a quoted value (quotes doubled
// inside), a quoted name or a comment is one part, so the word PASSWORD
// inside a user name, a path or a comment masks nothing and a password
// holding a quote is masked whole. A value written without quotes is masked
// only in a login statement (CONNECT, CREATE DATABASE), where it can only be
// a password. A text without a password is unchanged.
std::string MaskPasswords(const std::string& text, bool loginStatement);

// Reading SQL text part by part: the end of the part that starts at `at` (a
// quoted value or name with inner quotes doubled, a comment, a word, or one
// character).
std::size_t SQLPartEnd(const std::string& text, std::size_t at);

// The value of a quoted part with its quotes removed and doubled inner
// quotes undone; any other part as it stands.
std::string SQLPartValue(const std::string& part);

}  // namespace dbc
