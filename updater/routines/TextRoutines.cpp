/*
 * Cuts a text at the first match of a separator, with plain searching and no state.
 */
#include "updater/routines/TextRoutines.h"

namespace routines {

std::string textoateocorrer(const std::string& text, const std::string& separator) {
    if (separator.empty())
        return {};
    const auto pos = text.find(separator);
    return pos == std::string::npos ? std::string() : text.substr(0, pos);
}

}  // namespace routines
