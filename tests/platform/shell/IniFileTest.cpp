/*
 * Pins down how ini text becomes settings and then folder paths. Parse or WriteString fills an
 * IniFile, Save puts it on disk, Settings::Load reads it back, and InstallDir and UpdateDir work
 * from the Settings last passed to SetCurrent. That current value is shared by the whole program,
 * so the last test restores it. Validate and the path functions refuse a bad installation folder,
 * while Load still returns it.
 */
#include "platform/shell/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/shell/InstallPaths.h"
#include "platform/shell/Settings.h"
#include "tests/support/ScratchFolder.h"

namespace {

TEST(IniFile, SectionsAndKeysIgnoreCaseAndFirstKeyWins) {
    // Blanks around the equals sign and before the line end are dropped, and the second [General]
    // continues the first instead of replacing it.
    const auto ini = shell::IniFile::Parse(
        "[GENERAL]\r\nDatabase = 127.0.0.1:/x.fdb \r\ndatabase=second\r\n"
        "; comment\r\n[General]\r\nOther=1\r\n");
    EXPECT_EQ(ini.ReadString("general", "DATABASE"), "127.0.0.1:/x.fdb");
    EXPECT_EQ(ini.ReadString("GeNeRaL", "other"), "1");
    EXPECT_FALSE(ini.Find("general", "missing").has_value());
    EXPECT_EQ(ini.ReadString("nosuch", "x", "fallback"), "fallback");
}

TEST(IniFile, WriteKeepsOrderAndReplacesInPlace) {
    auto ini = shell::IniFile::Parse("[Databases]\nMaster=a\nTarget=b\n");
    ini.WriteString("DATABASES", "master", "c");
    ini.WriteString("New", "K", "v");
    // LF input comes out as CRLF, with a blank line closing each section. The key keeps its
    // spelling from the text, Master, though the call said master.
    EXPECT_EQ(ini.Text(), "[Databases]\r\nMaster=c\r\nTarget=b\r\n\r\n[New]\r\nK=v\r\n\r\n");
}

TEST(Settings, LoadsTheSettingsSectionAndSavesOwnerOnly) {
    testsupport::ScratchFolder dir("settings");
    const auto path = dir / "quorvane.ini";
    shell::IniFile ini;
    ini.WriteString("Settings", "InstallDir", "/opt/store/");
    ini.WriteString("Settings", "adminpassword", "pw");
    // The number does not fit in int64_t, so the load limits it to 2^30 megabytes; times 2^20 that
    // is 2^50 bytes, which does fit.
    ini.WriteString("Settings", "MaxDownloadMegabytes", "99999999999999999999");
    ini.Save(path, true);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto s = shell::Settings::Load(path);
    // The slash at the end of the written value is dropped on load.
    EXPECT_EQ(s.InstallDir, "/opt/store");
    EXPECT_EQ(s.AdminPassword, "pw");
    EXPECT_EQ(s.CloudHost, "");
    EXPECT_EQ(s.MaxDownloadMegabytes, std::int64_t{1} << 30);  // never overflows as bytes
}

}  // namespace

namespace {

// What Notepad and hand editing leave in a settings file.
TEST(IniFile, ByteOrderMarkSkippedAndQuotesRemoved) {
    const auto ini = shell::IniFile::Parse(
        "\xEF\xBB\xBF[Settings]\r\nInstallDir=\"/opt/store\"\r\nKey=\"\r\nHalf=\"x\r\n"
        "Inner=a \"b\" c\r\nEmpty=\"\"\r\n");
    EXPECT_EQ(ini.ReadString("Settings", "InstallDir"), "/opt/store");
    // One quote is both the first and the last character here, yet it is no pair, so it stays.
    EXPECT_EQ(ini.ReadString("Settings", "Key"), "\"");
    EXPECT_EQ(ini.ReadString("Settings", "Half"), "\"x");
    EXPECT_EQ(ini.ReadString("Settings", "Inner"), "a \"b\" c");
    EXPECT_EQ(ini.ReadString("Settings", "Empty"), "");
    // Written back, the file keeps what it held.
    EXPECT_EQ(ini.Text().substr(0, 36), "[Settings]\r\nInstallDir=\"/opt/store\"\r");
}

// An installation folder the programs refuse before touching any file: a
// NUL inside would cut every path built from it back to the folder itself.
TEST(Settings, InstallDirMustBeAnAbsolutePathWithoutControlCharacters) {
    using namespace std::string_literals;
    // The s suffix builds a string from the literal's full length, so the NUL and what follows it
    // stay in the value; a plain literal would end at the NUL.
    const struct {
        std::string dir;
        const char* problem;  // empty: accepted
    } cases[] = {
        {"/opt/store", ""},
        {"/opt/my store", ""},
        {"", "InstallDir is not set"},
        {"opt/store", "InstallDir is not an absolute path"},
        {"C:\\TRAVENDELSOFT", "InstallDir is not an absolute path"},
        {"/opt/store\0/x"s, "InstallDir holds a NUL or control character"},
        {"/opt/store\r"s, "InstallDir holds a NUL or control character"},
        {"/opt/\x01store"s, "InstallDir holds a NUL or control character"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::InstallDirProblem(c.dir), c.problem);
        shell::Settings s;
        s.InstallDir = c.dir;
        if (*c.problem) {
            EXPECT_THROW(s.Validate(), shell::SettingsError);
        } else {
            EXPECT_NO_THROW(s.Validate());
        }
    }
}

TEST(Settings, ABadInstallDirStopsEveryPathBuiltFromIt) {
    testsupport::ScratchFolder dir("settings-nul");
    const auto path = dir / "quorvane.ini";
    // A BOM, quotes, and a NUL inside the value, as written by a broken tool.
    std::ofstream(path, std::ios::binary)
        << std::string("\xEF\xBB\xBF[Settings]\r\nInstallDir=\"/opt/store\0/x\"\r\n", 43);
    const auto loaded = shell::Settings::Load(path);
    // The explicit lengths, 43 for the file and 13 for the value, carry the bytes past the NUL.
    // Load has to keep them, or the folder would look like a good /opt/store.
    EXPECT_EQ(loaded.InstallDir, std::string("/opt/store\0/x", 13));
    // EXPECT_THROW catches whatever is thrown, so the line that restores the previous settings is
    // reached even when a check fails.
    const auto previous = shell::Settings::Current();
    shell::Settings::SetCurrent(loaded);
    EXPECT_THROW(shell::InstallDir(), shell::SettingsError);
    EXPECT_THROW(shell::UpdateDir(), shell::SettingsError);
    shell::Settings::SetCurrent(previous);
}

}  // namespace
