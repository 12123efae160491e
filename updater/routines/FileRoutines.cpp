#include "FileRoutines.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <memory>
#include <optional>

#include "ExclusiveFile.h"
#include "FileOperations.h"
#include "IniFile.h"
#include "NoCasePath.h"

namespace routines {

namespace {

std::int32_t Low32(std::uint64_t size) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

}  // namespace

std::int32_t TamArquivo(const std::string& path) {
    if (!shell::FileExists(path))
        return 0;
    shell::ExclusiveFile file(path);
    return Low32(file.Size());
}

std::int32_t tbFileSize(const std::string& path) {
    const std::string folder = shell::ResolveNoCase(shell::FolderOf(path));
    std::string pattern = shell::NameOf(path);
    if (pattern == "*.*")
        pattern = "*";  // Windows' "every file"
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return -1;
    // Windows lists a folder in the order of its names without regard to case.
    std::optional<std::string> first;
    std::uint64_t size = 0;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string name = e->d_name;
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        struct stat st;
        if (::stat(shell::JoinPath(folder, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (!first || shell::UpperAscii(name) < shell::UpperAscii(*first)) {
            first = name;
            size = static_cast<std::uint64_t>(st.st_size);
        }
    }
    return first ? Low32(size) : -1;
}

void DeleteDir(const std::string& folder) {
    try {
        shell::DeleteTree(folder);
    } catch (...) {
        // The callers go on whatever is left of the folder.
    }
}

}  // namespace routines
