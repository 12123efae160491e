/*
 * Checks the lookup of files whose names differ from the request only in case, and the
 * installation folders built on it. FindNoCase looks for one name in a folder, while ResolveNoCase
 * corrects a whole path piece by piece and keeps what it can't find. The names a.txt and A.TXT
 * live side by side in one test, so the scratch folder needs a file system that tells case apart.
 */
#include "platform/shell/NoCasePath.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/shell/InstallPaths.h"
#include "platform/shell/Settings.h"
#include "tests/support/ShellFixtures.h"

namespace {

using testsupport::ScratchFolder;
using testsupport::WriteFile;

TEST(NoCasePath, FindsAnExistingNameWhateverItsCase) {
    ScratchFolder dir("nocase");
    WriteFile(dir / "Travendel.exe", "x");
    std::filesystem::create_directories(dir / "Atualiza");
    WriteFile(dir / "Atualiza/TravendelSoft1.ZIP", "z");

    EXPECT_EQ(shell::FindNoCase(dir.Path(), "TRAVENDEL.EXE"), "Travendel.exe");
    EXPECT_EQ(shell::FindNoCase(dir.Path(), "nothing.exe"), std::nullopt);
    EXPECT_EQ(shell::ResolveNoCase(dir / "ATUALIZA/travendelsoft1.zip"),
              dir / "Atualiza/TravendelSoft1.ZIP");
    // A new file keeps the name as given, below the folder found.
    EXPECT_EQ(shell::ResolveNoCase(dir / "ATUALIZA/New/File.TXT"), dir / "Atualiza/New/File.TXT");
    EXPECT_TRUE(shell::FileExists(dir / "travendel.EXE"));
    // The folder is found whatever its case, but a folder does not count as a file.
    EXPECT_FALSE(shell::FileExists(dir / "atualiza"));
    EXPECT_TRUE(shell::DirectoryExists(dir / "ATUALIZA"));
}

TEST(NoCasePath, AnExactMatchWinsOverOtherCases) {
    ScratchFolder dir("nocase_exact");
    WriteFile(dir / "a.txt", "lower");
    WriteFile(dir / "A.TXT", "upper");
    EXPECT_EQ(shell::FindNoCase(dir.Path(), "A.TXT"), "A.TXT");
    EXPECT_EQ(shell::FindNoCase(dir.Path(), "a.txt"), "a.txt");
    // Neither name matches exactly, so byte order decides: A is 0x41 and a is 0x61, which puts
    // A.TXT first.
    EXPECT_EQ(shell::FindNoCase(dir.Path(), "A.txt"), "A.TXT");  // first in byte order
}

TEST(NoCasePath, PathPieces) {
    struct Case {
        std::string path, folder, name;
    };
    // A bare name belongs to the current folder, and a name right under the root keeps the slash
    // as its folder instead of an empty string.
    for (const Case& c : std::vector<Case>{
             {"/a/b/c.txt", "/a/b", "c.txt"}, {"c.txt", ".", "c.txt"}, {"/c.txt", "/", "c.txt"}}) {
        EXPECT_EQ(shell::FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(shell::NameOf(c.path), c.name) << c.path;
    }
    EXPECT_EQ(shell::JoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(shell::JoinPath("/a", "b"), "/a/b");
}

TEST(InstallPaths, BuiltFromTheSettingAndFoundWhateverTheCase) {
    ScratchFolder dir("install");
    std::filesystem::create_directories(dir / "dados");
    shell::Settings settings;
    settings.InstallDir = dir.Path();
    shell::Settings::SetCurrent(settings);

    EXPECT_EQ(shell::InstallDir(), dir.Path());
    // Only dados exists, so it comes back as spelled on disk; the update and backup folders are
    // missing and keep the spelling the program asks for.
    EXPECT_EQ(shell::DataDir(), dir / "dados");
    EXPECT_EQ(shell::UpdateDir(), dir / "ATUALIZA");
    EXPECT_EQ(shell::BackupDir(), dir / "BACKUP");
    EXPECT_EQ(shell::InstallPath("TRAVENDELSOFT.EXE"), dir / "TRAVENDELSOFT.EXE");

    settings.InstallDir.clear();
    shell::Settings::SetCurrent(settings);
    EXPECT_THROW(shell::InstallDir(), std::runtime_error);
}

}  // namespace
