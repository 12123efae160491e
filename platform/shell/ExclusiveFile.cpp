/*
 * Opens a file for reading, accepts it only if FindFileUse reports no user, and keeps it on the
 * process-wide held list until destruction. After the open, the constructor closes the descriptor
 * before each throw, since the destructor does not run for an object whose constructor failed.
 */
#include "platform/shell/ExclusiveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/shell/FileError.h"
#include "platform/shell/FileInUse.h"
#include "platform/shell/NoCasePath.h"

namespace shell {

ExclusiveFile::ExclusiveFile(const std::string& path) {
    const std::string real = ResolveNoCase(path);
    fd_ = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw FileError::OpenFailed(path, WinErrorFromErrno(errno));
    struct stat st;
    // A read-only open succeeds on a folder, so a folder is turned into EACCES here and reported
    // as access denied.
    const int err = ::fstat(fd_, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EACCES : 0;
    if (err != 0) {
        ::close(fd_);
        throw FileError::OpenFailed(path, WinErrorFromErrno(err));
    }
    // Checked after the open, so that a second process doing the same sees
    // this descriptor as well.
    if (FindFileUse(st.st_dev, st.st_ino) != FileUse::None) {
        ::close(fd_);
        throw FileError::OpenFailed(path, kErrorSharingViolation);
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    MarkHeldExclusively(dev_, ino_);
}

ExclusiveFile::~ExclusiveFile() {
    // Unmarked while the descriptor still keeps the inode number from being reused.
    UnmarkHeldExclusively(dev_, ino_);
    ::close(fd_);
}

std::uint64_t ExclusiveFile::Size() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace shell
