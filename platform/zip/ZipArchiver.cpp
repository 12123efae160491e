#include "platform/zip/ZipArchiver.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <vector>

#include "platform/zip/ExtractTarget.h"
#include "platform/zip/FileMask.h"
#include "platform/zip/ZipCentralDirectory.h"
#include "platform/zip/ZipError.h"
#include "platform/zip/ZipVolumes.h"
#include "platform/zip/ZipWriter.h"

namespace zip {

namespace {

constexpr std::size_t kReadBlock = 1 << 20;
constexpr std::int64_t kProgressStep = 4 << 20;

struct ArchiveReader {
    struct archive* a = archive_read_new();
    ~ArchiveReader() { archive_read_free(a); }
};

std::string Damaged(const std::string& archive, const std::string& entry, struct archive* a) {
    const char* why = archive_error_string(a);
    return "damaged archive " + archive + (entry.empty() ? "" : ", entry " + PrintableName(entry)) +
           ": " + (why ? why : "unreadable data");
}

std::string OverSize(const std::string& archive, const ZipDirEntry& e) {
    return "damaged archive " + archive + ", entry " + PrintableName(e.name) +
           ": more data than its declared " + std::to_string(e.uncompressedSize) + " bytes";
}

}  // namespace

struct ZipArchiver::State {
    ZipVolumes volumes;
    std::vector<ZipDirEntry> entries;
    std::int64_t totalSize = 0;
};

ZipArchiver::ZipArchiver() = default;
ZipArchiver::~ZipArchiver() = default;

void ZipArchiver::OpenArchive() {
    CloseArchive();
    const ZipEndRecord end = ReadEndRecord(FileName);
    auto state = std::make_unique<State>(State{ZipVolumes::Find(FileName, end.pieceCount), {}, 0});
    state->entries = ReadCentralDirectory(state->volumes, end);
    for (const ZipDirEntry& e : state->entries)
        state->totalSize += static_cast<std::int64_t>(e.uncompressedSize);
    state_ = std::move(state);
}

void ZipArchiver::CloseArchive() {
    state_.reset();
    if (auto writer = std::move(writer_))
        writer->Close();
}

void ZipArchiver::CreateArchive() {
    CloseArchive();
    writer_ = std::make_unique<ZipWriter>(FileName);
}

void ZipArchiver::AddFiles(const std::string& pathMask) {
    if (!writer_)
        throw ZipError("no archive created to add files to");
    writer_->AddFiles(pathMask, BaseDir.empty() ? "." : BaseDir);
}

// Many entries that each fit could still fill the volume together (the
// installation folder holds the live databases): the declared sizes of all
// files to write must fit before the first is written.
void ZipArchiver::CheckRoomForAll(const ExtractTarget& target, const std::string& mask) const {
    std::uint64_t total = 0;
    const ZipDirEntry* largest = nullptr;
    for (const ZipDirEntry& e : state_->entries) {
        if (e.IsFolder() || !FileMaskMatches(mask, e.name))
            continue;
        total = e.uncompressedSize > UINT64_MAX - total ? UINT64_MAX : total + e.uncompressedSize;
        if (!largest || e.uncompressedSize > largest->uncompressedSize)
            largest = &e;
    }
    const std::uint64_t free = target.FreeBytes();
    if (largest && total > free)
        throw ZipError("not enough free space for the archive " + FileName + ": " +
                       std::to_string(total) + " bytes declared (the largest entry " +
                       PrintableName(largest->name) + " " +
                       std::to_string(largest->uncompressedSize) + " bytes), " +
                       std::to_string(free) + " free in " + BaseDir);
}

std::vector<std::string> ZipArchiver::Pieces() const {
    return state_ ? state_->volumes.Paths() : std::vector<std::string>{};
}

void ZipArchiver::ExtractFiles(const std::string& mask) {
    if (!state_)
        OpenArchive();
    const State& s = *state_;

    // Refuse a bad entry before anything is written.
    for (const ZipDirEntry& e : s.entries) {
        ExtractTarget::Components(e.name);
        if (e.IsSymlink())
            throw ZipError("archive entry refused: " + PrintableName(e.name) +
                           " (a symbolic link)");
    }
    ExtractTarget target(BaseDir);
    CheckRoomForAll(target, mask);

    ArchiveReader reader;
    archive_read_support_format_zip_streamable(reader.a);
    std::vector<const char*> names;
    for (const std::string& p : s.volumes.Paths())
        names.push_back(p.c_str());
    names.push_back(nullptr);
    if (archive_read_open_filenames(reader.a, names.data(), kReadBlock) != ARCHIVE_OK)
        throw ZipError(Damaged(FileName, "", reader.a));

    std::int64_t done = 0, reported = 0;
    auto progress = [&](bool force) {
        if (OnOverallProgress && (force || done - reported >= kProgressStep)) {
            reported = done;
            OnOverallProgress(done, s.totalSize);
        }
    };

    std::size_t index = 0;
    for (;;) {
        struct archive_entry* header = nullptr;
        const int r = archive_read_next_header(reader.a, &header);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN)
            throw ZipError(
                Damaged(FileName, index < s.entries.size() ? s.entries[index].name : "", reader.a));
        // The stream must meet the directory's entries in order and at the
        // places the directory gives; anything else is a damaged piece.
        if (index >= s.entries.size())
            throw ZipError(Damaged(FileName, "", reader.a) + " (more entries than its directory)");
        const ZipDirEntry& e = s.entries[index++];
        const auto at = static_cast<std::uint64_t>(archive_read_header_position(reader.a));
        const bool spanMarker = index == 1 && at < e.localHeader && e.localHeader - at == 4;
        if (at != e.localHeader && !spanMarker)
            throw ZipError("damaged archive " + FileName + ", entry " + PrintableName(e.name) +
                           ": not where its directory places it (a piece missing or cut short)");

        if (e.IsFolder() || archive_entry_filetype(header) == AE_IFDIR) {
            target.CreateFolder(e.name);
            continue;
        }
        // The directory's size is the limit: a stream that inflates beyond it
        // is damaged (or a bomb), and one that does not fit is not started.
        const bool wanted = FileMaskMatches(mask, e.name);
        if (wanted)
            target.CheckRoom(e.name, e.uncompressedSize);
        std::optional<ExtractTarget::NewFile> file =
            wanted ? target.CreateFile(e.name, Overwrite == OverwriteMode::Always) : std::nullopt;
        if (!file) {
            if (archive_read_data_skip(reader.a) != ARCHIVE_OK)
                throw ZipError(Damaged(FileName, e.name, reader.a));
            continue;
        }
        std::uint64_t written = 0;
        for (;;) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            const int d = archive_read_data_block(reader.a, &block, &size, &offset);
            if (d == ARCHIVE_EOF)
                break;
            if (d != ARCHIVE_OK)  // a bad CRC comes as a warning
                throw ZipError(Damaged(FileName, e.name, reader.a));
            if (size > e.uncompressedSize - written)
                throw ZipError(OverSize(FileName, e));
            file->Write(block, size);
            written += size;
            done += static_cast<std::int64_t>(size);
            progress(false);
        }
        if (written != e.uncompressedSize)
            throw ZipError("damaged archive " + FileName + ", entry " + PrintableName(e.name) +
                           ": " + std::to_string(written) + " of " +
                           std::to_string(e.uncompressedSize) + " declared bytes");
        file->Commit(archive_entry_mtime_is_set(header) ? archive_entry_mtime(header) : 0);
        progress(true);
    }
    if (index != s.entries.size())
        throw ZipError("damaged archive " + FileName + ": " + std::to_string(index) + " of " +
                       std::to_string(s.entries.size()) + " entries found");
}

}  // namespace zip
