#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dbc {

// A character that the target character set cannot hold (or that is not
// valid in the source set): its bytes are kept as they were, at Offset
// (0-based) of the converted text, so the reader can name where it stands.
struct TUnheldChar {
    std::size_t Offset = 0;
    std::string Bytes;
};

// The conversion name of a Firebird character set; empty for NONE and
// OCTETS, whose texts are bytes without a set.
std::string IconvCharSetName(const std::string& firebirdName);
// True when texts in `from` reach `to` unchanged (same set, or either takes
// bytes as they are).
bool SameTextBytes(const std::string& from, const std::string& to);

// Converts `text` from one Firebird character set to another in place. A
// character the target cannot hold is never replaced in silence: it is kept
// and listed in `unheld`. False with `error` set when a set is unknown.
bool ConvertText(std::string& text, const std::string& from, const std::string& to,
                 std::vector<TUnheldChar>& unheld, std::string& error);

}  // namespace dbc
