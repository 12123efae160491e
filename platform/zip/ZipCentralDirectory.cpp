#include "platform/zip/ZipCentralDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/zip/ZipError.h"

namespace zip {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kDirSignature = 0x02014b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kDirSize = 46;
constexpr unsigned kHostUnix = 3;

std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}
std::uint64_t U64(const unsigned char* p) {
    return static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
}

std::string Damaged(const std::string& path, const std::string& what) {
    return "damaged archive " + path + ": " + what;
}

// Which fields of a central directory record overflowed into its Zip64
// extra field, in the order the extra field holds them.
struct Zip64Needs {
    bool uncompressed, compressed, offset, piece;
};

void ApplyZip64Extra(const unsigned char* extra, std::size_t size, Zip64Needs need, ZipDirEntry& e,
                     std::uint32_t& piece) {
    std::size_t at = 0;
    while (at + 4 <= size) {
        const std::uint16_t id = U16(extra + at);
        const std::size_t len = U16(extra + at + 2);
        if (at + 4 + len > size)
            return;
        const unsigned char* p = extra + at + 4;
        if (id == 0x0001) {
            std::size_t k = 0;
            auto take = [&](std::size_t width) {
                return k + width <= len ? (k += width, true) : false;
            };
            if (need.uncompressed && take(8))
                e.uncompressedSize = U64(p + k - 8);
            if (need.compressed)
                take(8);
            if (need.offset && take(8))
                e.localHeader = U64(p + k - 8);
            if (need.piece && take(4))
                piece = U32(p + k - 4);
            return;
        }
        at += 4 + len;
    }
}

}  // namespace

bool ZipDirEntry::IsSymlink() const {
    return (madeBy >> 8) == kHostUnix && ((externalAttributes >> 16) & S_IFMT) == S_IFLNK;
}

ZipEndRecord ReadEndRecord(const std::string& zipPath) {
    const int fd = ::open(zipPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ZipError("cannot open the archive " + zipPath);
    struct stat st {};
    ::fstat(fd, &st);
    const std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);
    // The end record sits within the last 64 KiB + 22 bytes (its comment).
    const std::size_t tail = static_cast<std::size_t>(
        std::min<std::uint64_t>(fileSize, 65535 + kEndSize + kLocatorSize));
    std::vector<unsigned char> buf(tail);
    const ssize_t n = tail ? ::pread(fd, buf.data(), tail, static_cast<off_t>(fileSize - tail)) : 0;
    ::close(fd);
    if (n != static_cast<ssize_t>(tail))
        throw ZipError("cannot read the archive " + zipPath);

    for (std::size_t at = tail >= kEndSize ? tail - kEndSize + 1 : 0; at-- > 0;) {
        const unsigned char* p = buf.data() + at;
        if (U32(p) != kEndSignature || at + kEndSize + U16(p + 20) != tail)
            continue;
        ZipEndRecord r;
        r.pieceCount = U16(p + 4) + 1u;
        r.directoryPiece = U16(p + 6);
        r.entryCount = U16(p + 10);
        r.directorySize = U32(p + 12);
        r.directoryOffset = U32(p + 16);
        if (at >= kLocatorSize && U32(p - kLocatorSize) == kZip64LocatorSignature) {
            const unsigned char* l = p - kLocatorSize;
            r.zip64 = true;
            r.zip64Piece = U32(l + 4);
            r.zip64Offset = U64(l + 8);
            r.pieceCount = U32(l + 16);
        }
        if (r.pieceCount == 0)
            throw ZipError(Damaged(zipPath, "no pieces"));
        return r;
    }
    throw ZipError("not a ZIP archive (no end record): " + zipPath);
}

std::vector<ZipDirEntry> ReadCentralDirectory(const ZipVolumes& volumes, ZipEndRecord end) {
    const std::string& path = volumes.Paths().back();
    if (end.zip64) {
        unsigned char z[kZip64EndSize];
        volumes.ReadAt(volumes.Global(end.zip64Piece, end.zip64Offset), z, sizeof z);
        if (U32(z) != kZip64EndSignature)
            throw ZipError(Damaged(path, "Zip64 end record not found"));
        end.directoryPiece = U32(z + 20);
        end.entryCount = U64(z + 32);
        end.directorySize = U64(z + 40);
        end.directoryOffset = U64(z + 48);
    }
    const std::uint64_t start = volumes.Global(end.directoryPiece, end.directoryOffset);
    if (end.directorySize > volumes.TotalSize() - start ||
        end.entryCount > end.directorySize / kDirSize)
        throw ZipError(Damaged(path, "central directory out of bounds"));
    std::vector<unsigned char> dir(static_cast<std::size_t>(end.directorySize));
    volumes.ReadAt(start, dir.data(), dir.size());

    std::vector<ZipDirEntry> entries;
    entries.reserve(static_cast<std::size_t>(end.entryCount));
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < end.entryCount; ++i) {
        if (at + kDirSize > dir.size() || U32(dir.data() + at) != kDirSignature)
            throw ZipError(Damaged(path, "central directory record " + std::to_string(i + 1)));
        const unsigned char* p = dir.data() + at;
        const std::size_t nameLen = U16(p + 28), extraLen = U16(p + 30), commentLen = U16(p + 32);
        if (at + kDirSize + nameLen + extraLen + commentLen > dir.size())
            throw ZipError(Damaged(path, "central directory record " + std::to_string(i + 1)));
        ZipDirEntry e;
        e.madeBy = U16(p + 4);
        e.uncompressedSize = U32(p + 24);
        e.externalAttributes = U32(p + 38);
        e.localHeader = U32(p + 42);
        e.name.assign(reinterpret_cast<const char*>(p + kDirSize), nameLen);
        std::uint32_t piece = U16(p + 34);
        const Zip64Needs need{U32(p + 24) == 0xFFFFFFFFu, U32(p + 20) == 0xFFFFFFFFu,
                              U32(p + 42) == 0xFFFFFFFFu, U16(p + 34) == 0xFFFFu};
        ApplyZip64Extra(p + kDirSize + nameLen, extraLen, need, e, piece);
        e.localHeader = volumes.Global(piece, e.localHeader);
        entries.push_back(std::move(e));
        at += kDirSize + nameLen + extraLen + commentLen;
    }
    return entries;
}

}  // namespace zip
