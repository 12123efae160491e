#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace shell {

// Starts `program` with `args` exactly as given (no shell, no PATH search for a
// path with '/') in `workingFolder` (empty: this process's folder), detached:
// it is not waited for and outlives this process. Returns its process id, or
// nothing when it could not be started.
std::optional<pid_t> StartDetached(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& workingFolder = {});

// Starts `program` the same way and waits until it ends. Returns its exit
// status (128 + the signal when a signal ended it), or nothing when it could
// not be started.
std::optional<int> RunAndWait(const std::string& program, const std::vector<std::string>& args,
                              const std::string& workingFolder = {});

}  // namespace shell
