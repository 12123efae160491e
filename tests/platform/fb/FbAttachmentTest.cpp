/*
 * Checks fb::Attachment against a running Firebird server: transactions, catalogue queries, error
 * texts and the ways a connection can end. SetUp builds a new database for each test through an
 * attachment of its own and closes it, so a test begins with committed tables and no rows. Each
 * test then logs in with LoginAsAdmin, which has to come before Connect, and lets statements run
 * in the attachment's default transaction. Row counts are read in a separate transaction, so they
 * show what was really committed.
 */
#include "platform/fb/FbAttachment.h"

#include <gtest/gtest.h>

#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "tests/platform/fb/TcpRelay.h"
#include "tests/support/ScratchDatabase.h"

namespace {

class FbAttachmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        name_ = folder_.Database("attachment.fdb");
        fb::Attachment creator;
        testsupport::CreateAsAdmin(creator, name_);
        creator.ExecuteImmediate("CREATE TABLE T (ID INTEGER, TXT VARCHAR(10))");
        // The column name starts with a digit and holds dots, so it exists only as a quoted
        // identifier and must come back unchanged.
        creator.ExecuteImmediate("CREATE TABLE VERSAO (\"2024.11.3\" INTEGER)");
        // Added last, yet first by alphabet (FIRST_ADDED, ID, TXT), so the expected ID, TXT,
        // FIRST_ADDED can only come from the field positions.
        creator.ExecuteImmediate("ALTER TABLE T ADD FIRST_ADDED INTEGER");
        creator.Disconnect();
    }

    // Counts in a transaction begun by this call, so rows that another attachment has not
    // committed are left out. COUNT(*) gives one row even for an empty table, which is why the
    // result of Fetch goes unchecked.
    int CountRows(fb::Attachment& db) {
        fb::Transaction tr(db);
        fb::Statement q(db, tr);
        q.Prepare("SELECT COUNT(*) FROM T");
        q.Open();
        q.Fetch();
        return q.Fields(0).AsInteger();
    }

    testsupport::ScratchDatabaseFolder folder_;
    // The database as host and path joined by a colon, ready for a login.
    std::string name_;
};

TEST_F(FbAttachmentTest, DefaultTransactionStaysOpenUntilDisconnectThenCommits) {
    fb::Attachment writer;
    testsupport::LoginAsAdmin(writer, name_);
    writer.Connect();
    fb::Attachment reader;
    testsupport::LoginAsAdmin(reader, name_);
    reader.Connect();

    {
        fb::Statement insert(writer);
        insert.Prepare("INSERT INTO T (ID) VALUES (?)");
        insert.SetInt64(0, 1);
        insert.Execute();
    }  // the statement goes; its transaction stays
    EXPECT_TRUE(writer.DefaultTransaction().Active());
    // The row is inserted but not committed, so the second attachment still counts 0; it counts 1
    // once Disconnect has committed.
    EXPECT_EQ(CountRows(reader), 0);

    writer.Disconnect();
    EXPECT_FALSE(writer.Connected());
    EXPECT_FALSE(writer.DefaultTransaction().Active());
    EXPECT_EQ(CountRows(reader), 1);
}

TEST_F(FbAttachmentTest, TableFieldNamesInPositionOrder) {
    fb::Attachment db;
    testsupport::LoginAsAdmin(db, name_);
    db.Connect();
    EXPECT_EQ(db.TableFieldNames("T"), (std::vector<std::string>{"ID", "TXT", "FIRST_ADDED"}));
    EXPECT_EQ(db.TableFieldNames("VERSAO").front(), "2024.11.3");
    EXPECT_THROW(db.TableFieldNames("NO_SUCH_TABLE"), fb::Error);
}

TEST_F(FbAttachmentTest, InfoReportsDialectCharacterSetAndOds) {
    fb::Attachment plain;
    testsupport::LoginAsAdmin(plain, name_);
    plain.Connect();
    fb::DatabaseInfo info = plain.Info();
    EXPECT_EQ(info.sqlDialect, 3);
    EXPECT_EQ(info.odsMajor, 12);
    EXPECT_EQ(info.pageSize, 8192);
    EXPECT_EQ(info.charSet, "NONE");
    EXPECT_NE(info.firebirdVersion.find("Firebird 3.0"), std::string::npos) << info.firebirdVersion;
    EXPECT_FALSE(info.version.empty());
    EXPECT_FALSE(info.readOnly);

    fb::Attachment win;
    testsupport::LoginAsAdmin(win, name_, "WIN1252");
    win.Connect();
    // Both attachments open the same database, yet the plain one reports NONE: charSet is the
    // character set of the connection, not the default of the database, which the query below
    // reads.
    EXPECT_EQ(win.Info().charSet, "WIN1252");
    fb::Statement q(win);
    q.Prepare("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE");
    q.Open();
    ASSERT_TRUE(q.Fetch());
    // The system column may come padded with blanks, so only the seven characters of WIN1252 are
    // compared.
    EXPECT_EQ(q.Fields(0).AsString().substr(0, 7), "WIN1252");
}

TEST_F(FbAttachmentTest, ConnectFailuresCarryTheServersText) {
    struct Case {
        const char* what;
        std::string database;
        std::string password;
        const char* text;
    } cases[] = {
        {"wrong password", name_, "wrong-password", "user name and password are not defined"},
        {"missing database", folder_.Database("missing.fdb"), testsupport::AdminPassword(),
         "I/O error"},
    };
    for (const Case& c : cases) {
        fb::Attachment db;
        testsupport::LoginAsAdmin(db, c.database);
        // Must follow LoginAsAdmin, whose password it replaces.
        db.Params().Set("PASSWORD", c.password);  // names match without regard to case
        try {
            db.Connect();
            ADD_FAILURE() << c.what << ": connected";
        } catch (const fb::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos)
                << c.what << ": " << e.what();
            // The server's error codes must travel with the text, since callers can tell failures
            // apart by them.
            EXPECT_FALSE(e.Codes().empty()) << c.what;
        }
        EXPECT_FALSE(db.Connected()) << c.what;
    }
}

TEST_F(FbAttachmentTest, FailedExecuteImmediateChangesNothing) {
    fb::Attachment db;
    testsupport::LoginAsAdmin(db, name_);
    db.Connect();
    try {
        db.ExecuteImmediate("CREATE TABLE T (ID INTEGER)");
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_NE(std::string(e.what()).find("unsuccessful metadata update"), std::string::npos)
            << e.what();
    }
    // The failed statement must not leave the attachment or its transaction unusable: the next
    // CREATE TABLE has to work and be visible in the catalogue.
    db.ExecuteImmediate("CREATE TABLE T2 (ID INTEGER)");
    EXPECT_EQ(db.TableFieldNames("T2").size(), 1u);
}

TEST_F(FbAttachmentTest, SeveralAttachmentsWorkSideBySide) {
    std::string otherName = folder_.Database("other.fdb");
    fb::Attachment other;
    testsupport::CreateAsAdmin(other, otherName);
    other.ExecuteImmediate("CREATE TABLE T (ID INTEGER)");

    fb::Attachment first;
    testsupport::LoginAsAdmin(first, name_);
    first.Connect();
    // Each statement belongs to the attachment it was built with. One insert goes to the first
    // database and two to the other, so swapped attachments would show up as swapped counts.
    fb::Statement a(first), b(other);
    a.Prepare("INSERT INTO T (ID) VALUES (1)");
    b.Prepare("INSERT INTO T (ID) VALUES (2)");
    a.Execute();
    b.Execute();
    b.Execute();
    first.Disconnect();
    other.Disconnect();

    for (auto [name, expected] : {std::pair{name_, 1}, std::pair{otherName, 2}}) {
        fb::Attachment check;
        testsupport::LoginAsAdmin(check, name);
        check.Connect();
        EXPECT_EQ(CountRows(check), expected) << name;
    }
}

TEST_F(FbAttachmentTest, StatementsOutlivingTheirAttachmentRaiseInsteadOfCrashing) {
    // Held by pointer so that the attachment can be destroyed while the statement q still exists.
    auto db = std::make_unique<fb::Attachment>();
    testsupport::LoginAsAdmin(*db, name_);
    db->Connect();
    fb::Statement q(*db);
    q.Prepare("SELECT ID FROM T");
    db->Disconnect();
    // Disconnect takes the prepared state away from the statement; after that, Open has to raise
    // before any use of the closed connection.
    EXPECT_FALSE(q.Prepared());
    EXPECT_THROW(q.Open(), fb::Error);
    db.reset();
    EXPECT_THROW(q.Prepare("SELECT ID FROM T"), fb::Error);
}

TEST_F(FbAttachmentTest, ALostConnectionRaisesAndDisconnectStillEnds) {
    fbtest::TcpRelay relay(3050);
    fb::Attachment db;
    // Keeps what follows the first colon, the path on the server. Without a colon, npos + 1 wraps
    // to 0 and the whole name is kept.
    std::string path = name_.substr(name_.find(':') + 1);
    testsupport::LoginAsAdmin(db, "127.0.0.1/" + std::to_string(relay.Port()) + ":" + path);
    db.Connect();
    fb::Statement q(db);
    q.Prepare("INSERT INTO T (ID) VALUES (5)");
    // Succeeds and leaves the default transaction open, so the later Disconnect has a transaction
    // to end over a connection that is gone.
    q.Execute();

    relay.Cut();
    try {
        q.Execute();
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.ConnectionLost()) << e.what();
    }
    EXPECT_NO_THROW(db.Disconnect());
    EXPECT_FALSE(db.Connected());
}

}  // namespace
