#pragma once

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// A size of /proc/self/status ("VmHWM:", the peak since the last reset;
// "VmRSS:", the present one), in bytes.
inline long Resident(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key))
            return std::atol(line.c_str() + key.size()) * 1024;
    return 0;
}

// Sets the peak back to the present size, so each phase has its own.
inline bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

// Hands back to the system what the allocator kept of earlier runs, so the
// size before a run is its own starting point.
inline void HandBackFreed() {
    malloc_trim(0);
}

}  // namespace bench
