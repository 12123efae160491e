#pragma once
// Every failure of this layer raises zip::ZipError (platform/zip/ZipError.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zip {

class ExtractTarget;
class ZipWriter;

enum class OverwriteMode { Always, Never };

// The archive component of the ZIP window. Given `name.zip`, a split
// archive's other pieces (`name.z01` onward, same folder, any case) are
// found by themselves; the end record's piece count says how many there
// must be. Extraction streams every entry to disk below BaseDir (memory use
// does not grow with the archive), checks each entry's CRC, creates stored
// folders and replaces existing files, read-only ones too. Files get mode
// 0644 and folders 0755 whatever the archive stores. Every failure raises
// ZipError: a missing archive or piece (named), damaged data (the entry
// named, also an entry whose data runs past its declared size), an entry
// refused for its path (absolute, climbing out with "..", through a link,
// a control character in its name), files whose declared sizes together
// exceed the free space of the target's volume (refused before anything is
// written).
//
// Unpacking: FileName = ...; OpenArchive(); BaseDir = ...;
// ExtractFiles("*.*"); CloseArchive().
// Packing: BaseDir = ...; FileName = ...; CreateArchive();
// AddFiles("/folder/*.*"); CloseArchive().
class ZipArchiver {
  public:
    ZipArchiver();
    ~ZipArchiver();
    ZipArchiver(const ZipArchiver&) = delete;
    ZipArchiver& operator=(const ZipArchiver&) = delete;

    std::string FileName;  // the archive, for a split one its ".zip" piece
    std::string BaseDir;   // entries are extracted into it, or stored relative to it
    OverwriteMode Overwrite = OverwriteMode::Always;

    // Called after each entry and every few megabytes with the bytes
    // extracted so far and the archive's total; the place to pump events.
    std::function<void(std::int64_t done, std::int64_t total)> OnOverallProgress;

    // Reads the archive's directory and finds its pieces.
    void OpenArchive();
    // Extracts the entries whose file name matches `mask` ("*.*" and "*"
    // match every entry; otherwise a wildcard pattern, any case).
    void ExtractFiles(const std::string& mask = "*.*");
    // Starts a new single-piece archive under FileName, replacing a file
    // there.
    void CreateArchive();
    // Adds the files below the folder part of `pathMask`, subfolders too,
    // whose names match its file part.
    void AddFiles(const std::string& pathMask);
    // Ends reading, or writes a created archive out.
    void CloseArchive();
    bool Active() const { return state_ != nullptr || writer_ != nullptr; }

    // The pieces of the open archive, in reading order.
    std::vector<std::string> Pieces() const;

  private:
    void CheckRoomForAll(const ExtractTarget& target, const std::string& mask) const;

    struct State;
    std::unique_ptr<State> state_;
    std::unique_ptr<ZipWriter> writer_;
};

}  // namespace zip
