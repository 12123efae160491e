#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zip {

// The pieces of one archive read as a single stream. A split archive
// `name.zip` has `name.z01`, `name.z02`, ... before it, in the same folder;
// their names are matched without regard to case. Offsets in a split
// archive's records count from the start of their own piece; Global()
// turns them into offsets of the joined stream.
class ZipVolumes {
  public:
    // The `pieceCount` pieces ending with `zipPath`; raises ZipError naming
    // the first piece that is missing.
    static ZipVolumes Find(const std::string& zipPath, std::uint32_t pieceCount);

    const std::vector<std::string>& Paths() const { return paths_; }
    std::uint64_t TotalSize() const { return starts_.back(); }

    // The offset in the joined stream of `offset` within piece `piece`;
    // raises when the piece is too short for it.
    std::uint64_t Global(std::uint32_t piece, std::uint64_t offset) const;

    // Reads exactly `size` bytes of the joined stream.
    void ReadAt(std::uint64_t global, void* buffer, std::size_t size) const;

  private:
    std::vector<std::string> paths_;
    std::vector<std::uint64_t> starts_;  // one more than paths_: the end
};

// The name a split archive gives its piece `index` (0 is .z01).
std::string PieceSuffix(std::uint32_t index);

}  // namespace zip
