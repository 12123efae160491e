/*
 * Runs prepared Firebird statements against a live server, from binding parameters through
 * fetching rows to reading the server's errors. The fixture creates a new database with one ITEMS
 * table before each test, so IDs and row counts can be asserted exactly. Statements built from the
 * attachment alone share its default transaction, which Execute starts and leaves active; that is
 * how a later statement sees rows that nothing has committed yet. The transaction test passes its
 * own Transaction objects instead, to control when work ends and who sees it.
 */
#include "platform/fb/FbStatement.h"

#include <gtest/gtest.h>

#include "platform/fb/FbError.h"
#include "tests/support/ScratchDatabase.h"

namespace {

class FbStatementTest : public ::testing::Test {
  protected:
    // The CREATE TABLE runs on db_ straight away, so CreateAsAdmin has to leave it attached. ITEMS
    // has no primary key, which lets a test insert the same ID twice.
    void SetUp() override {
        testsupport::CreateAsAdmin(db_, folder_.Database("statement.fdb"));
        db_.ExecuteImmediate(
            "CREATE TABLE ITEMS (ID INTEGER NOT NULL, NAME VARCHAR(60), CODE CHAR(4), "
            "PRICE NUMERIC(9,2), RATE DOUBLE PRECISION, NOTE BLOB SUB_TYPE 1, "
            "DATA BLOB SUB_TYPE 0, \"Mixed\" INTEGER)");
    }

    // Members are destroyed in reverse order, so the attachment goes before the folder that holds
    // its database file. Keep folder_ declared first.
    testsupport::ScratchDatabaseFolder folder_;
    fb::Attachment db_;
};

TEST_F(FbStatementTest, BoundTextIsStoredAsGivenAndReadBackByNameAndIndex) {
    // Text that would change the statement if it were pasted into it, and
    // WIN1252 bytes that must arrive unchanged.
    const std::string hostile = "x'); DELETE FROM ITEMS; --";
    // C7 and C3 are single WIN1252 letters and would not be valid UTF-8 in this order. The O can
    // follow the escape directly because it is not a hex digit; a letter from A to F would be
    // taken into it.
    const std::string accented = "A\xC7\xC3O \"q\"";
    fb::Statement insert(db_);
    insert.Prepare("INSERT INTO ITEMS (ID, NAME, CODE, PRICE, RATE) VALUES (?, ?, ?, ?, ?)");
    ASSERT_EQ(insert.ParamCount(), 5u);
    insert.SetInt64(0, 1);
    insert.SetString(1, hostile);
    insert.SetString(2, "AB");
    insert.SetString(3, "12.345");  // the server converts and rounds
    insert.SetDouble(4, 0.25);
    insert.Execute();
    // The statement runs a second time without another Prepare. All five parameters are set again,
    // so the second row takes nothing from the first.
    insert.SetInt64(0, 2);
    insert.SetString(1, accented);
    insert.SetNull(2);
    // An integer bound to NUMERIC(9,2) is taken as whole units, not as hundredths: -7 is read back
    // below as -7.00, not -0.07.
    insert.SetInt64(3, -7);
    insert.SetNull(4);
    insert.Execute();

    fb::Statement select(db_);
    select.Prepare("SELECT ID, NAME, CODE, PRICE, RATE FROM ITEMS ORDER BY ID");
    select.Open();
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.FieldByName("id").AsInteger(), 1);
    EXPECT_EQ(select.FieldByName("Name").AsString(), hostile);
    EXPECT_EQ(select.Fields(2).AsString(), "AB  ");  // CHAR keeps its padding
    EXPECT_EQ(select.FieldByName("PRICE").AsString(), "12.35");
    EXPECT_EQ(select.FieldByName("PRICE").AsInteger(), 12);
    EXPECT_DOUBLE_EQ(select.FieldByName("RATE").AsDouble(), 0.25);
    EXPECT_FALSE(select.Fields(2).IsNull());
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.Fields(1).AsString(), accented);
    EXPECT_TRUE(select.FieldByName("CODE").IsNull());
    // A null field reads as empty text instead of raising, so IsNull is what tells it from a
    // stored empty string.
    EXPECT_EQ(select.FieldByName("CODE").AsString(), "");
    EXPECT_EQ(select.FieldByName("PRICE").AsString(), "-7.00");
    EXPECT_TRUE(select.FieldByName("RATE").IsNull());
    // The Fetch that finds no further row returns false and also closes the cursor, with no
    // separate call.
    EXPECT_FALSE(select.Fetch());
    EXPECT_FALSE(select.IsOpen());

    fb::Statement count(db_);
    count.Prepare("SELECT COUNT(*) QTDE FROM ITEMS");
    // Execute opens the cursor here just as Open does above. The count of 2 also shows that the
    // DELETE inside the bound text was stored and not run.
    count.Execute();
    ASSERT_TRUE(count.Fetch());
    EXPECT_EQ(count.FieldByName("QTDE").AsInteger(), 2);
}

TEST_F(FbStatementTest, ColumnMetadataDescribesTheSelectList) {
    fb::Statement select(db_);
    select.Prepare("SELECT NAME AS LABEL, PRICE, NOTE, \"Mixed\" FROM ITEMS");
    // Nothing has been executed yet: Prepare alone fills in the column descriptions.
    ASSERT_EQ(select.FieldCount(), 4u);
    const fb::Column& label = select.ColumnInfo(0);
    EXPECT_EQ(label.name, "NAME");
    EXPECT_EQ(label.alias, "LABEL");
    EXPECT_EQ(label.relation, "ITEMS");
    EXPECT_EQ(label.type, fb::sqltype::Varying);
    // WIN1252 uses one byte per character, so VARCHAR(60) is 60 whether counted in bytes or in
    // characters.
    EXPECT_EQ(label.length, 60u);
    EXPECT_EQ(label.charSet, 53u);  // WIN1252
    const fb::Column& price = select.ColumnInfo(1);
    // NUMERIC(9,2) is stored as a 32-bit integer with a decimal scale of -2, so 12.35 is held as
    // 1235.
    EXPECT_EQ(price.type, fb::sqltype::Long);
    EXPECT_EQ(price.scale, -2);
    EXPECT_EQ(price.subType, 1);  // NUMERIC
    EXPECT_EQ(select.ColumnInfo(2).type, fb::sqltype::Blob);
    EXPECT_EQ(select.ColumnInfo(2).subType, 1);
    // A quoted name keeps its case; it is still found without regard to it.
    EXPECT_EQ(select.ColumnInfo(3).alias, "Mixed");
    EXPECT_TRUE(select.HasField("MIXED"));
    EXPECT_THROW(select.FieldByName("MISSING"), fb::Error);
}

TEST_F(FbStatementTest, BlobsAreWrittenAndReadWholeAsBytes) {
    std::string binary;
    // A blob segment's length is a 16-bit number, at most 65535, so 100000 bytes need two or more.
    // The zero bytes among them would expose code that treats the data as a C string.
    for (int i = 0; i < 100000; ++i)  // more than one segment, every byte value
        binary.push_back(static_cast<char>(i % 256));
    const std::string text = "linha 1\r\nlinha 2 \xE9\r\n";

    fb::Statement insert(db_);
    insert.Prepare("INSERT INTO ITEMS (ID, NOTE, DATA) VALUES (?, ?, ?)");
    insert.SetInt64(0, 1);
    insert.SetString(1, text);  // text into a blob parameter
    insert.SetBlob(2, binary);
    insert.Execute();
    insert.SetInt64(0, 2);
    // An empty blob and a null one must stay distinct: in this row NOTE is empty and DATA is null,
    // and the reads below check both.
    insert.SetBlob(1, "");
    insert.SetNull(2);
    insert.Execute();

    fb::Statement select(db_);
    select.Prepare("SELECT NOTE, DATA FROM ITEMS ORDER BY ID");
    select.Open();
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.FieldByName("NOTE").AsString(), text);
    EXPECT_EQ(select.FieldByName("DATA").AsString(), binary);
    ASSERT_TRUE(select.Fetch());
    EXPECT_FALSE(select.FieldByName("NOTE").IsNull());
    EXPECT_EQ(select.FieldByName("NOTE").AsString(), "");
    EXPECT_TRUE(select.FieldByName("DATA").IsNull());
}

TEST_F(FbStatementTest, ReturningValuesBecomeTheCurrentRow) {
    fb::Statement insert(db_);
    insert.Prepare("INSERT INTO ITEMS (ID, NAME) VALUES (?, ?) RETURNING ID, NAME");
    insert.SetInt64(0, 42);
    insert.SetString(1, "answer");
    insert.Execute();
    // INSERT ... RETURNING delivers its row with Execute itself, so the fields are readable
    // without Open or Fetch.
    ASSERT_TRUE(insert.HasRow());
    EXPECT_EQ(insert.FieldByName("ID").AsInt64(), 42);
    EXPECT_EQ(insert.Fields(1).AsString(), "answer");
}

TEST_F(FbStatementTest, OwnTransactionsCommitAndRollBack) {
    fb::Transaction tr(db_);
    fb::Statement insert(db_, tr);
    insert.Prepare("INSERT INTO ITEMS (ID) VALUES (?)");
    insert.SetInt64(0, 1);
    insert.Execute();
    EXPECT_TRUE(tr.Active());
    // Undoes row 1 but leaves the prepared insert usable, as it is executed again below without a
    // new Prepare.
    tr.Rollback();
    EXPECT_FALSE(tr.Active());

    insert.SetInt64(0, 2);
    insert.Execute();  // starts the transaction again
    // Commits row 2 and keeps the transaction active, so row 3 joins it and becomes permanent with
    // the Commit that follows.
    tr.CommitRetaining();
    EXPECT_TRUE(tr.Active());
    insert.SetInt64(0, 3);
    insert.Execute();
    tr.Commit();

    // A separate transaction sees committed work only. LIST joins the IDs with commas, so "2,3"
    // proves that row 1 was rolled back and the other two were kept.
    fb::Transaction reader(db_);
    fb::Statement select(db_, reader);
    select.Prepare("SELECT LIST(ID) FROM ITEMS");
    select.Open();
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.Fields(0).AsString(), "2,3");
}

TEST_F(FbStatementTest, ErrorsCarryTheServersText) {
    fb::Statement bad(db_);
    try {
        bad.Prepare("SELEC ID FROM ITEMS");
        // FAIL returns from the test function, so a missing error here also skips the checks after
        // the try block.
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_NE(std::string(e.what()).find("Token unknown"), std::string::npos) << e.what();
        // SQLCODE -104 and SQLSTATE 42000 are what the server reports for a statement it cannot
        // parse.
        EXPECT_EQ(e.SqlCode(), -104);
        EXPECT_EQ(e.SqlState(), "42000");
        EXPECT_FALSE(e.Codes().empty());
    }
    fb::Statement insert(db_);
    insert.Prepare("INSERT INTO ITEMS (ID) VALUES (?)");
    try {
        insert.Execute();  // ID is NOT NULL and the parameter starts null
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_NE(std::string(e.what()).find("\"ITEMS\".\"ID\""), std::string::npos) << e.what();
    }
    // Parameters count from zero, so index 1 is already past the end of a one-parameter statement
    // and must raise.
    EXPECT_THROW(insert.SetInt64(1, 0), fb::Error);  // only one parameter
}

}  // namespace

namespace {

// A COMMIT run as a statement ends the transaction object as well, so the
// next statement starts a new transaction instead of using a freed one.
TEST_F(FbStatementTest, CommitStatementEndsTheTransaction) {
    // Both statements are built from db_ alone and so share DefaultTransaction(); the COMMIT run
    // by one ends the transaction the other was using.
    fb::Statement insert(db_);
    insert.Prepare("INSERT INTO ITEMS (ID) VALUES (1)");
    insert.Execute();
    fb::Statement commit(db_);
    commit.Prepare("COMMIT");
    commit.Execute();
    EXPECT_FALSE(db_.DefaultTransaction().Active());
    insert.Execute();
    EXPECT_TRUE(db_.DefaultTransaction().Active());
}

}  // namespace
