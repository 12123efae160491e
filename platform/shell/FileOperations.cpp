/*
 * Deletes, moves, replaces, copies and writes files with Windows' refusals and error codes on top
 * of Linux calls. The operations on existing files resolve names without regard to case, ask
 * FindFileUse before they remove or overwrite a regular file, and raise FileError on failure. New
 * contents are written to a temporary file beside the target and renamed, so the target's name
 * shows either the old file or the complete new one.
 */
#include "platform/shell/FileOperations.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/shell/FileError.h"
#include "platform/shell/FileInUse.h"
#include "platform/shell/GroupAccess.h"
#include "platform/shell/NoCasePath.h"
#include "platform/shell/UniqueFd.h"

namespace shell {

namespace {

// The default argument is evaluated at each call, so errno is read right where the failure
// occurred.
[[noreturn]] void RaiseErrno(int err = errno) {
    throw FileError::Of(WinErrorFromErrno(err));
}

// Windows refuses to delete a running image with "Access is denied." and
// everything else in use with a sharing violation.
void RefuseInUse(dev_t dev, ino_t ino, bool deleting) {
    switch (FindFileUse(dev, ino)) {
        case FileUse::None:
            return;
        case FileUse::Running:
            throw FileError::Of(deleting ? kErrorAccessDenied : kErrorSharingViolation);
        case FileUse::Open:
            throw FileError::Of(kErrorSharingViolation);
    }
}

struct stat StatOrRaise(const std::string& path) {
    struct stat st;
    // lstat describes a symbolic link itself, so deleting or moving a link affects the link and
    // not its target.
    if (::lstat(path.c_str(), &st) != 0)
        RaiseErrno();
    return st;
}

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // An interrupted write is repeated. A short write just advances the pointer, and the loop
        // writes the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            RaiseErrno();
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Copies the bytes of `from` into a new file beside `to` and renames it over
// `to`, so a reader never sees half a file.
void CopyContents(const std::string& from, const std::string& to) {
    UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid())
        RaiseErrno();
    struct stat st;
    if (::fstat(in.Get(), &st) != 0)
        RaiseErrno();
    // For a.txt the temporary name is ".a.txt." and six generated characters. It must share the
    // target's folder because rename cannot cross file systems.
    std::string temp = JoinPath(FolderOf(to), "." + NameOf(to) + ".XXXXXX");
    UniqueFd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (!out.Valid())
        RaiseErrno();
    try {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t n = ::read(in.Get(), buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                RaiseErrno();
            if (n == 0)
                break;
            WriteAll(out.Get(), buffer.data(), static_cast<size_t>(n));
        }
        // Times are set after the last write, which would otherwise change them again. The mask
        // drops the file type bits: 0100644 becomes 0644.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        if (::fchmod(out.Get(), st.st_mode & 07777) != 0 || ::futimens(out.Get(), times) != 0)
            RaiseErrno();
        // close can report a delayed write error, so it is checked before the old target is
        // replaced.
        if (::close(out.Release()) != 0 || ::rename(temp.c_str(), to.c_str()) != 0)
            RaiseErrno();
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

// Deletes the entries of the open folder `dir`, then the folder itself.
void DeleteTreeAt(int parent, const std::string& name) {
    // O_NOFOLLOW makes the open fail on a symbolic link, so the deletion cannot wander out of the
    // tree.
    UniqueFd dir(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.Valid())
        RaiseErrno();
    // closedir also closes the descriptor behind the list, so it gets a duplicate and dir remains
    // usable for the calls below.
    std::unique_ptr<DIR, int (*)(DIR*)> list(::fdopendir(::dup(dir.Get())), &::closedir);
    if (!list)
        RaiseErrno();
    // Names are gathered before anything is removed, so the deletions do not disturb the running
    // readdir.
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(list.get())) {
        const std::string entry = e->d_name;
        if (entry != "." && entry != "..")
            names.push_back(entry);
    }
    for (const auto& entry : names) {
        struct stat st;
        // A link to a folder is not followed: it counts as a plain entry and is unlinked, while
        // its target stays.
        if (::fstatat(dir.Get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            RaiseErrno();
        if (S_ISDIR(st.st_mode)) {
            DeleteTreeAt(dir.Get(), entry);
            continue;
        }
        if (S_ISREG(st.st_mode))
            RefuseInUse(st.st_dev, st.st_ino, true);
        if (::unlinkat(dir.Get(), entry.c_str(), 0) != 0)
            RaiseErrno();
    }
    // The folder must be empty by now. If an entry was refused, the exception has already left
    // this function; entries deleted before it stay deleted.
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0)
        RaiseErrno();
}

}  // namespace

void DeleteFile(const std::string& path) {
    const std::string real = ResolveNoCase(path);
    const struct stat st = StatOrRaise(real);
    if (S_ISDIR(st.st_mode))
        throw FileError::Of(kErrorAccessDenied);
    if (S_ISREG(st.st_mode))
        RefuseInUse(st.st_dev, st.st_ino, true);
    if (::unlink(real.c_str()) != 0)
        RaiseErrno();
}

void MoveFile(const std::string& from, const std::string& to) {
    const std::string realFrom = ResolveNoCase(from);
    const struct stat st = StatOrRaise(realFrom);
    if (S_ISREG(st.st_mode))
        RefuseInUse(st.st_dev, st.st_ino, false);
    std::string realTo = ResolveNoCase(to);
    struct stat target;
    // An existing target is accepted only when it is the source itself, as when a.txt is renamed
    // to A.txt and both names resolve to the same inode.
    if (::lstat(realTo.c_str(), &target) == 0) {
        if (target.st_dev != st.st_dev || target.st_ino != st.st_ino)
            throw FileError::Of(kErrorAlreadyExists);
        // The same file under another case: a rename Windows allows.
        realTo = JoinPath(FolderOf(realTo), NameOf(to));
    }
    // The flag covers a target that appears after the lstat: the call then fails with EEXIST and
    // does not overwrite it.
    if (::renameat2(AT_FDCWD, realFrom.c_str(), AT_FDCWD, realTo.c_str(), RENAME_NOREPLACE) == 0)
        return;
    if (errno == EINVAL && ::rename(realFrom.c_str(), realTo.c_str()) == 0)
        return;  // a file system without RENAME_NOREPLACE
    // errno comes from whichever rename ran last. EXDEV means two file systems, where a regular
    // file is copied instead; folders and links raise the error.
    if (errno != EXDEV || !S_ISREG(st.st_mode))
        RaiseErrno();
    CopyContents(realFrom, realTo);
    // The source goes only once the copy is complete under its new name, so a failure here leaves
    // both files.
    if (::unlink(realFrom.c_str()) != 0)
        RaiseErrno();
}

void ReplaceFile(const std::string& from, const std::string& to) {
    const std::string realFrom = ResolveNoCase(from);
    const struct stat st = StatOrRaise(realFrom);
    if (!S_ISREG(st.st_mode))
        throw FileError::Of(kErrorAccessDenied);
    RefuseInUse(st.st_dev, st.st_ino, false);
    const std::string realTo = ResolveNoCase(to);
    struct stat target;
    if (::lstat(realTo.c_str(), &target) == 0) {
        if (!S_ISREG(target.st_mode))
            throw FileError::Of(kErrorAccessDenied);
        // Linux would let rename replace a file that is open or running, so the refusal has to
        // come from here.
        RefuseInUse(target.st_dev, target.st_ino, false);
    }
    // There is no copying fallback as in MoveFile: across file systems this raises EXDEV behind
    // the marker bit.
    if (::rename(realFrom.c_str(), realTo.c_str()) != 0)
        RaiseErrno();
}

void CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    const std::string realFrom = ResolveNoCase(from);
    if (S_ISDIR(StatOrRaise(realFrom).st_mode))
        throw FileError::Of(kErrorAccessDenied);
    const std::string realTo = ResolveNoCase(to);
    struct stat target;
    // stat follows links, so a link to a folder is refused like a folder. With failIfExists set,
    // an existing folder reports kErrorFileExists, because that test comes first.
    if (::stat(realTo.c_str(), &target) == 0) {
        if (failIfExists)
            throw FileError::Of(kErrorFileExists);
        if (S_ISDIR(target.st_mode))
            throw FileError::Of(kErrorAccessDenied);
        RefuseInUse(target.st_dev, target.st_ino, false);
    }
    CopyContents(realFrom, realTo);
}

void WriteNewFile(const std::string& path, const std::string& bytes, mode_t mode) {
    std::string temp = JoinPath(FolderOf(path), "." + NameOf(path) + ".XXXXXX");
    try {
        UniqueFd out(::mkostemp(temp.data(), O_CLOEXEC));
        if (!out.Valid()) {
            // An empty name tells the handler below that there is no temporary file to remove.
            temp.clear();
            RaiseErrno();
        }
        WriteAll(out.Get(), bytes.data(), bytes.size());
        // Access is settled under the temporary name, so the final name does not appear with the
        // mode 0600 that mkostemp gives.
        if (!GiveNewEntryAccess(out.Get(), FolderOf(path), mode) || ::close(out.Release()) != 0 ||
            ::rename(temp.c_str(), path.c_str()) != 0)
            RaiseErrno();
    } catch (const FileError& e) {
        if (!temp.empty())
            ::unlink(temp.c_str());
        throw FileError(e.Code(), "Cannot write " + path + ": " + e.what());
    }
}

void DeleteTree(const std::string& folder) {
    const std::string real = ResolveNoCase(folder);
    // A link to a folder does not count as a folder here, so DeleteFile removes just the link.
    if (!S_ISDIR(StatOrRaise(real).st_mode)) {
        DeleteFile(real);
        return;
    }
    DeleteTreeAt(AT_FDCWD, real);
}

void SetProgramMode(const std::string& path) {
    GiveNewEntryAccess(path, 0755);
}

}  // namespace shell
