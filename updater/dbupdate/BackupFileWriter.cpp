#include "updater/dbupdate/BackupFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/shell/GroupAccess.h"
#include "platform/shell/NoCasePath.h"

namespace updater {

namespace {

// Readable by the group of the backup folder (a technician's restore), never
// by others: a backup holds every row of the database. In a folder its group
// may write, the group may also replace or remove it.
constexpr mode_t kBackupMode = 0640;

std::string PartialName(const std::string& target) {
    const std::filesystem::path path(target);
    return (path.parent_path() / ("." + path.filename().string() + ".part")).string();
}

}  // namespace

BackupFileWriter::BackupFileWriter(std::string target)
    : target_(std::move(target)), partial_(PartialName(target_)) {
    ::unlink(partial_.c_str());
    fd_ = shell::UniqueFd(::open(partial_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd_.Valid())
        Fail("cannot create", errno);
    if (!shell::GiveNewEntryAccess(fd_.Get(), shell::FolderOf(partial_), kBackupMode))
        Fail("cannot set the mode of", errno);
}

BackupFileWriter::~BackupFileWriter() {
    if (finished_)
        return;
    fd_.Reset();
    ::unlink(partial_.c_str());
}

void BackupFileWriter::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_.Get(), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail("cannot write", n < 0 ? errno : ENOSPC);
        data += n;
        size -= static_cast<std::size_t>(n);
        written_ += static_cast<std::size_t>(n);
    }
}

void BackupFileWriter::Finish() {
    if (::fsync(fd_.Get()) != 0)
        Fail("cannot flush", errno);
    if (::close(fd_.Release()) != 0)
        Fail("cannot close", errno);
    if (std::rename(partial_.c_str(), target_.c_str()) != 0)
        Fail("cannot name", errno);
    finished_ = true;
    // The new name reaches the disk with the folder.
    const shell::UniqueFd folder(::open(std::filesystem::path(target_).parent_path().c_str(),
                                        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid())
        ::fsync(folder.Get());
}

void BackupFileWriter::Fail(const char* what, int error) const {
    throw std::runtime_error(std::string(what) + " the backup file " + target_ + ": " +
                             std::strerror(error));
}

}  // namespace updater
