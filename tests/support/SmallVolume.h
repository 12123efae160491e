#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace testsupport {

// A small volume of its own (a tmpfs mounted on a scratch folder), so a test
// can fill it without touching the machine's disks. Mounting needs root (the
// tests run as root, as CI does); Mounted() says whether it worked and Why()
// why not.
class SmallVolume {
  public:
    explicit SmallVolume(int megabytes) {
        const std::string options = "size=" + std::to_string(megabytes) + "m,mode=0700";
        mounted_ = ::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           options.c_str()) == 0;
        if (!mounted_)
            why_ = std::strerror(errno);
    }
    ~SmallVolume() {
        if (mounted_)
            ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    std::string Path(const std::string& name) const { return folder_ / name; }

    std::int64_t FreeBytes() const {
        struct statvfs vfs {};
        ::statvfs(folder_.path().c_str(), &vfs);
        return static_cast<std::int64_t>(vfs.f_bavail * vfs.f_frsize);
    }

  private:
    ScratchFolder folder_{"small-volume"};
    bool mounted_ = false;
    std::string why_;
};

}  // namespace testsupport
