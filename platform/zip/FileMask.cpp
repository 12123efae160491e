#include "platform/zip/FileMask.h"

#include "platform/shell/FileListing.h"

namespace zip {

bool FileMaskMatches(const std::string& mask, const std::string& path) {
    // Entry names may use either separator; the mask applies to the last part.
    const auto slash = path.find_last_of("/\\");
    return shell::MatchesMask(mask, slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace zip
