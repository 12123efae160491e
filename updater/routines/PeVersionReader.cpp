/*
 * Walks a PE file from its headers down to the fixed version block, reading by position rather
 * than loading it whole. FileBytes bounds each read by the file size, ReadImage collects the
 * section table and the resource root, and Image::Offset turns RVAs into file offsets.
 * ReadPeFixedFileVersion then descends the resource tree with FindEntry, each step needing the
 * offset found by the one before. Failure at any step ends the walk with an empty optional.
 */
#include "updater/routines/PeVersionReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/shell/NoCasePath.h"
#include "platform/shell/UniqueFd.h"

namespace routines {

namespace {

constexpr std::uint32_t kRtVersion = 16;
constexpr std::uint32_t kVersionInfoName = 1;
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;
constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BDu;
constexpr std::size_t kFixedFileInfoSize = 52;

// Reads little-endian values at file offsets, refusing anything past the end.
class FileBytes {
  public:
    // When the open fails or the path is not a regular file, size_ stays 0, so later reads fail in
    // the bounds check and need no separate validity test.
    explicit FileBytes(const std::string& path)
        : fd_(::open(shell::ResolveNoCase(path).c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat st;
        if (fd_.Valid() && ::fstat(fd_.Get(), &st) == 0 && S_ISREG(st.st_mode))
            size_ = static_cast<std::uint64_t>(st.st_size);
    }

    bool Read(std::uint64_t offset, void* out, std::size_t count) const {
        // The offset is tested first so that size_ - offset cannot wrap; adding offset and count
        // instead could overflow for huge values.
        if (offset > size_ || count > size_ - offset)
            return false;
        auto* p = static_cast<char*>(out);
        while (count > 0) {
            const ssize_t n = ::pread(fd_.Get(), p, count, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero here means the file became shorter after its size was taken, so the bytes can't
            // be completed.
            if (n <= 0)
                return false;
            p += n;
            offset += static_cast<std::uint64_t>(n);
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }
    std::uint64_t Size() const { return size_; }
    bool U16(std::uint64_t offset, std::uint32_t& value) const { return Le(offset, 2, value); }
    bool U32(std::uint64_t offset, std::uint32_t& value) const { return Le(offset, 4, value); }

  private:
    bool Le(std::uint64_t offset, std::size_t count, std::uint32_t& value) const {
        unsigned char b[4] = {};
        if (!Read(offset, b, count))
            return false;
        value = 0;
        // Runs from the last byte to the first, so BD 04 EF FE becomes 0xFEEF04BD on a host of
        // either byte order. `value` is left untouched when the read fails.
        for (std::size_t i = count; i-- > 0;)
            value = (value << 8) | b[i];
        return true;
    }

    shell::UniqueFd fd_;
    std::uint64_t size_ = 0;
};

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

// The sections of the image and the RVA of its resource directory.
struct Image {
    std::vector<Section> sections;
    std::uint32_t resourceRva = 0;

    // The file offset of `count` bytes at `rva`, all inside one section's raw data.
    std::optional<std::uint64_t> Offset(std::uint64_t rva, std::uint64_t count) const {
        for (const auto& s : sections) {
            // The larger size decides which section owns the RVA, but only raw data exists in the
            // file. With virtualAddress 0x3000, rawSize 0x200 and rawOffset 0x1000, RVA 0x3010
            // gives 0x1010, while 16 bytes at 0x31F8 are refused because only 8 remain.
            const std::uint64_t span = std::max(s.virtualSize, s.rawSize);
            if (rva < s.virtualAddress || rva - s.virtualAddress >= span)
                continue;
            const std::uint64_t within = rva - s.virtualAddress;
            if (within > s.rawSize || count > s.rawSize - within)
                return std::nullopt;
            return std::uint64_t{s.rawOffset} + within;
        }
        return std::nullopt;
    }
};

std::optional<Image> ReadImage(const FileBytes& file) {
    std::uint32_t mz = 0, peOffset = 0, pe = 0;
    if (!file.U16(0, mz) || mz != 0x5A4D || !file.U32(0x3C, peOffset) || !file.U32(peOffset, pe) ||
        pe != 0x00004550)
        return std::nullopt;
    // Widened to 64 bits before adding, so a peOffset near the 32-bit limit can't wrap back to the
    // start of the file.
    const std::uint64_t coff = std::uint64_t{peOffset} + 4;
    std::uint32_t sectionCount = 0, optionalSize = 0, magic = 0;
    if (!file.U16(coff + 2, sectionCount) || !file.U16(coff + 16, optionalSize))
        return std::nullopt;
    const std::uint64_t optional = coff + 20;
    if (!file.U16(optional, magic))
        return std::nullopt;
    // PE32 and PE32+ differ in where the data directories start.
    std::uint32_t directories = 0;
    if (magic == 0x10B)
        directories = 96;
    else if (magic == 0x20B)
        directories = 112;
    else
        return std::nullopt;
    std::uint32_t rvaCount = 0;
    // The resource directory is the third 8-byte entry, hence rvaCount of at least 3. For PE32 it
    // starts at 96 + 16 = 112, so the optional header must have at least 120 bytes; for PE32+ the
    // figures are 128 and 136.
    const std::uint32_t resourceEntry = directories + 2 * 8;
    if (!file.U32(optional + directories - 4, rvaCount) || rvaCount < 3 ||
        optionalSize < resourceEntry + 8)
        return std::nullopt;
    Image image;
    std::uint32_t resourceSize = 0;
    if (!file.U32(optional + resourceEntry, image.resourceRva) ||
        !file.U32(optional + resourceEntry + 4, resourceSize) || image.resourceRva == 0 ||
        resourceSize == 0)
        return std::nullopt;
    // The section table starts after the declared size of the optional header, not after a fixed
    // one, and has 40 bytes per section.
    const std::uint64_t table = optional + optionalSize;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        Section s{};
        const std::uint64_t at = table + std::uint64_t{i} * 40;
        if (!file.U32(at + 8, s.virtualSize) || !file.U32(at + 12, s.virtualAddress) ||
            !file.U32(at + 16, s.rawSize) || !file.U32(at + 20, s.rawOffset))
            return std::nullopt;
        // A section whose data lies past the end is a cut file.
        if (s.rawOffset > file.Size() || s.rawSize > file.Size() - s.rawOffset)
            return std::nullopt;
        image.sections.push_back(s);
    }
    return image;
}

// The entry of one resource directory level: the one with `id`, or the first
// entry when `id` is empty. Returns its OffsetToData field.
std::optional<std::uint32_t> FindEntry(const FileBytes& file, const Image& image,
                                       std::uint32_t directory, std::optional<std::uint32_t> id) {
    const auto at = image.Offset(std::uint64_t{image.resourceRva} + directory, 16);
    std::uint32_t named = 0, ids = 0;
    if (!at || !file.U16(*at + 12, named) || !file.U16(*at + 14, ids))
        return std::nullopt;
    // Both counts are 16-bit values, so the sum can't overflow. Named entries come first, and the
    // whole array must fit in one section before the loop reads it.
    const std::uint32_t count = named + ids;
    const auto entries =
        image.Offset(std::uint64_t{image.resourceRva} + directory + 16, std::uint64_t{count} * 8);
    if (!entries)
        return std::nullopt;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t name = 0, data = 0;
        if (!file.U32(*entries + i * 8ull, name) || !file.U32(*entries + i * 8ull + 4, data))
            return std::nullopt;
        if (!id || name == *id)
            return data;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PeFixedFileVersion> ReadPeFixedFileVersion(const std::string& path) {
    const FileBytes file(path);
    const auto image = ReadImage(file);
    if (!image)
        return std::nullopt;
    // Three levels: type, name, language; the first two lead to directories.
    const auto type = FindEntry(file, *image, 0, kRtVersion);
    // The high bit marks an offset to a further directory; it must be masked off before the offset
    // is used.
    if (!type || !(*type & kSubdirectoryBit))
        return std::nullopt;
    // The version resource is named 1 by convention; some linkers number it otherwise.
    auto name = FindEntry(file, *image, *type & ~kSubdirectoryBit, kVersionInfoName);
    if (!name)
        name = FindEntry(file, *image, *type & ~kSubdirectoryBit, std::nullopt);
    if (!name || !(*name & kSubdirectoryBit))
        return std::nullopt;
    const auto language = FindEntry(file, *image, *name & ~kSubdirectoryBit, std::nullopt);
    if (!language || (*language & kSubdirectoryBit))
        return std::nullopt;
    // The entry's own position is relative to the resource root, but the dataRva it holds is
    // relative to the image, so resourceRva is not added to that one.
    const auto dataEntry = image->Offset(std::uint64_t{image->resourceRva} + *language, 16);
    std::uint32_t dataRva = 0, dataSize = 0;
    if (!dataEntry || !file.U32(*dataEntry, dataRva) || !file.U32(*dataEntry + 4, dataSize))
        return std::nullopt;

    // VS_VERSIONINFO: wLength, wValueLength, wType, the key "VS_VERSION_INFO"
    // in UTF-16 with its zero, padding to 32 bits, then VS_FIXEDFILEINFO.
    const std::u16string key = u"VS_VERSION_INFO";
    // With 15 characters in the key this is (6 + 32 + 3) rounded down to a multiple of 4, so 40,
    // and `needed` is 92.
    const std::uint64_t valueAt = (6 + (key.size() + 1) * 2 + 3) & ~std::uint64_t{3};
    const std::uint64_t needed = valueAt + kFixedFileInfoSize;
    // Only the bytes read below have to lie in the section, so a longer resource is not refused
    // for its tail; a shorter one fails the dataSize test.
    const auto data = image->Offset(dataRva, std::min<std::uint64_t>(dataSize, needed));
    std::uint32_t length = 0, valueLength = 0;
    if (!data || dataSize < needed || !file.U16(*data, length) ||
        !file.U16(*data + 2, valueLength) || length < needed || valueLength < kFixedFileInfoSize)
        return std::nullopt;
    // Runs one step past the last character to check the terminating zero too.
    for (std::size_t i = 0; i <= key.size(); ++i) {
        std::uint32_t c = 0;
        const char16_t want = i < key.size() ? key[i] : u'\0';
        if (!file.U16(*data + 6 + i * 2, c) || c != want)
            return std::nullopt;
    }
    std::uint32_t signature = 0;
    PeFixedFileVersion version;
    if (!file.U32(*data + valueAt, signature) || signature != kFixedFileInfoSignature ||
        !file.U32(*data + valueAt + 8, version.fileVersionMS) ||
        !file.U32(*data + valueAt + 12, version.fileVersionLS))
        return std::nullopt;
    return version;
}

}  // namespace routines
