/*
 * Checks backups made through the Firebird service manager, both those the server writes to a file
 * and those streamed to the client. Each test attaches its own fb::Service to the server and backs
 * up the database that SetUp created. For the streamed form, FillWithBlobs supplies several
 * megabytes of data, Streamed collects the bytes, and gbak restores them so that Structure and
 * DocsRows can compare the copy with the source. The remaining tests make a backup or a login fail
 * and look at the error that arrives.
 */
#include "platform/fb/FbService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "tests/platform/fb/TcpRelay.h"
#include "tests/support/Isql.h"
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
    // The server writes the file, so the target must lie in a folder it may write to; the handler
    // receives the progress lines on the client.
    service.Backup(path_, target, options, [&](const std::string& line) { lines.push_back(line); });
    service.Detach();

    EXPECT_TRUE(std::filesystem::exists(target));
    ASSERT_GT(lines.size(), 10u);
    // The handler must get single lines with the line break removed, not blocks of text as they
    // arrive from the server.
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
    // Default options leave verbose off, so the handler must not be called even though one is
    // given. The call returns only when the backup is done, since the file is checked right after
    // it.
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
        // No handler is passed although verbose is on: the failure must reach the caller as an
        // exception and not merely as a line of output.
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
    // A refused login must leave the service unattached.
    EXPECT_FALSE(refused.Attached());
}

// A database with BLOBs of several MB, a generator and a view.
void FillWithBlobs(fb::Attachment& db) {
    db.ExecuteImmediate(
        "CREATE TABLE DOCS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), DATA BLOB SUB_TYPE "
        "0, NOTE BLOB SUB_TYPE 1)");
    db.ExecuteImmediate("CREATE GENERATOR G_DOCS");
    db.ExecuteImmediate("CREATE VIEW V_DOCS AS SELECT ID, NAME FROM DOCS");
    fb::Statement insert(db);
    insert.Prepare("INSERT INTO DOCS VALUES (?, ?, ?, ?)");
    for (int id = 1; id <= 3; ++id) {
        std::string data;
        data.reserve(static_cast<std::size_t>(id) * 2'000'000);
        // Fills the blob with 2,000,000 bytes per id, so 2, 4 and 6 MB. The bytes depend on
        // position and id, and are the same on every run: for id 1 the first is 1 >> 13 = 0 and
        // the second is 2654435762 >> 13 = 324027, whose low byte is 187. Lost or swapped blocks
        // therefore change the content.
        for (std::size_t i = 0; data.size() < static_cast<std::size_t>(id) * 2'000'000; ++i)
            data += static_cast<char>((i * 2654435761u + static_cast<unsigned>(id)) >> 13);
        insert.SetInt64(0, id);
        insert.SetString(1, "doc " + std::to_string(id));
        insert.SetBlob(2, data);
        insert.SetBlob(3, std::string(static_cast<std::size_t>(id) * 1000, 'n'));
        insert.Execute();
    }
    // The inserts share the default transaction. A backup reads only committed data, so without
    // this commit it could miss the rows.
    db.DefaultTransaction().Commit();
}

// Every row of DOCS, blobs included, as one text.
std::string DocsRows(const std::string& name) {
    // Takes the full name with the host, unlike Structure, which takes the bare path and adds the
    // host itself.
    fb::Attachment db;
    testsupport::LoginAsAdmin(db, name);
    db.Connect();
    fb::Statement select(db);
    select.Prepare("SELECT ID, NAME, DATA, NOTE FROM DOCS ORDER BY ID");
    select.Open();
    std::string rows;
    while (select.Fetch())
        for (unsigned i = 0; i < 4; ++i)
            rows += select.Fields(i).AsString() + '\n';
    return rows;
}

// The structure as isql-fb extracts it, without the line naming the file.
std::string Structure(const std::string& path) {
    const testsupport::IsqlRun run =
        testsupport::RunAsAdmin({"isql-fb", "-x", "127.0.0.1:" + path});
    // The output is part of the message because it holds the tool's own explanation. The check
    // does not stop the helper, so the text is still returned.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::istringstream in(run.output);
    std::string kept;
    // Drops each line that contains the path; two databases with the same structure differ there
    // only because their files have different names.
    for (std::string line; std::getline(in, line);)
        if (line.find(path) == std::string::npos)
            kept += line + '\n';
    return kept;
}

std::string Streamed(fb::Service& service, const std::string& database) {
    std::string bytes;
    // The handler gets the backup in pieces, which are joined in the order they come. Each is
    // appended by its length, because the data is binary and may hold zero bytes.
    service.BackupToStream(database, {},
                           [&](const char* data, std::size_t size) { bytes.append(data, size); });
    return bytes;
}

TEST_F(FbServiceTest, StreamedBackupRestoresToAnEqualDatabase) {
    {
        fb::Attachment db;
        testsupport::LoginAsAdmin(db, "127.0.0.1:" + path_);
        db.Connect();
        FillWithBlobs(db);
    }
    fb::Service service;
    service.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
    const std::string bytes = Streamed(service, path_);
    service.Detach();
    // The blobs alone make 2 + 4 + 6 = 12 million bytes, so a smaller stream means that data was
    // lost. Stops here, because restoring an incomplete backup would tell nothing more.
    ASSERT_GT(bytes.size(), 12'000'000u);

    // The client wrote the file: the server's user never needed the folder.
    const testsupport::ScratchFolder privateFolder("qv-fbk");
    const std::string fbk = privateFolder.Path() + "/streamed.fbk";
    testsupport::WriteFile(fbk, bytes);
    const std::string restored = folder_.Path() + "/restored.fdb";
    // Restores with Firebird's own tool, so the stream is judged by a reader independent of the
    // code under test. gbak runs on the client side and reads the private file itself.
    const testsupport::IsqlRun gbak =
        testsupport::RunAsAdmin({"gbak", "-c", fbk, "127.0.0.1:" + restored});
    ASSERT_EQ(gbak.exitCode, 0) << gbak.output;

    EXPECT_EQ(Structure(restored), Structure(path_));
    const std::string rows = DocsRows("127.0.0.1:" + path_);
    // Guards the comparison below: two empty or shortened results would also be equal.
    EXPECT_GT(rows.size(), 12'000'000u);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, more than 12 MB each,
    // when they differ.
    EXPECT_TRUE(DocsRows("127.0.0.1:" + restored) == rows) << "the rows differ";
}

TEST_F(FbServiceTest, AStreamCutInTheMiddleRaises) {
    {
        fb::Attachment db;
        testsupport::LoginAsAdmin(db, "127.0.0.1:" + path_);
        db.Connect();
        FillWithBlobs(db);
    }
    // The limit of 4,000,000 is a third of the 12,000,000 blob bytes, so the connection breaks
    // while the backup is still being sent.
    fbtest::TcpRelay relay(3050, 4'000'000);
    fb::Service service;
    service.Attach("127.0.0.1/" + std::to_string(relay.Port()), "SYSDBA",
                   testsupport::AdminPassword());
    std::size_t received = 0;
    try {
        service.BackupToStream(path_, {}, [&](const char*, std::size_t size) { received += size; });
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.ConnectionLost()) << e.what();
    }
    // Some data must have arrived before the break, which shows that the stream was cut and not
    // refused at the start. The handler may get less than the relay's limit, as protocol traffic
    // passes through it too.
    EXPECT_GT(received, 0u);
    EXPECT_LT(received, 4'000'000u);
    // Detach has to end quietly even though the server can no longer be reached.
    EXPECT_NO_THROW(service.Detach());
}

TEST_F(FbServiceTest, AStreamedBackupThatFailsRaisesWithTheServersText) {
    fb::Service service;
    service.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
    const std::string missing = folder_.Path() + "/missing.fdb";
    std::size_t received = 0;
    try {
        service.BackupToStream(missing, {},
                               [&](const char*, std::size_t size) { received += size; });
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.fdb"), std::string::npos) << e.what();
    }
    // The database does not exist, so the handler must not receive a single byte that could be
    // mistaken for a backup.
    EXPECT_EQ(received, 0u);
}

}  // namespace
