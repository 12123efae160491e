#pragma once

#include <stdexcept>
#include <string>

namespace updater {

// The old executable is in use (running or held open) and cannot be replaced.
class EExecutableInUse : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Puts a copy of `fresh` in the place of `target` in one step: the bytes go
// into a new file beside `target`, which is then renamed over it, so a failed
// copy leaves the old executable as it was and there is never a moment without
// one. Raises EExecutableInUse when `target` is in use, shell::FileError for
// any other failure. The result has a program's mode, 0755.
void ReplaceExecutable(const std::string& fresh, const std::string& target);

}  // namespace updater
