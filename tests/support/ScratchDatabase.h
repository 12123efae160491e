#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/fb/FbAttachment.h"
#include "tests/support/TestSettings.h"

namespace testsupport {

// A folder of its own under /tmp (the test server opens files there), named
// after the running test and removed with its databases when it goes away.
class ScratchDatabaseFolder {
  public:
    ScratchDatabaseFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string pattern = std::string("/tmp/qv-fb-") + (info ? info->name() : "test") + "-" +
                              std::to_string(::getpid()) + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a scratch database folder");
        path_ = pattern;
    }
    ~ScratchDatabaseFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDatabaseFolder(const ScratchDatabaseFolder&) = delete;
    ScratchDatabaseFolder& operator=(const ScratchDatabaseFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The address of a database file in the folder on the test server.
    std::string Database(const std::string& file) const {
        return "127.0.0.1:" + path_ + "/" + file;
    }

  private:
    std::string path_;
};

// Sets the database name and the administrator login of the test server.
inline void LoginAsAdmin(fb::Attachment& db, const std::string& name,
                         const std::string& charSet = {}) {
    db.SetDatabaseName(name);
    db.Params().Set("user_name", "SYSDBA");
    db.Params().Set("password", AdminPassword());
    if (!charSet.empty())
        db.Params().Set("lc_ctype", charSet);
}

// Creates a dialect 3 database as the administrator (WIN1252 by default) and
// leaves `db` attached to it with that character set.
inline void CreateAsAdmin(fb::Attachment& db, const std::string& name,
                          const std::string& charSet = "WIN1252") {
    LoginAsAdmin(db, name, charSet);
    db.CreateDatabase(8192, charSet);
}

// A dialect 3 database of its own on the test server, WIN1252 by default,
// created on construction and removed with its folder.
class ScratchDatabase {
  public:
    explicit ScratchDatabase(const std::string& charSet = "WIN1252",
                             const std::string& file = "test.fdb")
        : name_(folder_.Database(file)) {
        fb::Attachment db;
        CreateAsAdmin(db, name_, charSet);
    }
    const std::string& Name() const { return name_; }
    const std::string& FolderPath() const { return folder_.Path(); }
    // Attaches `db` as the administrator.
    void Attach(fb::Attachment& db, const std::string& charSet = "WIN1252") const {
        LoginAsAdmin(db, name_, charSet);
        db.Connect();
    }

  private:
    ScratchDatabaseFolder folder_;
    std::string name_;
};

}  // namespace testsupport
