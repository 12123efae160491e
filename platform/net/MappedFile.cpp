/*
 * Maps a whole regular file read-only in the constructor and unmaps it in the destructor. Each
 * early return before the end leaves ok_ false, so callers must test ok() before they use data()
 * and size().
 */
#include "platform/net/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace net {

MappedFile::MappedFile(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    size_ = static_cast<std::size_t>(st.st_size);
    // mmap rejects a length of zero, so an empty file succeeds here without a mapping and data_
    // stays null.
    if (size_ == 0) {
        ok_ = true;
        return;
    }
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (p == MAP_FAILED)
        return;
    data_ = static_cast<const unsigned char*>(p);
    ::madvise(p, size_, MADV_SEQUENTIAL);
    ok_ = true;
}

MappedFile::~MappedFile() {
    if (data_)
        ::munmap(const_cast<unsigned char*>(data_), size_);
    if (fd_ >= 0)
        ::close(fd_);
}

const unsigned char* MappedFile::data() const {
    static const unsigned char empty = 0;
    return data_ ? data_ : &empty;
}

}  // namespace net
