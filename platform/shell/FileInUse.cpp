/*
 * Tells whether a file is in use by first consulting a list of files this process holds
 * exclusively and then scanning /proc for processes that run, map or have it open. ExclusiveFile
 * adds to and removes from the list, which is touched only under its mutex. Files are compared by
 * device and inode throughout. A process whose entries cannot be read adds nothing to the answer.
 */
#include "platform/shell/FileInUse.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

namespace shell {

namespace {

struct FileId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FileId&) const = default;
};

// A local static is built on first use, so the mutex is ready even for a call during static
// initialisation.
std::mutex& HeldMutex() {
    static std::mutex m;
    return m;
}

std::vector<FileId>& Held() {
    static std::vector<FileId> held;
    return held;
}

bool HeldByThisProcess(const FileId& id) {
    std::lock_guard lock(HeldMutex());
    const auto& held = Held();
    return std::find(held.begin(), held.end(), id) != held.end();
}

using DirPtr = std::unique_ptr<DIR, int (*)(DIR*)>;

DirPtr OpenDir(const std::string& path) {
    return DirPtr(::opendir(path.c_str()), &::closedir);
}

bool IsPid(const char* name) {
    // The digit loop would accept an empty name, so it is refused first. HasOpen uses the same
    // test for descriptor numbers.
    if (!*name)
        return false;
    for (const char* p = name; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

bool SameFile(const std::string& link, const FileId& id) {
    struct stat st;
    // stat follows the /proc link to the file itself, so the match holds even after the file was
    // renamed or deleted.
    return ::stat(link.c_str(), &st) == 0 && st.st_dev == id.dev && st.st_ino == id.ino;
}

bool HasOpen(const std::string& procDir, const FileId& id) {
    const std::string fdDir = procDir + "/fd";
    DirPtr dir = OpenDir(fdDir);
    if (!dir)
        return false;
    // A short buffer is enough because only the first character is examined; readlink may cut the
    // rest and adds no terminator.
    char target[16];
    while (const dirent* e = ::readdir(dir.get())) {
        if (!IsPid(e->d_name))
            continue;
        const std::string link = fdDir + "/" + e->d_name;
        // Only descriptors of files in a folder can be ours; sockets, pipes and
        // the like read as "socket:[...]" and need no stat.
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
        if (n <= 0 || target[0] != '/')
            continue;
        if (SameFile(link, id))
            return true;
    }
    return false;
}

// A line of /proc/<pid>/maps: "start-end perms offset major:minor inode path".
bool HasMapped(const std::string& procDir, const FileId& id) {
    std::ifstream maps(procDir + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device;
        unsigned long long inode = 0;
        // Inode 0 marks a mapping without a file. The path is not read, so blanks in it do not
        // matter.
        if (!(fields >> range >> perms >> offset >> device >> inode) || inode == 0)
            continue;
        unsigned major = 0, minor = 0;
        // The device numbers are hexadecimal: "08:10" gives major 8 and minor 16.
        if (std::sscanf(device.c_str(), "%x:%x", &major, &minor) != 2)
            continue;
        if (inode == id.ino && makedev(major, minor) == id.dev)
            return true;
    }
    return false;
}

}  // namespace

void MarkHeldExclusively(dev_t dev, ino_t ino) {
    std::lock_guard lock(HeldMutex());
    Held().push_back({dev, ino});
}

void UnmarkHeldExclusively(dev_t dev, ino_t ino) {
    std::lock_guard lock(HeldMutex());
    auto& held = Held();
    const auto it = std::find(held.begin(), held.end(), FileId{dev, ino});
    if (it != held.end())
        held.erase(it);
}

FileUse FindFileUse(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return FileUse::None;
    return FindFileUse(st.st_dev, st.st_ino);
}

FileUse FindFileUse(dev_t dev, ino_t ino) {
    const FileId id{dev, ino};
    // The scan below skips this process's own descriptors, so files held through ExclusiveFile
    // must be found here.
    if (HeldByThisProcess(id))
        return FileUse::Open;
    const std::string self = std::to_string(::getpid());
    DirPtr proc = OpenDir("/proc");
    if (!proc)
        return FileUse::None;
    bool open = false;
    while (const dirent* e = ::readdir(proc.get())) {
        if (!IsPid(e->d_name))
            continue;
        const std::string procDir = std::string("/proc/") + e->d_name;
        // Running outranks Open and ends the scan at once. This test includes the calling process.
        if (SameFile(procDir + "/exe", id) || HasMapped(procDir, id))
            return FileUse::Running;
        // After the first open descriptor no more descriptor folders are read, but the loop goes
        // on in case a later process runs the file.
        if (!open && e->d_name != self)
            open = HasOpen(procDir, id);
    }
    return open ? FileUse::Open : FileUse::None;
}

}  // namespace shell
