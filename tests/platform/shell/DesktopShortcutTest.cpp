/*
 * Checks how the desktop folder is found and what the shortcut file written there contains. Each
 * test starts with HOME pointing at a scratch folder; the written entry is read back both as raw
 * text and through the INI reader.
 */
#include "platform/shell/DesktopShortcut.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/shell/IniFile.h"
#include "tests/support/ShellFixtures.h"

namespace {

using testsupport::ReadFile;
using testsupport::ScratchFolder;
using testsupport::WriteFile;

// A temporary home with no desktop settings of the machine leaking in.
class DesktopShortcutTest : public ::testing::Test {
  protected:
    // The environment belongs to the whole process, so a XDG_DESKTOP_DIR set by one test would
    // reach the next if it were not cleared here.
    void SetUp() override {
        ::setenv("HOME", home_.Path().c_str(), 1);
        ::unsetenv("XDG_DESKTOP_DIR");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    ScratchFolder home_{"home"};
};

TEST_F(DesktopShortcutTest, DesktopFolderFromEnvironmentUserDirsOrDefault) {
    EXPECT_EQ(shell::DesktopFolder(), home_ / "Desktop");

    std::filesystem::create_directories(home_ / ".config");
    WriteFile(home_ / ".config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Área de trabalho\"\n");
    EXPECT_EQ(shell::DesktopFolder(), home_ / "Área de trabalho");

    ::setenv("XDG_DESKTOP_DIR", "/elsewhere/desk", 1);
    // The variable wins although user-dirs.dirs still names another folder.
    EXPECT_EQ(shell::DesktopFolder(), "/elsewhere/desk");
}

TEST_F(DesktopShortcutTest, WritesAnExecutableEntryAndReplacesIt) {
    // A percent sign starts a field code in Exec, so 50% is written as 50%%. The dollar is escaped
    // once for the quoting and once more for the string value, which leaves two backslashes before
    // $HOME in the file.
    const std::string first = shell::WriteDesktopShortcut(
        "Travendel Software", "/opt/a b/TRAVENDEL.EXE", {"x y", "50%", "$HOME"}, "/opt/a b");
    EXPECT_EQ(first, home_ / "Desktop/Travendel Software.desktop");
    EXPECT_EQ(ReadFile(first),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Travendel Software\n"
              "Exec=\"/opt/a b/TRAVENDEL.EXE\" \"x y\" \"50%%\" \"\\\\$HOME\"\n"
              "Path=/opt/a b\nTerminal=false\n");
    EXPECT_NE(std::filesystem::status(first).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);

    shell::WriteDesktopShortcut("Travendel Software", "/opt/second/TRAVENDEL.EXE", {}, "/opt");
    const auto entry = shell::IniFile::Load(first);
    EXPECT_EQ(entry.ReadString("Desktop Entry", "Exec"), "/opt/second/TRAVENDEL.EXE");
    EXPECT_EQ(entry.ReadString("Desktop Entry", "Path"), "/opt");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home_ / "Desktop"),
                            std::filesystem::directory_iterator()),
              1);
    // The name becomes a file name, so one that would climb out of the desktop folder is refused.
    EXPECT_THROW(shell::WriteDesktopShortcut("../escape", "/bin/true", {}, "/"),
                 std::runtime_error);
}

}  // namespace
