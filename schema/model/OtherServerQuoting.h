#pragma once

#include <string>

#include "schema/model/OtherServerIdentifiers.h"

// What the other servers' quoting functions share.
namespace dbc::otherserver {

std::string Upper(const std::string& name);

// True when the upper-cased name is one of the words.
bool InTable(TWordTable table, const std::string& upperName);

// Byte tests on unsigned values (names are bytes of an 8-bit code page).
inline bool InRange(char c, char low, char high) {
    const auto u = static_cast<unsigned char>(c);
    return u >= static_cast<unsigned char>(low) && u <= static_cast<unsigned char>(high);
}
inline bool IsHighLetter(char c) {
    return static_cast<unsigned char>(c) >= 192;
}

// The name between open and close, every inner close doubled. A NUL byte, or
// a byte of `forbidden` (when not 0), cannot be written: false with the
// reason in ErrorText.
bool Enclose(const std::string& name, char open, char close, const char* server,
             std::string& result, std::string* errorText, char forbidden = 0);

}  // namespace dbc::otherserver
