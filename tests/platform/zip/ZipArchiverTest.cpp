/*
 * Packs and unpacks real archives in scratch folders and compares the result with the source files
 * or with what 7zz makes of them. The fixture writes a source tree and has zip split it into 64
 * KiB pieces; the tests unpack it whole, damaged or over existing files, and pack a folder of
 * their own. Further tests build archives from short Python snippets and check both the error and
 * what is left on disk. Expected failures are recognised by a piece of text in the ZipError, so
 * rewording a message can break them.
 */
#include "platform/zip/ZipArchiver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/zip/ZipError.h"
#include "tests/support/ArchiveFixtures.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

using testsupport::MakeArchive;
using testsupport::Quote;
using testsupport::Shell;
using testsupport::Tree;

class ZipArchiverTest : public ::testing::Test {
  protected:
    // A source tree whose big file spans several 64 KiB pieces.
    void SetUp() override {
        // Noise hardly compresses, so 400000 bytes need 400000 / 65536 = 6.1 pieces; that makes
        // x.z06 exist and puts the pieces damaged below inside big.bin.
        WriteFile(dir_ / "src/sub/big.bin", testsupport::NoiseBytes(400000, 7));
        std::string text;
        for (int i = 0; i < 40000; ++i)
            text += "line " + std::to_string(i) + "\r\n";
        WriteFile(dir_ / "src/a.txt", text);
        WriteFile(dir_ / "src/d1/d2/f.txt", "deep");
        fs::create_directories(dir_ / "src/empty");
        // The cd keeps the entry names relative, as in "src/a.txt", and -r also stores an entry
        // for the empty folder.
        Shell("cd " + Quote(dir_.path()) + " && zip -q -r -s 64k x.zip src");
    }

    void Extract(const std::string& archive, const std::string& folder) {
        zip::ZipArchiver archiver;
        archiver.FileName = archive;
        archiver.OpenArchive();
        archiver.BaseDir = folder;
        archiver.ExtractFiles("*.*");
        archiver.CloseArchive();
    }

    testsupport::ScratchFolder dir_{"zip-archiver"};
};

TEST_F(ZipArchiverTest, SplitArchiveUnpacksLikeTheOracle) {
    ASSERT_TRUE(fs::exists(dir_ / "x.z06"));  // big.bin alone spans six pieces
    Shell("7zz x -y -o" + Quote(dir_ / "oracle") + " " + Quote(dir_ / "x.zip") + " >/dev/null");
    fs::rename(dir_ / "x.z02", dir_ / "X.Z02");  // pieces are found whatever their case

    zip::ZipArchiver archiver;
    archiver.FileName = dir_ / "x.zip";
    archiver.OpenArchive();
    EXPECT_EQ(archiver.Pieces().at(1), dir_ / "X.Z02");
    archiver.BaseDir = dir_ / "out";
    // Two different start values make the comparison below fail if progress is never reported;
    // otherwise the last report must have reached the total.
    std::int64_t done = -1, total = -2;
    archiver.OnOverallProgress = [&](std::int64_t d, std::int64_t t) { done = d, total = t; };
    archiver.ExtractFiles("*.*");

    EXPECT_EQ(done, total);
    const auto ours = Tree(dir_ / "out");
    EXPECT_EQ(ours, Tree(dir_ / "oracle"));
    EXPECT_TRUE(ReadFile(dir_ / "out/src/sub/big.bin") == ReadFile(dir_ / "src/sub/big.bin"));
    EXPECT_EQ(ours.at("src/empty"), "<folder>");
    EXPECT_EQ(ReadFile(dir_ / "out/src/d1/d2/f.txt"), "deep");
}

TEST_F(ZipArchiverTest, MissingOrDamagedPiecesRaise) {
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> damage;
        const char* named;  // what the error names
    };
    // The error names the file when a piece is missing, but the entry being unpacked when a piece
    // is there with too few or wrong bytes. The cut leaves 65536 - 1000 = 64536 bytes of x.z03.
    const Case cases[] = {
        {"missing middle piece", [](const std::string& d) { fs::remove(d + "/x.z03"); }, "x.z03"},
        {"truncated piece",
         [](const std::string& d) { fs::resize_file(d + "/x.z03", 65536 - 1000); }, "big.bin"},
        {"corrupted byte",
         [](const std::string& d) {
             std::string bytes = ReadFile(d + "/x.z04");
             bytes[30000] = static_cast<char>(bytes[30000] ^ 0x5a);
             WriteFile(d + "/x.z04", bytes);
         },
         "big.bin"},
        {"missing archive", [](const std::string& d) { fs::remove(d + "/x.zip"); }, "x.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string copy = dir_ / c.name;
        fs::create_directories(copy);
        // Each case damages its own copy, so the fixture's pieces stay whole for the next one.
        // Only regular files at the top are copied, which leaves out src and the folders of
        // earlier cases.
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.is_regular_file())
                fs::copy_file(e.path(), copy + "/" + e.path().filename().string());
        c.damage(copy);
        try {
            Extract(copy + "/x.zip", copy + "/out");
            ADD_FAILURE() << "no exception";
        } catch (const zip::ZipError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST_F(ZipArchiverTest, ExistingFilesAreReplacedReadOnlyOnesToo) {
    const std::string out = dir_ / "out";
    WriteFile(out + "/src/a.txt", "old");
    fs::permissions(out + "/src/a.txt", fs::perms::owner_read);
    WriteFile(out + "/SRC/D1/D2/F.TXT", "old, other case");  // a different folder: case matters
    fs::remove_all(out + "/SRC");
    // The archive's src/d1/d2/f.txt has to land in this differently spelled path and keep the
    // spelling on disk; a second src/d1 beside it would be the failure.
    WriteFile(out + "/src/D1/d2/F.txt", "old, other case");

    Extract(dir_ / "x.zip", out);

    EXPECT_EQ(ReadFile(out + "/src/a.txt"), ReadFile(dir_ / "src/a.txt"));
    EXPECT_EQ(ReadFile(out + "/src/D1/d2/F.txt"), "deep");  // found without regard to case
    EXPECT_FALSE(fs::exists(out + "/src/d1"));
}

TEST_F(ZipArchiverTest, PackedFolderUnpacksToTheSameFiles) {
    zip::ZipArchiver archiver;
    // Entries are named relative to BaseDir, so src/a.txt is stored as a.txt. CloseArchive has to
    // come before 7zz and Extract read the file, since a zip's central directory is written last.
    archiver.BaseDir = dir_ / "src";
    archiver.FileName = dir_ / "packed.zip";
    archiver.CreateArchive();
    archiver.AddFiles(dir_ / "src/*.*");
    archiver.CloseArchive();
    Shell("7zz t " + Quote(dir_ / "packed.zip") + " >/dev/null");

    Extract(dir_ / "packed.zip", dir_ / "unpacked");
    auto source = Tree(dir_ / "src");
    source.erase("empty");  // files only: folders come with them
    EXPECT_EQ(Tree(dir_ / "unpacked"), source);
}

TEST_F(ZipArchiverTest, EntriesLeavingTheTargetAreRefused) {
    const std::string outside = dir_ / "outside";
    fs::create_directories(outside);
    struct Case {
        const char* name;
        std::string entries;
        const char* named;
        bool linkedFolder = false;
    };
    // The Python strings pass through two levels of escaping: four backslashes here are two in the
    // script and one in the entry name. In the symlink case the upper 16 bits of external_attr
    // hold the Unix mode, 0o120000 for a link plus 0777.
    const Case cases[] = {
        {"climbs out", "z.writestr('../evil','x')\n", "../evil"},
        {"climbs out deeper", "z.writestr('a/../../evil','x')\n", "a/../../evil"},
        {"backslashes", "z.writestr('a\\\\..\\\\..\\\\evil','x')\n", "evil"},
        {"absolute", "z.writestr(zipfile.ZipInfo('" + outside + "/evil'),'x')\n", "/evil"},
        {"symlink entry",
         "i=zipfile.ZipInfo('link')\ni.create_system=3\ni.external_attr=0o120777<<16\n"
         "z.writestr(i,'" +
             outside + "')\nz.writestr('link/evil','x')\n",
         "link"},
        {"existing linked folder", "z.writestr('link/evil','x')\n", "link/evil", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = dir_ / (std::string("target-") + c.name);
        fs::create_directories(target);
        // Here the entry name itself is ordinary; the link already in the target would carry
        // link/evil into outside. The link also makes the target nonempty, hence the exception
        // further down.
        if (c.linkedFolder)
            fs::create_directory_symlink(outside, target + "/link");
        MakeArchive(dir_ / (std::string(c.name) + ".zip"), c.entries);
        try {
            Extract(dir_ / (std::string(c.name) + ".zip"), target);
            ADD_FAILURE() << "no exception";
        } catch (const zip::ZipError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        EXPECT_TRUE(fs::is_empty(outside));
        // From a target folder directly under dir_, both "../evil" and "a/../../evil" resolve to
        // dir_/evil.
        EXPECT_FALSE(fs::exists(dir_ / "evil"));
        EXPECT_FALSE(fs::exists(dir_.path().parent_path() / "evil"));
        if (!c.linkedFolder) {  // refused before anything was written
            EXPECT_TRUE(fs::is_empty(target));
        }
    }
}

}  // namespace

namespace {

// Archives that an attacker or a broken server could send: names with
// control characters (written by Python with a stand-in character and then
// patched, as zipfile cuts names at a NUL), sizes that lie, sizes that do
// not fit, names at the file system's limit, modes that must not reach the
// installation.
TEST(ZipArchiverHostile, EntriesFailCleanlyOrLandWithNormalModes) {
    testsupport::ScratchFolder dir("zip-hostile");
    // Five bytes remain to the usual limit of 255, so a temporary name formed by adding a longer
    // suffix would not fit.
    const std::string longName = std::string(246, 'n') + ".txt";  // 250 bytes
    struct Case {
        const char* name;
        std::string entries;
        std::string patchFrom, patchTo;    // bytes replaced in the archive
        const char* error;                 // nullptr: extraction succeeds
        std::vector<std::string> written;  // what the target holds afterwards
    };
    // NUL replacements are built with an explicit length, as a plain literal would end at the NUL.
    // Each replacement is as long as the text it replaces, 5 bytes, so no offset in the archive
    // moves. Changing file_size after writestr alters what the central directory declares: 10
    // bytes against 1<<20 real ones. With many entries, each claims an eighth of the free space,
    // so 40 of them claim five times what there is.
    const Case cases[] = {
        {"NUL climbing out",
         "z.writestr('..@x/evil.txt','x')\n",
         "..@x/",
         std::string("..\0x/", 5),
         "..\\x00x/evil.txt",
         {}},
        {"NUL cutting the name",
         "z.writestr('evil@.txt','x')\n",
         "evil@",
         std::string("evil\0", 5),
         "evil\\x00.txt",
         {}},
        {"control character",
         "z.writestr('bell@.txt','x')\n",
         "bell@",
         "bell\a",
         "bell\\x07.txt",
         {}},
        {"inflates beyond its declared size",
         "z.writestr('bomb.bin',b'\\0'*(1<<20),zipfile.ZIP_DEFLATED)\nz.filelist[-1].file_size="
         "10\n",
         "",
         "",
         "bomb.bin",
         {"ok.txt"}},
        {"declared larger than the free space",
         "z.writestr('huge.bin',b'\\0'*1000,zipfile.ZIP_DEFLATED)\n"
         "z.filelist[-1].file_size=1<<50\n",
         "",
         "",
         "(the largest entry huge.bin 1125899906842624 bytes)",
         {}},
        {"many entries that fit alone but not together",
         "import os,shutil\n"
         "each=shutil.disk_usage(os.path.dirname(sys.argv[1])).free//8\n"
         "for i in range(40):\n"
         "    z.writestr('part%d.bin'%i,b'\\0'*1000,zipfile.ZIP_DEFLATED)\n"
         "    z.filelist[-1].file_size=each\n",
         "",
         "",
         "not enough free space for the archive",
         {}},
        {"name of 250 bytes",
         "z.writestr('" + longName + "','long')\n",
         "",
         "",
         nullptr,
         {longName, "ok.txt"}},
        {"modes of the archive ignored",
         "i=zipfile.ZipInfo('dir/')\ni.create_system=3\ni.external_attr=(0o40777<<16)|0x10\n"
         "z.writestr(i,'')\n"
         "i=zipfile.ZipInfo('dir/run')\ni.create_system=3\ni.external_attr=0o106777<<16\n"
         "z.writestr(i,'x')\n",
         "",
         "",
         nullptr,
         {"dir", "dir/run", "ok.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = dir / (std::string(c.name) + ".zip");
        const std::string target = dir / (std::string("target-") + c.name);
        MakeArchive(archive, c.entries);
        if (!c.patchFrom.empty()) {
            std::string bytes = ReadFile(archive);
            // The name stands in both the local header and the central directory, so every
            // occurrence is patched.
            for (auto at = bytes.find(c.patchFrom); at != std::string::npos;
                 at = bytes.find(c.patchFrom, at + 1))
                bytes.replace(at, c.patchFrom.size(), c.patchTo);
            WriteFile(archive, bytes);
        }
        zip::ZipArchiver archiver;
        archiver.FileName = archive;
        archiver.BaseDir = target;
        try {
            archiver.OpenArchive();
            archiver.ExtractFiles("*.*");
            EXPECT_EQ(c.error, nullptr) << "no exception";
        } catch (const zip::ZipError& e) {
            // ASSERT leaves the test here, since find must not be given a null pointer.
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        std::vector<std::string> found;  // temporary files included
        if (fs::exists(target))
            for (const auto& e : fs::recursive_directory_iterator(target))
                found.push_back(fs::relative(e.path(), target).string());
        std::sort(found.begin(), found.end());
        // ok.txt is in none of the snippets: MakeArchive adds it, and it shows whether ordinary
        // entries were written too.
        EXPECT_EQ(found, c.written);
        EXPECT_FALSE(fs::exists(dir.path().parent_path() / "evil.txt"));
    }
    const auto mode = [](const std::string& path) {
        return static_cast<unsigned>(fs::status(path).permissions() & fs::perms::all);
    };
    // This path is built from the case's name in the table, so the two have to change together.
    const std::string modes = dir / "target-modes of the archive ignored";
    EXPECT_EQ(mode(modes + "/dir/run"), 0644u);
    // The entry asked for 0777; only the write bits of group and others are checked, so 0755 would
    // pass, as 0755 & 0022 = 0.
    EXPECT_EQ(mode(modes + "/dir") & 0022u, 0u);
    EXPECT_EQ(mode(modes + "/ok.txt"), 0644u);
}

}  // namespace
