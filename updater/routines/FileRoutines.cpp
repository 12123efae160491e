/*
 * Gives file sizes as 32-bit integers and deletes folders without raising.
 */
#include "updater/routines/FileRoutines.h"

#include <sys/stat.h>

#include <vector>

#include "platform/shell/ExclusiveFile.h"
#include "platform/shell/FileListing.h"
#include "platform/shell/FileOperations.h"
#include "platform/shell/NoCasePath.h"

namespace routines {

namespace {

// Sizes from 2 GiB up wrap: 3 GiB (3221225472) gives -1073741824, and 5 GiB gives 1073741824.
std::int32_t Low32(std::uint64_t size) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

}  // namespace

std::int32_t TamArquivo(const std::string& path) {
    if (!shell::FileExists(path))
        return 0;
    // Opening the file is the lock test, so it must stay even if the size is read another way.
    shell::ExclusiveFile file(path);
    return Low32(file.Size());
}

std::int32_t tbFileSize(const std::string& path) {
    const std::string folder = shell::ResolveNoCase(shell::FolderOf(path));
    const std::vector<std::string> names = shell::ListFiles(folder, shell::NameOf(path));
    struct stat st;
    // A file that disappears between the listing and stat also ends in -1.
    if (names.empty() || ::stat(shell::JoinPath(folder, names.front()).c_str(), &st) != 0)
        return -1;
    return Low32(static_cast<std::uint64_t>(st.st_size));
}

void DeleteDir(const std::string& folder) {
    try {
        shell::DeleteTree(folder);
    } catch (...) {
        // The callers go on whatever is left of the folder.
    }
}

}  // namespace routines
