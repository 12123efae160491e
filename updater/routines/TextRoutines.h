#pragma once

#include <string>

namespace routines {

// The part of `text` before the first occurrence of `separator`; empty when
// it does not occur or stands at the start ("127.0.0.1:C:\X.FDB", ":" gives
// "127.0.0.1").
std::string textoateocorrer(const std::string& text, const std::string& separator);

}  // namespace routines
