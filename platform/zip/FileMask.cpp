#include "FileMask.h"

#include <fnmatch.h>

namespace zip {

bool FileMaskMatches(const std::string& mask, const std::string& path) {
    if (mask == "*.*" || mask == "*" || mask.empty())
        return true;
    const auto slash = path.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return ::fnmatch(mask.c_str(), base.c_str(), FNM_CASEFOLD) == 0;
}

}  // namespace zip
