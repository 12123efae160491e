/*
 * Checks the updater's file, text, shortcut and program-start routines against real files and
 * child processes, without mocks. Tests that touch the disk build their files in a ScratchFolder
 * of their own, call the routine, then compare its result or what it left on disk. The cases also
 * pin down how failure is reported, which differs by routine: 0, -1, an empty string, false or a
 * shell::FileError.
 */
#include "updater/routines/FileRoutines.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/shell/FileError.h"
#include "platform/shell/IniFile.h"
#include "tests/support/ShellFixtures.h"
#include "updater/routines/CreateShortcut.h"
#include "updater/routines/ExecRoutines.h"
#include "updater/routines/TextRoutines.h"

namespace {

using testsupport::ReadFile;
using testsupport::ScratchFolder;
using testsupport::WriteFile;

TEST(TamArquivo, SizeOfMissingEmptyAndNormalFiles) {
    ScratchFolder dir("tam");
    WriteFile(dir / "empty.txt", "");
    WriteFile(dir / "Normal.TXT", std::string(1234, 'x'));
    EXPECT_EQ(routines::TamArquivo(dir / "missing.exe"), 0);
    EXPECT_EQ(routines::TamArquivo(dir / "empty.txt"), 0);
    // The file was written as Normal.TXT, so this lookup succeeds only if letter case is ignored.
    EXPECT_EQ(routines::TamArquivo(dir / "NORMAL.txt"), 1234);
}

TEST(TamArquivo, RaisesForAFileAnotherProcessHoldsOpenOrRuns) {
    ScratchFolder dir("tam_held");
    WriteFile(dir / "data.bin", "abc");
    struct Case {
        std::string path;
        testsupport::ChildProcess holder;
    };
    Case open{dir / "data.bin", testsupport::HoldOpen(dir / "data.bin")};
    // The test writes no file at this path itself; RunAsProgram has to put the program there, and
    // the last size check needs it to remain after Stop.
    Case running{dir / "TRAVENDELSOFT.EXE", testsupport::RunAsProgram(dir / "TRAVENDELSOFT.EXE")};
    for (Case* c : {&open, &running}) {
        try {
            routines::TamArquivo(c->path);
            ADD_FAILURE() << "no error for " << c->path;
        } catch (const shell::FileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot open file \"" + c->path +
                          "\". The process cannot access the file because it is being used by "
                          "another process.");
        }
        // The holder must live until the error has been checked and be stopped before the sizes
        // are read below, where the same paths have to work again.
        c->holder.Stop();
    }
    EXPECT_EQ(routines::TamArquivo(dir / "data.bin"), 3);
    EXPECT_GT(routines::TamArquivo(dir / "TRAVENDELSOFT.EXE"), 0);
}

TEST(tbFileSize, SizeOfTheFirstMatchOrMinusOne) {
    ScratchFolder dir("tbsize");
    WriteFile(dir / "b.zip", "bb");
    WriteFile(dir / "A.ZIP", "a");
    std::filesystem::create_directories(dir / "c.zip");
    // b.zip is written first, yet the expected size is 1, that of A.ZIP: the pattern ignores case
    // and the match does not follow creation order.
    EXPECT_EQ(routines::tbFileSize(dir / "*.zip"), 1);
    EXPECT_EQ(routines::tbFileSize(dir / "B.ZIP"), 2);
    EXPECT_EQ(routines::tbFileSize(dir / "c.zip"), -1);  // a folder is no match
    EXPECT_EQ(routines::tbFileSize(dir / "none.*"), -1);
    EXPECT_EQ(routines::tbFileSize(dir / "missing/*.*"), -1);
}

TEST(DeleteDir, AMissingFolderIsNoErrorAndALongPathDeletesExactlyThatFolder) {
    ScratchFolder dir("deldir");
    EXPECT_NO_THROW(routines::DeleteDir(dir / "ATUALIZA"));

    // Longer than the 127 characters a fixed buffer would hold; its first 127
    // characters name a sibling that must stay.
    std::string prefix = dir.Path() + "/";
    // Pads the path to exactly 127 characters: a 27-character start gets 100 letters. The scratch
    // path must be short enough, because the unsigned subtraction would wrap around.
    prefix += std::string(127 - prefix.size(), 'p');
    ASSERT_EQ(prefix.size(), 127u);
    // 127 + 1 + 60 + 1 + 8 gives 197 characters. Cut at 127, the path would name the folder
    // holding sibling.txt and delete that too.
    const std::string target = prefix + "/" + std::string(60, 'q') + "/ATUALIZA";
    std::filesystem::create_directories(target + "/deep/er");
    WriteFile(target + "/deep/er/f.z01", "x");
    WriteFile(prefix + "/sibling.txt", "stay");
    routines::DeleteDir(target);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(ReadFile(prefix + "/sibling.txt"), "stay");
}

TEST(textoateocorrer, TextBeforeTheFirstSeparator) {
    struct Case {
        std::string text, separator, expected;
    };
    // A separator that is missing or empty gives an empty result, not the whole text. With several
    // matches the first one cuts, so the colon after C is never reached.
    for (const Case& c : std::vector<Case>{
             {"127.0.0.1:C:\\X.FDB", ":", "127.0.0.1"},
             {"01.ini", ".", "01"},
             {":start", ":", ""},
             {"no separator", ":", ""},
             {"a::b", "::", "a"},
             {"", ":", ""},
             {"abc", "", ""},
         })
        EXPECT_EQ(routines::textoateocorrer(c.text, c.separator), c.expected)
            << c.text << " / " << c.separator;
}

TEST(CreateShortcut, TwiceWithOneNameLeavesOneShortcutToTheSecondTarget) {
    // HOME points into the scratch folder and the XDG overrides are cleared, so the shortcut lands
    // where the count below sees only this test's files.
    ScratchFolder home("shortcut_home");
    ::setenv("HOME", home.Path().c_str(), 1);
    ::unsetenv("XDG_DESKTOP_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    routines::CreateShortcut("/opt/one/QUORVANE.EXE", "", "/opt/one", "Atualizador", "");
    routines::CreateShortcut("/opt/two/QUORVANE.EXE", "-x \"a b\"", "/opt/two", "Atualizador",
                             "ignored");
    const auto files = std::distance(std::filesystem::directory_iterator(home / "Desktop"),
                                     std::filesystem::directory_iterator());
    EXPECT_EQ(files, 1);
    const auto entry = shell::IniFile::Load(home / "Desktop/Atualizador.desktop");
    EXPECT_EQ(entry.ReadString("Desktop Entry", "Exec"), "/opt/two/QUORVANE.EXE -x \"a b\"");
    EXPECT_EQ(entry.ReadString("Desktop Entry", "Path"), "/opt/two");
}

TEST(ExecAndWait, RunsInTheProgramsFolderAndWaitsForItsEnd) {
    ScratchFolder dir("exec");
    // The delay exposes a call that returns early, since out.txt would not be written yet. The
    // relative file name and pwd show the working folder, and the brackets show where each
    // argument begins and ends.
    const char* recorder =
        "#!/bin/sh\nsleep 0.2\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > out.txt\n";
    WriteFile(dir / "prog", recorder, 0755);
    EXPECT_TRUE(routines::ExecAndWait(dir / "prog", "one \"two words\"", 1));
    EXPECT_EQ(ReadFile(dir / "out.txt"), dir.Path() + "\n[one]\n[two words]\n");
    // The / binds tighter than +, so the path is joined first and then quoted. The script
    // overwrites out.txt, so the next read sees this run alone.
    EXPECT_TRUE(routines::ExecAndWait2("\"" + dir / "prog" + "\" x", 1));
    EXPECT_EQ(ReadFile(dir / "out.txt"), dir.Path() + "\n[x]\n");
    EXPECT_FALSE(routines::ExecAndWait(dir / "missing", "", 1));
    EXPECT_FALSE(routines::ExecAndWait2("", 1));
}

}  // namespace
