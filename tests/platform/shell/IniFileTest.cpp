#include "platform/shell/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/shell/Settings.h"
#include "tests/support/ScratchFolder.h"

namespace {

TEST(IniFile, SectionsAndKeysIgnoreCaseAndFirstKeyWins) {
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
    EXPECT_EQ(ini.Text(), "[Databases]\r\nMaster=c\r\nTarget=b\r\n\r\n[New]\r\nK=v\r\n\r\n");
}

TEST(Settings, LoadsTheSettingsSectionAndSavesOwnerOnly) {
    testsupport::ScratchFolder dir("settings");
    const auto path = dir / "quorvane.ini";
    shell::IniFile ini;
    ini.WriteString("Settings", "InstallDir", "/opt/store/");
    ini.WriteString("Settings", "adminpassword", "pw");
    ini.Save(path, true);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto s = shell::Settings::Load(path);
    EXPECT_EQ(s.InstallDir, "/opt/store");
    EXPECT_EQ(s.AdminPassword, "pw");
    EXPECT_EQ(s.CloudHost, "");
}

}  // namespace
