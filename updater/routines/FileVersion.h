#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace routines {

// Reads the fixed file version of a Windows program or library (a PE file's
// version resource). On success `major`, `minor`, `release` and `build` get
// the four parts and the result is true when any of them is not 0; for a file
// without one (or anything that is not a sound PE file) all four are 0 and the
// result is false.
bool GetFileVersion(const std::string& path, int& major, int& minor, int& release, int& build);

// The four version parts joined as decimal texts without separators and read
// as one number (1.2.3.4 gives 1234); logs " - Versão do arquivo: " + path +
// " - : " + the number. Raises when the joined text is no 32-bit integer.
std::int32_t pegaversao(const std::string& path);

// Where the routines' log lines go: the message that follows the time of day
// on a line of the main window's log. Nothing is logged until one is set.
using LogLineHook = std::function<void(const std::string& message)>;
void SetLogLineHook(LogLineHook hook);

}  // namespace routines
