/*
 * Translates errno values into Windows error codes and codes into message text. An errno without a
 * counterpart travels inside the code behind a marker bit, so WinErrorText can still describe it.
 */
#include "platform/shell/FileError.h"

#include <cerrno>
#include <cstring>

namespace shell {

namespace {
// Windows' customer bit marks codes that carry a Linux errno without a
// Windows counterpart.
constexpr unsigned kLinuxErrnoBit = 0x20000000u;
}  // namespace

std::string WinErrorText(unsigned code) {
    switch (code) {
        case kErrorFileNotFound:
            return "The system cannot find the file specified.";
        case kErrorPathNotFound:
            return "The system cannot find the path specified.";
        case kErrorAccessDenied:
            return "Access is denied.";
        case kErrorSharingViolation:
            return "The process cannot access the file because it is being used by another "
                   "process.";
        case kErrorFileExists:
            return "The file exists.";
        case kErrorAlreadyExists:
            return "Cannot create a file when that file already exists.";
        case kErrorDirNotEmpty:
            return "The directory is not empty.";
        default:
            // Clearing the marker bit gives back the errno: 0x2000001C becomes 28, which Linux
            // words as "No space left on device". The full stop matches the fixed texts above.
            if (code & kLinuxErrnoBit)
                return std::string(std::strerror(static_cast<int>(code & ~kLinuxErrnoBit))) + ".";
            return "System error. Code: " + std::to_string(code) + ".";
    }
}

unsigned WinErrorFromErrno(int err) {
    switch (err) {
        case ENOENT:
            return kErrorFileNotFound;
        case ENOTDIR:
            return kErrorPathNotFound;
        // Several causes share one code from here on, so callers cannot tell a read-only file
        // system from missing permission.
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return kErrorAccessDenied;
        case EBUSY:
        case ETXTBSY:
            return kErrorSharingViolation;
        // An existing target maps to 183, not to kErrorFileExists; CopyFile raises that code
        // itself.
        case EEXIST:
            return kErrorAlreadyExists;
        case ENOTEMPTY:
            return kErrorDirNotEmpty;
        default:
            return kLinuxErrnoBit | static_cast<unsigned>(err);
    }
}

FileError FileError::OpenFailed(const std::string& path, unsigned code) {
    // The path appears as the caller passed it; ExclusiveFile hands over the original spelling,
    // not the resolved one.
    return FileError(code, "Cannot open file \"" + path + "\". " + WinErrorText(code));
}

}  // namespace shell
