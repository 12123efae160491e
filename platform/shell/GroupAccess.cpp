#include "platform/shell/GroupAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/shell/NoCasePath.h"
#include "platform/shell/UniqueFd.h"

namespace shell {

namespace {

// The entry's mode once its group and the folder's are settled: the group
// gets what the owner has when the folder is the group's to write, and a
// folder keeps the set-group-ID bit it took from its parent, so what is made
// inside it later joins the group too. An entry its owner keeps from the
// group (0600) stays so.
mode_t EntryMode(const struct stat& folder, const struct stat& entry, mode_t mode) {
    mode &= 0777;
    const bool shared =
        (mode & S_IRGRP) != 0 && (folder.st_mode & S_IWGRP) != 0 && entry.st_gid == folder.st_gid;
    if (shared) {
        mode |= (mode & S_IRWXU) >> 3;
        if (S_ISDIR(entry.st_mode))
            mode |= folder.st_mode & S_ISGID;
    }
    return mode & ~static_cast<mode_t>(S_IWOTH);
}

// The group of a folder that its group may write. Changing to it fails when
// this user is not of that group; the entry then stays its owner's alone.
bool TakeFolderGroup(int fd, const struct stat& folder, struct stat& entry) {
    if ((folder.st_mode & S_IWGRP) == 0 || entry.st_gid == folder.st_gid)
        return true;
    if (::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) != 0)
        return true;
    return ::fstat(fd, &entry) == 0;
}

bool GiveAccess(int fd, const struct stat& folder, mode_t mode) {
    struct stat entry {};
    if (::fstat(fd, &entry) != 0 || !TakeFolderGroup(fd, folder, entry))
        return false;
    return ::fchmod(fd, EntryMode(folder, entry, mode)) == 0;
}

}  // namespace

bool GiveNewEntryAccess(int fd, int folderFd, mode_t mode) {
    struct stat folder {};
    return ::fstat(folderFd, &folder) == 0 && GiveAccess(fd, folder, mode);
}

bool GiveNewEntryAccess(int fd, const std::string& folder, mode_t mode) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && GiveAccess(fd, st, mode);
}

bool GiveNewEntryAccess(const std::string& path, mode_t mode) {
    // O_PATH gives no fchmod; a plain open needs read rights, which a
    // program's owner has.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    return fd.Valid() && GiveNewEntryAccess(fd.Get(), FolderOf(path), mode);
}

bool ForceFolders(const std::string& folder, std::error_code& error) {
    error.clear();
    std::filesystem::path made;
    for (const auto& part : std::filesystem::path(folder).lexically_normal()) {
        made /= part;
        if (part.empty() || part == "/" || part == "." || part == "..")
            continue;
        const std::string name = made.string();
        if (::mkdir(name.c_str(), 0700) == 0) {
            const UniqueFd fd(
                ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (fd.Valid() && GiveNewEntryAccess(fd.Get(), FolderOf(name), 0755))
                continue;
            error.assign(errno, std::generic_category());
            return false;
        }
        const int failure = errno;
        struct stat st {};
        if (failure == EEXIST && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        error.assign(failure == EEXIST ? ENOTDIR : failure, std::generic_category());
        return false;
    }
    return true;
}

void ForceFolders(const std::string& folder) {
    std::error_code error;
    if (!ForceFolders(folder, error))
        throw std::filesystem::filesystem_error("cannot create the folder", folder, error);
}

}  // namespace shell
