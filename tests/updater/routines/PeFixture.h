#pragma once

// Builds small Windows PE files with a version resource, byte by byte, laid
// out as a linker does: DOS header, PE header, one ".rsrc" section whose
// resource tree holds an icon directory and RT_VERSION / 1 / 0x0409.

#include <cstdint>
#include <string>
#include <vector>

namespace pefixture {

struct Options {
    std::uint16_t parts[4] = {1, 2, 3, 4};  // major, minor, release, build
    bool pe32plus = false;
    bool withFixedInfo = true;  // wValueLength 0 when false
    std::uint32_t signature = 0xFEEF04BD;
    std::uint32_t versionTypeId = 16;  // RT_VERSION
};

class Bytes {
  public:
    void U8(std::uint8_t v) { data.push_back(v); }
    void U16(std::uint32_t v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Zeros(std::size_t n) { data.insert(data.end(), n, 0); }
    void PadTo(std::size_t size) { Zeros(size - data.size()); }
    void Put32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::vector<std::uint8_t> data;
};

inline std::string Build(const Options& o = {}) {
    constexpr std::uint32_t kSectionRva = 0x1000, kRawOffset = 0x200;

    // The resource section, offsets relative to its start.
    Bytes r;
    auto directory = [&](std::uint32_t id, std::uint32_t target) {
        r.Zeros(12);
        r.U16(0);  // named entries
        r.U16(1);  // id entries
        r.U32(id);
        r.U32(target);
    };
    r.Zeros(12);  // root: two types, the icons first
    r.U16(0);
    r.U16(2);
    r.U32(3);  // RT_ICON
    r.U32(0x80000000u | 0x28);
    r.U32(o.versionTypeId);
    r.U32(0x80000000u | 0x40);
    r.PadTo(0x28);
    r.Zeros(16);  // the empty icon directory
    r.PadTo(0x40);
    directory(1, 0x80000000u | 0x58);             // 0x40: names
    directory(0x0409, 0x70);                      // 0x58: languages, leading to the data entry
    const std::size_t dataEntry = r.data.size();  // 0x70
    r.Zeros(16);
    const std::size_t info = r.data.size();  // 0x80: VS_VERSIONINFO
    r.U16(92);
    r.U16(o.withFixedInfo ? 52 : 0);
    r.U16(0);
    for (char c : std::string("VS_VERSION_INFO"))
        r.U16(static_cast<std::uint8_t>(c));
    r.U16(0);
    r.Zeros(2);  // to 32 bits
    r.U32(o.signature);
    r.U32(0x00010000);
    r.U32((std::uint32_t{o.parts[0]} << 16) | o.parts[1]);
    r.U32((std::uint32_t{o.parts[2]} << 16) | o.parts[3]);
    r.Zeros(52 - 16);
    r.Put32(dataEntry, kSectionRva + static_cast<std::uint32_t>(info));
    r.Put32(dataEntry + 4, 92);
    const std::uint32_t resourceSize = static_cast<std::uint32_t>(r.data.size());
    r.PadTo(0x200);

    Bytes f;
    f.U16(0x5A4D);  // "MZ"
    f.PadTo(0x3C);
    f.U32(0x40);
    f.U32(0x00004550);  // "PE\0\0"
    f.U16(o.pe32plus ? 0x8664 : 0x014C);
    f.U16(1);  // sections
    f.Zeros(12);
    const std::uint32_t optionalSize = o.pe32plus ? 240 : 224;
    f.U16(optionalSize);
    f.U16(0x0102);
    const std::size_t optional = f.data.size();
    f.U16(o.pe32plus ? 0x20B : 0x10B);
    f.PadTo(optional + (o.pe32plus ? 108 : 92));
    f.U32(16);           // NumberOfRvaAndSizes
    f.Zeros(2 * 8);      // export, import
    f.U32(kSectionRva);  // resource directory
    f.U32(resourceSize);
    f.PadTo(optional + optionalSize);
    for (char c : std::string(".rsrc\0\0\0", 8))
        f.U8(static_cast<std::uint8_t>(c));
    f.U32(resourceSize);  // VirtualSize
    f.U32(kSectionRva);
    f.U32(0x200);  // SizeOfRawData
    f.U32(kRawOffset);
    f.Zeros(12);
    f.U32(0x40000040);
    f.PadTo(kRawOffset);
    f.data.insert(f.data.end(), r.data.begin(), r.data.end());
    return std::string(f.data.begin(), f.data.end());
}

}  // namespace pefixture
