#pragma once

#include <sys/resource.h>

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

// The largest peak of the child processes waited for so far, in bytes.
inline long ChildrenPeak() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss * 1024;
}

}  // namespace bench
