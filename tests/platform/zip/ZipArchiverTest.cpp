#include "platform/zip/ZipArchiver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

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
        WriteFile(dir_ / "src/sub/big.bin", testsupport::NoiseBytes(400000, 7));
        std::string text;
        for (int i = 0; i < 40000; ++i)
            text += "line " + std::to_string(i) + "\r\n";
        WriteFile(dir_ / "src/a.txt", text);
        WriteFile(dir_ / "src/d1/d2/f.txt", "deep");
        fs::create_directories(dir_ / "src/empty");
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
    WriteFile(out + "/src/D1/d2/F.txt", "old, other case");

    Extract(dir_ / "x.zip", out);

    EXPECT_EQ(ReadFile(out + "/src/a.txt"), ReadFile(dir_ / "src/a.txt"));
    EXPECT_EQ(ReadFile(out + "/src/D1/d2/F.txt"), "deep");  // found without regard to case
    EXPECT_FALSE(fs::exists(out + "/src/d1"));
}

TEST_F(ZipArchiverTest, PackedFolderUnpacksToTheSameFiles) {
    zip::ZipArchiver archiver;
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
        EXPECT_FALSE(fs::exists(dir_ / "evil"));
        EXPECT_FALSE(fs::exists(dir_.path().parent_path() / "evil"));
        if (!c.linkedFolder) {  // refused before anything was written
            EXPECT_TRUE(fs::is_empty(target));
        }
    }
}

}  // namespace
