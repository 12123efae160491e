#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace routines {

// The two file-version words of a VS_FIXEDFILEINFO.
struct PeFixedFileVersion {
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
};

// Finds the version resource of a PE file (type RT_VERSION, name 1 or else
// the first, first language) and reads its fixed file information. The file
// is outside input: every offset and size is checked against the file, and
// anything unsound gives nothing.
std::optional<PeFixedFileVersion> ReadPeFixedFileVersion(const std::string& path);

}  // namespace routines
