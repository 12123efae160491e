// The restore streamed from the client on the real server: the server reads
// the backup from the client, never from a file of its own.
#include "platform/fb/FbServiceRestore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "tests/support/ScratchDatabase.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a database with two rows and a backup of it that the server has no copy of.
// Tests change or empty the database, restore it from backup_ and compare Rows and VersionColumn
// with the state built here.
class FbServiceRestoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = folder_.Path() + "/loja.fdb";
        fb::Attachment db;
        testsupport::CreateAsAdmin(db, "127.0.0.1:" + path_);
        db.ExecuteImmediate("CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40))");
        db.ExecuteImmediate("CREATE TABLE VERSAO (\"V1\" INTEGER)");
        db.Disconnect();
        Execute("INSERT INTO CLIENTES VALUES (1, 'Ana')");
        Execute("INSERT INTO CLIENTES VALUES (2, 'Bruno')");

        // The server writes the backup into the shared folder; the copy the
        // restore reads lies where only this process can read it.
        fb::Service service;
        service.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
        const std::string written = folder_.Path() + "/loja.fbk";
        service.Backup(path_, written, {});
        service.Detach();
        // Only the owner may enter the folder, so a server running under another user cannot open
        // the backup by itself.
        fs::permissions(private_.Path(), fs::perms::owner_all, fs::perm_options::replace);
        backup_ = private_.Path() + "/loja.fbk";
        // The temporary stream is closed at the end of this statement, so the copy is complete on
        // disk before a test reads it.
        std::ofstream(backup_, std::ios::binary) << testsupport::ReadFile(written);
        // With the server's own file gone, a restore can succeed only with bytes sent by the
        // client.
        fs::remove(written);
    }

    // Opens and closes an attachment for each statement: Disconnect commits the work, and no
    // attachment stays behind to block a restore, which needs the database for itself.
    void Execute(const std::string& sql) const {
        fb::Attachment db;
        testsupport::LoginAsAdmin(db, "127.0.0.1:" + path_);
        db.Connect();
        db.ExecuteImmediate(sql);
        db.Disconnect();
    }

    // The first value of a query's first row.
    std::string Value(const std::string& sql) const {
        fb::Attachment db;
        testsupport::LoginAsAdmin(db, "127.0.0.1:" + path_);
        db.Connect();
        fb::Statement query(db);
        query.Prepare(sql);
        query.Open();
        // Read before Disconnect, which ends the query. A query without rows gives an empty
        // string.
        std::string value = query.Fetch() ? query.Fields(0).AsString() : "";
        db.Disconnect();
        return value;
    }
    // All customers as one text in ID order, "1:Ana,2:Bruno" after SetUp, so one comparison covers
    // both the number of rows and their values.
    std::string Rows() const {
        return Value(
            "SELECT LIST(ID || ':' || NOME, ',') FROM (SELECT * FROM CLIENTES ORDER BY ID)");
    }
    // VERSAO has a single column whose name is the value of interest, so the name is read from the
    // system tables. TRIM removes the blank padding of system names.
    std::string VersionColumn() const {
        return Value(
            "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
            "'VERSAO'");
    }

    testsupport::ScratchDatabaseFolder folder_;
    testsupport::ScratchFolder private_{"qv-fb-private", "/tmp"};
    // The path as the server sees it. Service calls take it bare, because the host is given to
    // Attach; attachments need the host in front.
    std::string path_;
    std::string backup_;
};

TEST_F(FbServiceRestoreTest, AChangedDatabaseGetsItsOldStructureAndRowsBack) {
    // The changes cover a replaced table, an added column and a deleted row. The restore must undo
    // them all, so it has to replace the database and not merge into it.
    Execute("DROP TABLE VERSAO");
    Execute("CREATE TABLE VERSAO (\"V2\" INTEGER)");
    Execute("ALTER TABLE CLIENTES ADD EMAIL VARCHAR(80)");
    Execute("DELETE FROM CLIENTES WHERE ID = 2");

    fb::Service service;
    service.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
    std::vector<std::string> lines;
    fb::RestoreFromFile(service, path_, backup_,
                        [&](const std::string& line) { lines.push_back(line); });
    service.Detach();

    EXPECT_EQ(Rows(), "1:Ana,2:Bruno");
    EXPECT_EQ(VersionColumn(), "V1");
    // The wording of the server's lines is left open; it is enough that one of them names a
    // restored table.
    bool sawTable = false;
    for (const std::string& line : lines)
        sawTable = sawTable || line.find("CLIENTES") != std::string::npos;
    EXPECT_TRUE(sawTable) << lines.size();
}

TEST_F(FbServiceRestoreTest, AQuietRestoreNeedsNoLineHandler) {
    // Empties the table first, so the two rows found afterwards can only come from the backup.
    Execute("DELETE FROM CLIENTES");
    fb::Service service;
    service.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
    fb::RestoreFromFile(service, path_, backup_);
    EXPECT_EQ(Rows(), "1:Ana,2:Bruno");
}

// A cut stream, a database still in use and a missing file each raise; the
// service can be used again afterwards.
TEST_F(FbServiceRestoreTest, FailuresRaise) {
    fb::Service service;
    service.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
    const std::string bytes = testsupport::ReadFile(backup_);
    std::istringstream half(bytes.substr(0, bytes.size() / 2));
    // Restores into a new file, so the broken attempt leaves the fixture's database alone for the
    // checks that follow.
    EXPECT_THROW(fb::RestoreFromStream(service, folder_.Path() + "/cut.fdb", half), fb::Error);
    service.Detach();

    {
        // Lives to the end of the block: while it is connected the database is in use and the
        // restore must be refused.
        fb::Attachment open;
        testsupport::LoginAsAdmin(open, "127.0.0.1:" + path_);
        open.Connect();
        fb::Service busy;
        busy.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
        EXPECT_THROW(fb::RestoreFromFile(busy, path_, backup_), fb::Error);
    }
    // The refused restore must have left the old rows in place. This runs after the block, when
    // the blocking attachment is gone.
    EXPECT_EQ(Rows(), "1:Ana,2:Bruno");

    fb::Service missing;
    missing.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
    try {
        fb::RestoreFromFile(missing, path_, private_.Path() + "/none.fbk");
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        // The error has to name the file that could not be read, so the user can tell which one is
        // missing.
        EXPECT_NE(std::string(e.what()).find("none.fbk"), std::string::npos) << e.what();
    }
}

}  // namespace
