#include "ExecutableSwap.h"

#include <sys/stat.h>

#include "FileError.h"
#include "FileOperations.h"

namespace updater {

void ReplaceExecutable(const std::string& fresh, const std::string& target) {
    try {
        // Copies beside the target and renames over it; refuses a target in use.
        shell::CopyFile(fresh, target, false);
    } catch (const shell::FileError& e) {
        if (e.Code() == shell::kErrorSharingViolation)
            throw EExecutableInUse(e.what());
        throw;
    }
    GrantRunBit(target);
}

void GrantRunBit(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        ::chmod(path.c_str(), (st.st_mode & 07777) | ((st.st_mode & 0444) >> 2));
}

}  // namespace updater
