/*
 * Collects the matching regular files of one folder and sorts them, since directory iteration has
 * no defined order.
 */
#include "platform/shell/FileListing.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "platform/text/AsciiCase.h"

namespace shell {

bool MatchesMask(const std::string& mask, const std::string& name) {
    // "*.*" needs its own case: fnmatch would demand a dot and miss a name such as README.
    if (mask == "*.*" || mask == "*" || mask.empty())
        return true;
    return ::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // A separate error code keeps one unreadable entry from ending the loop, which stops on
        // ec.
        if (it->is_regular_file(typeError) && MatchesMask(mask, name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = text::UpperAscii(a), ub = text::UpperAscii(b);
        // The byte comparison breaks ties, so "A.txt" precedes "a.txt".
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

}  // namespace shell
