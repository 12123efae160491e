#pragma once

#include <string>

namespace routines {

// Starts `program` with `parameters` (a command line, split with Windows'
// rules) in the program's own folder and waits until it ends. True once it
// ended; false when it could not be started. There are no console windows
// here, so `showState` has no effect.
bool ExecAndWait(const std::string& program, const std::string& parameters, int showState);

// The same for a ready command line, whose first argument is the program; the
// working folder is the program's folder.
bool ExecAndWait2(const std::string& commandLine, int showState);

}  // namespace routines
