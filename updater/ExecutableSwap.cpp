#include "updater/ExecutableSwap.h"

#include "platform/shell/FileError.h"
#include "platform/shell/FileOperations.h"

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
    shell::SetProgramMode(target);
}

}  // namespace updater
