/*
 * Gives the file its folder's group and opens it to that group when the folder is group-writable;
 * otherwise it only takes permissions away, so 0664 becomes 0644 and 0600 stays.
 */
#include "platform/shell/DatabaseFileAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace shell {

bool ShareDatabaseFile(const std::string& path) {
    struct stat file;
    struct stat folder;
    const std::string parent = std::filesystem::path(path).parent_path().string();
    if (::stat(path.c_str(), &file) != 0 ||
        ::stat(parent.empty() ? "." : parent.c_str(), &folder) != 0)
        return false;
    // chown runs only when the groups differ; the owner argument -1 keeps the owner.
    const bool shared = (folder.st_mode & S_IWGRP) != 0 &&
                        (file.st_gid == folder.st_gid ||
                         ::chown(path.c_str(), static_cast<uid_t>(-1), folder.st_gid) == 0);
    if (shared)
        return ::chmod(path.c_str(), 0660) == 0;
    ::chmod(path.c_str(), file.st_mode & 0644);
    return false;
}

}  // namespace shell
