#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testsupport {

// A fresh folder under the temporary directory (or `parent`), unique per test
// and process, removed with everything in it (read-only files too) when it
// goes away.
class ScratchFolder {
  public:
    // `parent` empty: the temporary directory.
    explicit ScratchFolder(const std::string& tag, const std::filesystem::path& parent = {}) {
        const std::filesystem::path base =
            parent.empty() ? std::filesystem::temp_directory_path() : parent;
        std::string pattern =
            (base / (tag + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a scratch folder for " + tag);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory() && !it->is_symlink())
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string Path() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Shares a folder with the database server, which runs as the system user
// firebird as a store's service does: group firebird, setgid so that files
// made inside keep the group, group-writable, nothing for others.
inline void ShareWithDatabaseServer(const std::filesystem::path& folder) {
    const struct group* g = ::getgrnam("firebird");
    if (!g)
        throw std::runtime_error("the system group firebird does not exist");
    if (::chown(folder.c_str(), static_cast<uid_t>(-1), g->gr_gid) != 0 ||
        ::chmod(folder.c_str(), 02770) != 0)
        throw std::runtime_error("cannot share " + folder.string() + " with the server");
}

// Writes the bytes (creating missing folders) and gives the file `mode`.
inline void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush())
            throw std::runtime_error("cannot write " + path);
    }
    std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes that do not compress, of a given size and seed.
inline std::string NoiseBytes(std::size_t size, unsigned seed) {
    std::string s(size, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (auto& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return s;
}

}  // namespace testsupport
