/*
 * Writes a deflated zip archive through libarchive. The constructor opens the output, AddFiles
 * gathers the matching files and passes each to AddFile, which streams it in as one entry, and
 * Close finishes the archive. They share one libarchive handle, which the destructor frees.
 * Callers need Close to learn of a failed final write, because the destructor ignores the result
 * of freeing the handle.
 */
#include "platform/zip/ZipWriter.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/shell/FileError.h"
#include "platform/shell/FileInUse.h"
#include "platform/zip/FileMask.h"
#include "platform/zip/ZipError.h"

namespace zip {

namespace {

namespace fs = std::filesystem;

struct EntryOwner {
    struct archive_entry* e = archive_entry_new();
    ~EntryOwner() { archive_entry_free(e); }
};

}  // namespace

ZipWriter::ZipWriter(const std::string& archivePath) : a_(archive_write_new()), path_(archivePath) {
    // Windows' sharing rules: an archive another process holds open or runs
    // is not overwritten.
    if (shell::FindFileUse(archivePath) != shell::FileUse::None) {
        // The destructor does not run when the constructor throws, so the handle is freed by hand
        // on both failure paths.
        archive_write_free(a_);
        throw ZipError("cannot create the archive " + archivePath + ": " +
                       shell::WinErrorText(shell::kErrorSharingViolation));
    }
    archive_write_set_format_zip(a_);
    archive_write_set_options(a_, "zip:compression=deflate,zip:compression-level=9");
    if (archive_write_open_filename(a_, archivePath.c_str()) != ARCHIVE_OK) {
        // The error text belongs to the handle, so it is copied before the handle is freed.
        const std::string why = archive_error_string(a_) ? archive_error_string(a_) : "";
        archive_write_free(a_);
        throw ZipError("cannot create the archive " + archivePath + ": " + why);
    }
}

ZipWriter::~ZipWriter() {
    archive_write_free(a_);
}

void ZipWriter::Close() {
    if (archive_write_close(a_) != ARCHIVE_OK)
        throw ZipError("cannot write the archive " + path_);
}

void ZipWriter::AddFiles(const std::string& pathMask, const std::string& baseDir) {
    const fs::path mask(pathMask);
    const fs::path folder = mask.has_parent_path() ? mask.parent_path() : fs::path(".");
    const std::string pattern = mask.filename().string();
    std::error_code ec;
    // The list is complete before the first file is added, so an error reported by the walk leaves
    // the archive without any file of this call.
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && !it->is_symlink() &&
            FileMaskMatches(pattern, it->path().filename().string()))
            files.push_back(it->path());
    if (ec)
        throw ZipError("cannot read the folder " + folder.string());
    // With the base folder /data, the file /data/a/b.txt is stored as a/b.txt.
    for (const fs::path& file : files)
        AddFile(file.string(), fs::relative(file, baseDir).generic_string());
}

void ZipWriter::AddFile(const std::string& path, const std::string& name) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw ZipError("cannot read " + path);
    }
    EntryOwner entry;
    archive_entry_copy_pathname(entry.e, name.c_str());
    archive_entry_copy_stat(entry.e, &st);
    // Only ARCHIVE_OK passes, so a libarchive warning fails the entry too.
    bool ok = archive_write_header(a_, entry.e) == ARCHIVE_OK;
    std::vector<char> buf(1 << 20);
    ssize_t n = 0;
    // Testing ok first stops the reading after a failed or short write.
    while (ok && (n = ::read(fd, buf.data(), buf.size())) > 0)
        ok = archive_write_data(a_, buf.data(), static_cast<size_t>(n)) == n;
    ::close(fd);
    // Here n is 0 at the end of the file and negative after a failed read; the entry is finished
    // only if both reading and writing went well.
    if (!ok || n < 0 || archive_write_finish_entry(a_) != ARCHIVE_OK)
        throw ZipError("cannot add " + path + " to the archive " + path_);
}

}  // namespace zip
