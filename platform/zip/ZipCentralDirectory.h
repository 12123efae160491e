#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/zip/ZipVolumes.h"

namespace zip {

// One record of the central directory.
struct ZipDirEntry {
    std::string name;  // bytes as stored: no transcoding
    std::uint16_t madeBy = 0;
    std::uint32_t externalAttributes = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint64_t localHeader = 0;  // offset in the joined stream

    bool IsFolder() const { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }
    bool IsSymlink() const;
};

// The end record of an archive's last piece: how many pieces the archive has
// and where its central directory lies.
struct ZipEndRecord {
    std::uint32_t pieceCount = 1;
    std::uint32_t directoryPiece = 0;
    std::uint64_t directoryOffset = 0;  // within directoryPiece
    std::uint64_t directorySize = 0;
    std::uint64_t entryCount = 0;
    // Where a Zip64 end record lies, when the archive has one.
    bool zip64 = false;
    std::uint32_t zip64Piece = 0;
    std::uint64_t zip64Offset = 0;
};

// Reads the end record from the tail of `zipPath` (the last piece).
ZipEndRecord ReadEndRecord(const std::string& zipPath);

// Reads every central directory record, in stored order.
std::vector<ZipDirEntry> ReadCentralDirectory(const ZipVolumes& volumes, ZipEndRecord end);

}  // namespace zip
