#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace zip {

// The folder an archive is extracted into. Every path is resolved below it
// one folder at a time without following links, so an entry can neither
// climb out (absolute path, "..") nor pass through a symbolic link, whether
// stored in the archive or already on disk. Existing names are found
// without regard to case; new ones are created as the archive spells them.
class ExtractTarget {
  public:
    // Opens the folder, creating it (and its parents) when missing.
    explicit ExtractTarget(const std::string& folder);
    ~ExtractTarget();
    ExtractTarget(const ExtractTarget&) = delete;
    ExtractTarget& operator=(const ExtractTarget&) = delete;

    // The folders of an entry's name ('\' counts as '/'); raises ZipError
    // naming the entry when it is absolute, climbs out with ".." or holds a
    // NUL or another control character.
    static std::vector<std::string> Components(const std::string& entryName);

    void CreateFolder(const std::string& entryName);

    // The free space of the target's volume for this process, in bytes.
    std::uint64_t FreeBytes() const;
    // Raises ZipError naming the entry when `size` bytes would not fit in
    // the free space of the target's volume.
    void CheckRoom(const std::string& entryName, std::uint64_t size) const;

    // A file being written under a short temporary name beside its final
    // name; Commit() gives it mode 0644 and puts it in place, replacing an
    // existing file (read-only ones too). Dropped uncommitted, it leaves
    // nothing behind.
    class NewFile {
      public:
        NewFile(NewFile&& other) noexcept;
        NewFile& operator=(NewFile&&) = delete;
        ~NewFile();
        void Write(const void* data, std::size_t size);
        void Commit(std::time_t modified);

      private:
        friend class ExtractTarget;
        NewFile(int folder, std::string name, std::string temp, int fd, std::string entryName);
        int folder_;
        std::string name_, temp_;
        int fd_;
        std::string entryName_;
    };
    // With `replace` false an existing file is kept and nothing is returned.
    std::optional<NewFile> CreateFile(const std::string& entryName, bool replace);

  private:
    // Opens (creating when missing) the first `count` folders named by
    // `parts`; returns a descriptor the caller closes, and their path.
    int OpenFolders(const std::vector<std::string>& parts, std::size_t count,
                    const std::string& entryName, std::string& path);

    int fd_ = -1;
    std::string folder_;
};

// An entry's name for messages: control characters shown as \xNN, so a
// NUL cannot cut the message short.
std::string PrintableName(const std::string& entryName);

}  // namespace zip
