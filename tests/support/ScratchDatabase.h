#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/fb/FbAttachment.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSettings.h"

namespace testsupport {

// A folder of its own under /tmp, shared with the test server's user as a
// store's data folder is, named after the running test and removed with its
// databases when it goes away.
class ScratchDatabaseFolder {
  public:
    ScratchDatabaseFolder() : folder_(TestTag(), "/tmp") { ShareWithDatabaseServer(path_); }

    const std::string& Path() const { return path_; }
    // The address of a database file in the folder on the test server.
    std::string Database(const std::string& file) const {
        return "127.0.0.1:" + path_ + "/" + file;
    }

  private:
    static std::string TestTag() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string tag = std::string("qv-fb-") + (info ? info->name() : "test");
        std::replace(tag.begin(), tag.end(), '/', '_');  // parameterised test names
        return tag;
    }

    ScratchFolder folder_;
    std::string path_ = folder_.Path();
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
