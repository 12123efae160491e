/*
 * Checks file operations that refuse to touch a file in use, report failures as numeric codes and
 * match names without regard to case. A parameterized test lets a child process hold a file, tries
 * the operations against it, then stops the child and shows that opening, copying, moving and
 * deleting work again. The other tests cover exclusive opens within one process, moving,
 * replacing, copying, program modes and tree deletion, each in scratch folders of its own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/shell/ExclusiveFile.h"
#include "platform/shell/FileError.h"
#include "platform/shell/FileInUse.h"
#include "platform/shell/FileOperations.h"
#include "tests/support/ShellFixtures.h"

namespace {

using testsupport::ChildProcess;
using testsupport::ReadFile;
using testsupport::ScratchFolder;
using testsupport::WriteFile;

const std::string kInUse =
    "The process cannot access the file because it is being used by another process.";

// Turns an expected failure into a code that can be compared. 0 means the action finished without
// throwing; an exception other than FileError passes through to the test.
unsigned ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const shell::FileError& e) {
        return e.Code();
    }
    return 0;
}

// One way of keeping a file busy: `start` launches the child that holds the given path. The delete
// error is a field of its own because deleting a running program gives access denied, while a file
// that is merely open gives a sharing violation.
struct Holder {
    const char* name;
    std::function<ChildProcess(const std::string&)> start;
    shell::FileUse use;
    unsigned deleteError;
};

class HeldFile : public ::testing::TestWithParam<Holder> {};

TEST_P(HeldFile, CannotBeOpenedExclusivelyMovedDeletedOrOverwrittenWhileHeld) {
    ScratchFolder dir("held");
    ScratchFolder source("held_source");
    const std::string path = dir / "TRAVENDELSOFT.EXE";
    WriteFile(path, "old");
    WriteFile(source / "new.bin", "new");
    ChildProcess holder = GetParam().start(path);
    // Taken once the holder has started, so the later comparison is right whatever contents the
    // file has while it is held.
    const std::string bytes = ReadFile(path);

    EXPECT_EQ(shell::FindFileUse(path), GetParam().use);
    try {
        // This spelling differs from the file on disk only in case, so the open has to find the
        // held file under its other spelling, while the message keeps the one asked for.
        shell::ExclusiveFile f(dir / "travendelsoft.exe");
        ADD_FAILURE() << "opened a file in use";
    } catch (const shell::FileError& e) {
        EXPECT_EQ(e.Code(), shell::kErrorSharingViolation);
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + dir / "travendelsoft.exe" + "\". " + kInUse);
    }
    EXPECT_EQ(ErrorOf([&] { shell::MoveFile(path, dir / "moved.exe"); }),
              shell::kErrorSharingViolation);
    EXPECT_EQ(ErrorOf([&] { shell::DeleteFile(path); }), GetParam().deleteError);
    EXPECT_EQ(ErrorOf([&] { shell::CopyFile(source / "new.bin", path); }),
              shell::kErrorSharingViolation);
    // The busy file sits inside this folder, so deleting the tree fails with the same code as
    // deleting the file itself.
    EXPECT_EQ(ErrorOf([&] { shell::DeleteTree(dir.Path()); }), GetParam().deleteError);
    // Neither replaced by a pending file nor itself put in another's place.
    EXPECT_EQ(ErrorOf([&] { shell::ReplaceFile(source / "new.bin", path); }),
              shell::kErrorSharingViolation);
    EXPECT_EQ(ErrorOf([&] { shell::ReplaceFile(path, source / "new.bin"); }),
              shell::kErrorSharingViolation);
    EXPECT_EQ(ReadFile(source / "new.bin"), "new");
    EXPECT_EQ(ReadFile(path), bytes);

    // From here on the file is free. The steps build on each other: the copy overwrites it, the
    // move renames it, and the delete needs the new name.
    holder.Stop();
    EXPECT_EQ(shell::FindFileUse(path), shell::FileUse::None);
    EXPECT_EQ(shell::ExclusiveFile(path).Size(), bytes.size());
    shell::CopyFile(source / "new.bin", path);
    EXPECT_EQ(ReadFile(path), "new");
    shell::MoveFile(path, dir / "moved.exe");
    shell::DeleteFile(dir / "moved.exe");
    EXPECT_FALSE(std::filesystem::exists(dir / "moved.exe"));
}

// The last argument makes the holder's name part of the test name, so the names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Shell, HeldFile,
    ::testing::Values(Holder{"OpenInAnotherProcess", testsupport::HoldOpen, shell::FileUse::Open,
                             shell::kErrorSharingViolation},
                      Holder{"RunningAsAnotherProcess", testsupport::RunAsProgram,
                             shell::FileUse::Running, shell::kErrorAccessDenied}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExclusiveFile, ASecondExclusiveOpenInThisProcessFailsUntilTheFirstCloses) {
    ScratchFolder dir("exclusive");
    const std::string path = dir / "a.dat";
    WriteFile(path, "12345");
    // This process's ordinary descriptors do not count.
    std::ifstream reader(path);
    {
        // The hold lasts as long as this object, so the enclosing block has to end before the open
        // that follows it can succeed.
        shell::ExclusiveFile first(path);
        EXPECT_EQ(first.Size(), 5u);
        EXPECT_EQ(ErrorOf([&] { shell::ExclusiveFile second(path); }),
                  shell::kErrorSharingViolation);
        // Deleting is refused even to the process that has the file open exclusively.
        EXPECT_EQ(ErrorOf([&] { shell::DeleteFile(path); }), shell::kErrorSharingViolation);
    }
    EXPECT_EQ(shell::ExclusiveFile(path).Size(), 5u);
    EXPECT_EQ(ErrorOf([&] { shell::ExclusiveFile missing(dir / "none"); }),
              shell::kErrorFileNotFound);
}

TEST(FileOperations, MoveNeverReplacesAnExistingFile) {
    ScratchFolder dir("move");
    WriteFile(dir / "TRAVENDELSOFT.099", "pending");
    WriteFile(dir / "travendelsoft.exe", "current");
    // The target differs from the existing file only in case. That counts as the same name, so the
    // move fails instead of leaving two files side by side.
    EXPECT_EQ(
        ErrorOf([&] { shell::MoveFile(dir / "TRAVENDELSOFT.099", dir / "TRAVENDELSOFT.EXE"); }),
        shell::kErrorAlreadyExists);
    EXPECT_EQ(ReadFile(dir / "travendelsoft.exe"), "current");

    // Another case of the same name is a rename.
    shell::MoveFile(dir / "travendelsoft.exe", dir / "TravendelSoft.Exe");
    EXPECT_EQ(ReadFile(dir / "TravendelSoft.Exe"), "current");
    EXPECT_EQ(ErrorOf([&] { shell::MoveFile(dir / "none", dir / "x"); }),
              shell::kErrorFileNotFound);
}

TEST(FileOperations, ReplaceIsOneRenameOverTheOldFile) {
    ScratchFolder dir("replace");
    WriteFile(dir / "TRAVENDELSOFT.099", "pending", 0755);
    WriteFile(dir / "travendelsoft.exe", "current");
    shell::ReplaceFile(dir / "TRAVENDELSOFT.099", dir / "TRAVENDELSOFT.EXE");
    EXPECT_EQ(ReadFile(dir / "travendelsoft.exe"), "pending");  // the existing name is kept
    EXPECT_FALSE(std::filesystem::exists(dir / "TRAVENDELSOFT.099"));
    WriteFile(dir / "new.099", "second");
    shell::ReplaceFile(dir / "new.099", dir / "absent.exe");  // no old file: a plain rename
    EXPECT_EQ(ReadFile(dir / "absent.exe"), "second");
    // A missing source is reported before the target is touched, which keeps its contents.
    EXPECT_EQ(ErrorOf([&] { shell::ReplaceFile(dir / "none", dir / "absent.exe"); }),
              shell::kErrorFileNotFound);
    EXPECT_EQ(ReadFile(dir / "absent.exe"), "second");
}

TEST(FileOperations, CopyKeepsPermissionsAndHonoursFailIfExists) {
    ScratchFolder dir("copy");
    WriteFile(dir / "prog", "#!/bin/sh\n", 0755);
    WriteFile(dir / "Target", "old");
    EXPECT_EQ(ErrorOf([&] { shell::CopyFile(dir / "prog", dir / "TARGET", true); }),
              shell::kErrorFileExists);
    // Source and target are both found despite their case, PROG as prog and TARGET as Target.
    // Without the third argument an existing target is overwritten.
    shell::CopyFile(dir / "PROG", dir / "TARGET");
    EXPECT_EQ(ReadFile(dir / "Target"), "#!/bin/sh\n");  // the existing name is kept
    EXPECT_EQ(std::filesystem::status(dir / "Target").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0755));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);  // no temporary file left behind
}

// Whatever mode a program arrives with, it is installed runnable by all and
// writable by its owner only.
TEST(FileOperations, ProgramsGetMode0755WhateverTheyHad) {
    ScratchFolder dir("program-mode");
    for (const unsigned from : {0777u, 06777u, 0666u, 0644u, 0600u}) {
        SCOPED_TRACE(from);
        WriteFile(dir / "prog", "#!/bin/sh\n");
        // Unlike the mode given when a file is created, chmod is not narrowed by the umask, so the
        // file starts with exactly the listed bits.
        ASSERT_EQ(::chmod((dir / "prog").c_str(), from), 0);
        shell::SetProgramMode(dir / "prog");
        struct stat st {};
        ASSERT_EQ(::stat((dir / "prog").c_str(), &st), 0);
        // The mask keeps the set-user-ID, set-group-ID and sticky bits in the comparison, so a
        // file that began as 06777 passes only if those were cleared too.
        EXPECT_EQ(st.st_mode & 07777, 0755u);
    }
}

TEST(FileOperations, DeleteTreeRemovesLinksWithoutFollowingThem) {
    ScratchFolder dir("tree");
    ScratchFolder outside("tree_outside");
    WriteFile(outside / "keep.txt", "keep");
    std::filesystem::create_directories(dir / "ATUALIZA/sub/deeper");
    WriteFile(dir / "ATUALIZA/a.zip", "a");
    WriteFile(dir / "ATUALIZA/sub/deeper/b.z01", "b");
    // The link lies inside the tree but points at the other scratch folder; a deletion that
    // followed it would take keep.txt along.
    std::filesystem::create_directory_symlink(outside.Path(), dir / "ATUALIZA/sub/link");

    shell::DeleteTree(dir / "atualiza");
    EXPECT_FALSE(std::filesystem::exists(dir / "ATUALIZA"));
    EXPECT_EQ(ReadFile(outside / "keep.txt"), "keep");
    EXPECT_EQ(ErrorOf([&] { shell::DeleteTree(dir / "ATUALIZA"); }), shell::kErrorFileNotFound);
}

}  // namespace
