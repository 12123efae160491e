#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/fb/FbAttachment.h"
#include "tests/support/TestSettings.h"

namespace fbtest {

// A folder of its own under /tmp (the test server opens files there) and the
// address of a database in it on the shared test server.
class TempFolder {
  public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string pattern = std::string("/tmp/qv-fb-") + (info ? info->name() : "test") + "-" +
                              std::to_string(getpid()) + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string Database(const std::string& file) const {
        return "127.0.0.1:" + path_ + "/" + file;
    }

  private:
    std::string path_;
};

inline void Login(fb::Attachment& db, const std::string& name, const std::string& charSet = {}) {
    db.SetDatabaseName(name);
    db.Params().Set("user_name", "SYSDBA");
    db.Params().Set("password", testsupport::AdminPassword());
    if (!charSet.empty())
        db.Params().Set("lc_ctype", charSet);
}

// Creates a dialect 3 database with WIN1252 as its default character set and
// leaves `db` attached to it with that character set.
inline void Create(fb::Attachment& db, const std::string& name) {
    Login(db, name, "WIN1252");
    db.CreateDatabase(8192, "WIN1252");
}

}  // namespace fbtest
