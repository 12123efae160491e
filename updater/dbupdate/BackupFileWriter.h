#pragma once

#include <cstddef>
#include <string>

#include "platform/shell/UniqueFd.h"

namespace updater {

// Writes a backup file that arrives in pieces. The bytes go to a hidden
// file beside the target; Finish flushes it to the disk, closes it and only
// then gives it the target's name. A writer that never finished removes what
// it wrote, so a cut backup is never taken for a backup.
class BackupFileWriter {
  public:
    // Creates the hidden file; raises with the target's name when the folder
    // cannot take it.
    explicit BackupFileWriter(std::string target);
    ~BackupFileWriter();
    BackupFileWriter(const BackupFileWriter&) = delete;
    BackupFileWriter& operator=(const BackupFileWriter&) = delete;

    void Write(const char* data, std::size_t size);
    // Flushes, closes and renames; raises when any of them fails.
    void Finish();
    std::size_t Written() const { return written_; }

  private:
    [[noreturn]] void Fail(const char* what, int error) const;

    std::string target_;
    std::string partial_;
    shell::UniqueFd fd_;
    std::size_t written_ = 0;
    bool finished_ = false;
};

}  // namespace updater
