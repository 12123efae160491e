/*
 * Presents the pieces of a split archive as one continuous byte stream. Find locates the pieces
 * and builds a table of running start offsets. Global uses that table to turn a piece-relative
 * offset into a stream offset, and ReadAt uses it the other way round to pick the piece holding a
 * byte. Sizes are measured once, in Find, so the pieces must not change while the object is in
 * use.
 */
#include "platform/zip/ZipVolumes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "platform/shell/NoCasePath.h"
#include "platform/zip/ZipError.h"

namespace zip {

std::string PieceSuffix(std::uint32_t index) {
    char buf[16];
    std::snprintf(buf, sizeof buf, ".z%02u", index + 1);
    return buf;
}

ZipVolumes ZipVolumes::Find(const std::string& zipPath, std::uint32_t pieceCount) {
    const std::string folder = shell::FolderOf(zipPath);
    const std::string file = shell::NameOf(zipPath);
    const auto dot = file.rfind('.');
    const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);

    ZipVolumes v;
    v.starts_.push_back(0);
    // The last piece is zipPath itself, so one name fewer than pieceCount is looked up: for a.zip
    // with 3 pieces, a.z01 and a.z02. A count of 0 or 1 looks up none.
    for (std::uint32_t i = 0; i + 1 < pieceCount; ++i) {
        const std::string wanted = stem + PieceSuffix(i);
        const std::optional<std::string> found = shell::FindNoCase(folder, wanted);
        if (!found)
            throw ZipError("missing piece of the split archive " + zipPath + ": " + folder + "/" +
                           wanted);
        v.paths_.push_back(shell::JoinPath(folder, *found));
    }
    v.paths_.push_back(zipPath);
    for (const std::string& path : v.paths_) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            throw ZipError("cannot read the archive piece " + path);
        v.starts_.push_back(v.starts_.back() + static_cast<std::uint64_t>(st.st_size));
    }
    return v;
}

std::uint64_t ZipVolumes::Global(std::uint32_t piece, std::uint64_t offset) const {
    // An offset equal to the piece's length passes and gives the start of the next piece.
    if (piece >= paths_.size() || offset > starts_[piece + 1] - starts_[piece])
        throw ZipError("damaged archive: a record points past the end of piece " +
                       std::to_string(piece + 1) + " of " + paths_.back());
    return starts_[piece] + offset;
}

void ZipVolumes::ReadAt(std::uint64_t global, void* buffer, std::size_t size) const {
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        std::size_t piece = 0;
        // An empty piece is stepped over, because it starts where the next one does.
        while (piece < paths_.size() && global >= starts_[piece + 1])
            ++piece;
        if (piece == paths_.size())
            throw ZipError("damaged archive: a record runs past the end of " + paths_.back());
        const int fd = ::open(paths_[piece].c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw ZipError("cannot read the archive piece " + paths_[piece]);
        // One read stays within one piece and the next round goes on in the following one. With
        // pieces of 100 and 50 bytes, 20 bytes at offset 90 are read as 10 and 10.
        const std::uint64_t room = starts_[piece + 1] - global;
        const std::size_t want = room < size ? static_cast<std::size_t>(room) : size;
        const ssize_t n = ::pread(fd, out, want, static_cast<off_t>(global - starts_[piece]));
        ::close(fd);
        // Zero bytes means the file is now shorter than Find measured; going on would loop
        // forever.
        if (n <= 0)
            throw ZipError("cannot read the archive piece " + paths_[piece]);
        out += n;
        global += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace zip
