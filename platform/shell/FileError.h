#pragma once

#include <stdexcept>
#include <string>

namespace shell {

// Windows error codes the file routines report, so callers and tests can tell
// a file in use from a missing one.
enum WinError : unsigned {
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorAccessDenied = 5,
    kErrorSharingViolation = 32,
    kErrorFileExists = 80,
    kErrorAlreadyExists = 183,
    kErrorDirNotEmpty = 145,
};

// The system text of a Windows error code ("The process cannot access the
// file because it is being used by another process.").
std::string WinErrorText(unsigned code);

// The nearest Windows error code for an errno value.
unsigned WinErrorFromErrno(int err);

// A failed file routine: its message is the text a Windows program would show.
class FileError : public std::runtime_error {
  public:
    FileError(unsigned code, const std::string& message)
        : std::runtime_error(message), code_(code) {}
    unsigned Code() const { return code_; }

    // The plain system text of `code`.
    static FileError Of(unsigned code) { return FileError(code, WinErrorText(code)); }
    // The error of an exclusive open: Cannot open file "<path>". <system text>
    static FileError OpenFailed(const std::string& path, unsigned code);

  private:
    unsigned code_;
};

}  // namespace shell
