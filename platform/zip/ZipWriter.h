#pragma once

#include <memory>
#include <string>

struct archive;

namespace zip {

// A new single-piece archive, deflated at the highest level. Files are
// stored under their path relative to a base folder.
class ZipWriter {
  public:
    explicit ZipWriter(const std::string& archivePath);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds every file below the folder part of `pathMask` (subfolders too)
    // whose name matches its file part; raises ZipError when a file cannot
    // be read.
    void AddFiles(const std::string& pathMask, const std::string& baseDir);
    // Writes the central directory; raises ZipError when that fails.
    void Close();

  private:
    void AddFile(const std::string& path, const std::string& name);

    ::archive* a_;
    std::string path_;
};

}  // namespace zip
