/*
 * Starts a small script and reads back the folder, argument count and arguments it received.
 * StartDetached returns at once, so its test waits for the record file; RunAndWait returns after
 * the end, so the file can be read directly.
 */
#include "platform/shell/Process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/ShellFixtures.h"

namespace {

using testsupport::ReadFile;
using testsupport::ScratchFolder;
using testsupport::WriteFile;

// A program that writes its folder, argument count and arguments into a file.
const char* kRecorder =
    "#!/bin/sh\n"
    "out=\"$(dirname \"$0\")/record.txt\"\n"
    "{ pwd; echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$out.tmp\"\n"
    "mv \"$out.tmp\" \"$out\"\n"
    "exit 3\n";

TEST(Process, StartDetachedPassesArgumentsAsGivenWithoutAShell) {
    ScratchFolder dir("start");
    WriteFile(dir / "rec", kRecorder, 0755);
    std::filesystem::create_directories(dir / "work");
    const auto pid =
        shell::StartDetached(dir / "rec", {"12 34", "\"q\"", "$HOME;ls"}, dir / "work");
    ASSERT_TRUE(pid.has_value());
    // The script writes to a .tmp file and renames it, so once record.txt exists its content is
    // complete.
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return std::filesystem::exists(dir / "record.txt"); }));
    // The blank, the quotes and $HOME;ls arrive unchanged as three arguments, which would not hold
    // if a shell parsed them.
    EXPECT_EQ(ReadFile(dir / "record.txt"), dir / "work\n3\n[12 34]\n[\"q\"]\n[$HOME;ls]\n");
}

TEST(Process, StartOfAMissingProgramFails) {
    EXPECT_FALSE(shell::StartDetached("/nonexistent/prog", {}).has_value());
    EXPECT_FALSE(shell::RunAndWait("/nonexistent/prog", {}).has_value());
    ScratchFolder dir("start_bad_folder");
    // A missing working folder makes the start fail, whatever the program.
    EXPECT_FALSE(shell::StartDetached("/bin/true", {}, dir / "missing").has_value());
}

TEST(Process, RunAndWaitReturnsTheExitStatusAfterTheEnd) {
    ScratchFolder dir("wait");
    WriteFile(dir / "rec", kRecorder, 0755);
    // The script ends with exit 3, and its status comes back as the value of the optional.
    EXPECT_EQ(shell::RunAndWait(dir / "rec", {"a"}, dir.Path()), 3);
    EXPECT_EQ(ReadFile(dir / "record.txt"), dir.Path() + "\n1\n[a]\n");
}

}  // namespace
