/*
 * Maps names onto directory entries that differ from them only in ASCII case. ResolveNoCase walks
 * a path from the left and asks FindNoCase about each component, so a folder's real name is
 * settled before the next name is looked up inside it. Nothing is cached: each call asks the file
 * system again.
 */
#include "platform/shell/NoCasePath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/text/AsciiCase.h"

namespace shell {

namespace {

// lstat does not follow links, so a link whose target is gone still counts as an entry.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    const std::string base = folder.empty() ? "." : folder;
    if (Exists(JoinPath(base, name)))
        return name;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(base.c_str()), &::closedir);
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string entry = e->d_name;
        // readdir promises no order, so the smallest name is kept to make the choice stable: of
        // "File" and "FILE", "FILE" is taken.
        if (text::EqualsNoCase(entry, name) && (!found || entry < *found))
            found = entry;
    }
    return found;
}

std::string ResolveNoCase(const std::string& path) {
    if (path.empty())
        return path;
    std::string out = path[0] == '/' ? "/" : "";
    // Cleared at the first miss, because nothing can be found below a missing folder; later
    // components are only joined on.
    bool resolving = true;
    size_t pos = 0;
    while (pos < path.size()) {
        const size_t slash = path.find('/', pos);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        std::string part = path.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty())
            continue;
        if (resolving && part != "." && part != "..") {
            if (auto found = FindNoCase(out.empty() ? "." : out, part))
                part = *found;
            else
                resolving = false;
        }
        out = out.empty() ? part : JoinPath(out, part);
    }
    if (path.size() > 1 && path.back() == '/')
        out += '/';
    return out;
}

// stat follows links, so a dangling link is no file here, while whatever exists and is not a
// folder counts as one.
bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(ResolveNoCase(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return ::stat(ResolveNoCase(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // A slash at 0 is the root itself; cutting before it would give an empty name.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace shell
