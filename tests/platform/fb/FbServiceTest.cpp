#include "platform/fb/FbService.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fb/FbError.h"
#include "tests/support/ScratchDatabase.h"

namespace {

class FbServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = folder_.Path() + "/backup.fdb";
        fb::Attachment db;
        testsupport::CreateAsAdmin(db, "127.0.0.1:" + path_);
        db.ExecuteImmediate("CREATE TABLE T (ID INTEGER)");
    }

    testsupport::ScratchDatabaseFolder folder_;
    std::string path_;
};

TEST_F(FbServiceTest, VerboseBackupDeliversItsLinesOneByOne) {
    fb::Service service;
    service.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
    fb::BackupOptions options;
    options.ignoreLimbo = true;
    options.noGarbageCollect = true;
    options.verbose = true;
    std::vector<std::string> lines;
    std::string target = folder_.Path() + "/backup.fbk";
    service.Backup(path_, target, options, [&](const std::string& line) { lines.push_back(line); });
    service.Detach();

    EXPECT_TRUE(std::filesystem::exists(target));
    ASSERT_GT(lines.size(), 10u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    bool sawTable = false;
    for (const std::string& line : lines)
        sawTable = sawTable || line.find("writing table T") != std::string::npos;
    EXPECT_TRUE(sawTable);
}

TEST_F(FbServiceTest, QuietBackupEndsWithoutLines) {
    fb::Service service;
    service.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
    int lines = 0;
    std::string target = folder_.Path() + "/quiet.fbk";
    service.Backup(path_, target, {}, [&](const std::string&) { ++lines; });
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(std::filesystem::exists(target));
}

TEST_F(FbServiceTest, FailuresRaiseWithTheServersText) {
    fb::Service service;
    service.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
    fb::BackupOptions options;
    options.verbose = true;
    try {
        service.Backup(path_, folder_.Path() + "/no/such/folder/x.fbk", options);
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_NE(std::string(e.what()).find("x.fbk"), std::string::npos) << e.what();
    }

    fb::Service refused;
    try {
        refused.Attach("127.0.0.1", "SYSDBA", "wrong-password");
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_NE(std::string(e.what()).find("user name and password are not defined"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(refused.Attached());
}

}  // namespace
