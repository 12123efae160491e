#pragma once

#include <cstdint>
#include <string>

namespace routines {

// The byte size of a file as a 32-bit integer (its low 32 bits); 0 when the
// file does not exist. The file is opened with exclusive sharing, so a file
// that another process holds open or runs raises shell::FileError: the
// callers use this as a lock test.
std::int32_t TamArquivo(const std::string& path);

// The size of the first file that matches `path` (its name may hold the
// wildcards * and ?, matched without regard to case); -1 when none matches.
std::int32_t tbFileSize(const std::string& path);

// Deletes a folder with everything in it, permanently. Never raises: a folder
// that does not exist, or one that cannot be deleted, is no error here.
void DeleteDir(const std::string& folder);

}  // namespace routines
