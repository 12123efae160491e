#include "platform/zip/ExtractTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include "platform/shell/FileError.h"
#include "platform/shell/FileInUse.h"
#include "platform/shell/GroupAccess.h"
#include "platform/shell/NoCasePath.h"
#include "platform/zip/ZipError.h"

namespace zip {

namespace {

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

std::string Refused(const std::string& entryName, const std::string& why) {
    return "archive entry refused: " + PrintableName(entryName) + " (" + why + ")";
}

std::string Failed(const std::string& what, const std::string& entryName) {
    return what + " " + PrintableName(entryName) + ": " + std::strerror(errno);
}

// Files are written with the process's normal mode, shared with the group
// of a folder it may write (GroupAccess.h); what an archive stores (0777,
// set-id bits) never reaches the installation.
constexpr mode_t kFileMode = 0644;
constexpr mode_t kFolderMode = 0755;

// A short name beside the final one: a legal 255-byte name plus a long
// suffix would pass the file system's limit.
std::string TemporaryName() {
    static std::mt19937_64 random{std::random_device{}()};
    char buf[32];
    std::snprintf(buf, sizeof buf, ".qv%012llx",
                  static_cast<unsigned long long>(random() & 0xffffffffffffULL));
    return buf;
}

// The name under which `name` exists in `folder` whatever its case; `name`
// itself when nothing matches. Only the name is looked up by path: every
// open and create goes through the folder's descriptor.
std::string ExistingName(const std::string& folder, const std::string& name) {
    return shell::FindNoCase(folder, name).value_or(name);
}

}  // namespace

std::string PrintableName(const std::string& entryName) {
    std::string out;
    for (const char c : entryName) {
        if (!IsControl(c)) {
            out += c;
            continue;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

ExtractTarget::ExtractTarget(const std::string& folder) : folder_(folder) {
    std::error_code ec;
    shell::ForceFolders(folder, ec);
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        throw ZipError(Failed("cannot open the target folder", folder));
}

ExtractTarget::~ExtractTarget() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::vector<std::string> ExtractTarget::Components(const std::string& entryName) {
    std::string name = entryName;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (name.empty())
        throw ZipError(Refused(entryName, "empty name"));
    // A NUL would cut the name short on its way to the file system ("..\0x"
    // becomes ".."), and no control character belongs in a file name.
    if (std::any_of(name.begin(), name.end(), IsControl))
        throw ZipError(Refused(entryName, "control character in the name"));
    if (name.front() == '/' || (name.size() >= 2 && name[1] == ':'))
        throw ZipError(Refused(entryName, "absolute path"));
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= name.size()) {
        const std::size_t slash = std::min(name.find('/', at), name.size());
        std::string part = name.substr(at, slash - at);
        if (part == "..")
            throw ZipError(Refused(entryName, "path leaves the target folder"));
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        at = slash + 1;
    }
    if (parts.empty())
        throw ZipError(Refused(entryName, "empty name"));
    return parts;
}

int ExtractTarget::OpenFolders(const std::vector<std::string>& parts, std::size_t count,
                               const std::string& entryName, std::string& path) {
    Fd current(::dup(fd_));
    path = folder_;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = ExistingName(path, parts[i]);
        struct stat st {};
        bool made = false;
        if (::fstatat(current.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            made = ::mkdirat(current.get(), name.c_str(), 0700) == 0;
            if (!made && errno != EEXIST)
                throw ZipError(Failed("cannot create the folder for", entryName));
        } else if (S_ISLNK(st.st_mode)) {
            throw ZipError(Refused(entryName, "path goes through a link"));
        } else if (!S_ISDIR(st.st_mode)) {
            throw ZipError(Refused(entryName, "a file stands where a folder is needed"));
        }
        const int next =
            ::openat(current.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            throw ZipError(errno == ELOOP || errno == ENOTDIR
                               ? Refused(entryName, "path goes through a link")
                               : Failed("cannot open the folder for", entryName));
        if (made && !shell::GiveNewEntryAccess(next, current.get(), kFolderMode)) {
            const std::string why = Failed("cannot set the mode of the folder for", entryName);
            ::close(next);
            throw ZipError(why);
        }
        current.reset(next);
        path = shell::JoinPath(path, name);
    }
    return current.release();
}

void ExtractTarget::CreateFolder(const std::string& entryName) {
    const auto parts = Components(entryName);
    std::string path;
    Fd folder(OpenFolders(parts, parts.size(), entryName, path));
}

std::uint64_t ExtractTarget::FreeBytes() const {
    struct statvfs vfs {};
    if (::fstatvfs(fd_, &vfs) != 0)
        throw ZipError(Failed("cannot measure the free space of", folder_));
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

void ExtractTarget::CheckRoom(const std::string& entryName, std::uint64_t size) const {
    const std::uint64_t free = FreeBytes();
    if (size > free)
        throw ZipError("not enough free space for archive entry " + PrintableName(entryName) +
                       ": " + std::to_string(size) + " bytes declared, " + std::to_string(free) +
                       " free in " + folder_);
}

std::optional<ExtractTarget::NewFile> ExtractTarget::CreateFile(const std::string& entryName,
                                                                bool replace) {
    const auto parts = Components(entryName);
    std::string path;
    Fd folder(OpenFolders(parts, parts.size() - 1, entryName, path));
    const std::string name = ExistingName(path, parts.back());
    struct stat st {};
    if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            throw ZipError(Refused(entryName, "path goes through a link"));
        if (S_ISDIR(st.st_mode))
            throw ZipError(Refused(entryName, "a folder stands where a file is needed"));
        if (!replace)
            return std::nullopt;
        // Windows' sharing rules: a file another process holds open or runs
        // is not overwritten.
        if (shell::FindFileUse(st.st_dev, st.st_ino) != shell::FileUse::None)
            throw ZipError("cannot replace " + entryName + ": " +
                           shell::WinErrorText(shell::kErrorSharingViolation));
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temp = TemporaryName();
        fd = ::openat(folder.get(), temp.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw ZipError(Failed("cannot create", entryName));
    return NewFile(folder.release(), name, temp, fd, entryName);
}

ExtractTarget::NewFile::NewFile(int folder, std::string name, std::string temp, int fd,
                                std::string entryName)
    : folder_(folder),
      name_(std::move(name)),
      temp_(std::move(temp)),
      fd_(fd),
      entryName_(std::move(entryName)) {}

ExtractTarget::NewFile::NewFile(NewFile&& o) noexcept
    : folder_(std::exchange(o.folder_, -1)),
      name_(std::move(o.name_)),
      temp_(std::move(o.temp_)),
      fd_(std::exchange(o.fd_, -1)),
      entryName_(std::move(o.entryName_)) {}

ExtractTarget::NewFile::~NewFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlinkat(folder_, temp_.c_str(), 0);
    }
    if (folder_ >= 0)
        ::close(folder_);
}

void ExtractTarget::NewFile::Write(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw ZipError(Failed("cannot write", entryName_));
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

void ExtractTarget::NewFile::Commit(std::time_t modified) {
    shell::GiveNewEntryAccess(fd_, folder_, kFileMode);
    if (modified > 0) {
        const timespec times[2] = {{modified, 0}, {modified, 0}};
        ::futimens(fd_, times);
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        ::unlinkat(folder_, temp_.c_str(), 0);
        throw ZipError(Failed("cannot write", entryName_));
    }
    if (::renameat(folder_, temp_.c_str(), folder_, name_.c_str()) != 0) {
        const std::string why = Failed("cannot replace", entryName_);
        ::unlinkat(folder_, temp_.c_str(), 0);
        throw ZipError(why);
    }
}

}  // namespace zip
