#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace shell {

// A file opened for reading with exclusive sharing, as Windows' share mode 0:
// the open fails with a sharing violation while another process has the file
// open or runs it, and while this process holds it through another
// ExclusiveFile. The name is found without regard to case.
class ExclusiveFile {
  public:
    // Raises FileError ("Cannot open file "<path>". <system text>").
    explicit ExclusiveFile(const std::string& path);
    ~ExclusiveFile();
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    std::uint64_t Size() const;
    int Descriptor() const { return fd_; }

  private:
    int fd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

}  // namespace shell
