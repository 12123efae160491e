/*
 * Checks the SQL of tables and their fields for InterBase, and what the table passes do with
 * differences between two structures. The first tests read texts from a fixture with one ORDERS
 * table. The TablePasses tests hand CompareRun one callback that fills the master and one that
 * fills the target; the comparison has run once the object is built, and its statements, warnings
 * and conversion notes can be read from it. Statement order matters in several checks, because
 * later statements rely on earlier ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "schema/execute/SQLExec.h"
#include "schema/model/Msg.h"
#include "schema/objects/TblData.h"
#include "tests/schema/objects/CompareRun.h"
#include "tests/schema/objects/IBObjs.h"

using namespace dbc;
using kindtests::AddTo;
using kindtests::MakeIBObjs;

namespace {

// The name must be new to the table: AddField gives null for a duplicate, and the result is used
// here unchecked. Types without a length leave it at 0.
TFldData* AddTyped(TTblData& table, const std::string& name, std::uint8_t type, int length = 0) {
    TFldData* field = table.AddField(name);
    field->DataType = type;
    field->CharLength = length;
    return field;
}

// Googletest builds a new fixture for each test, so a test may change the table freely.
class TblDataTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        objs = MakeIBObjs();
        table = AddTo<TTblData>(*objs, "ORDERS");
        AddTyped(*table, "ID", dtInteger)->Nullable = false;
        AddTyped(*table, "NAME", dtVarChar, 40);
        // A Source makes the field computed: its text is COMPUTED BY (ID * 2), and the data type
        // is not written.
        AddTyped(*table, "TOTAL", dtInteger)->Source = "(ID * 2)";
    }
    std::unique_ptr<TObjs> objs;
    // Points to the table listed in objs, so it must not be used after objs is gone.
    TTblData* table = nullptr;
};

TEST_F(TblDataTexts, CreateTextListsEveryFieldInOrder) {
    EXPECT_EQ(table->CreateSQL(),
              "CREATE TABLE ORDERS(ID INTEGER NOT NULL,\r\n"
              "NAME VARCHAR(40),\r\n"
              "TOTAL COMPUTED BY (ID * 2))");
    // The statement that creates the table is the same whole text.
    EXPECT_EQ(table->CreateStatement(),
              "CREATE TABLE ORDERS(ID INTEGER NOT NULL,\r\n"
              "NAME VARCHAR(40),\r\n"
              "TOTAL COMPUTED BY (ID * 2))");
    EXPECT_EQ(table->DropStatement(), "DROP TABLE ORDERS");
}

TEST_F(TblDataTexts, SkippedComputedFieldsAreLeftOut) {
    // Leaving out TOTAL makes NAME the last field, so NAME takes the closing bracket instead of a
    // comma.
    table->SetSkipComputedFields(true);
    EXPECT_EQ(table->CreateSQL(),
              "CREATE TABLE ORDERS(ID INTEGER NOT NULL,\r\n"
              "NAME VARCHAR(40))");
}

TEST_F(TblDataTexts, ATableOfComputedFieldsOnlyKeepsItsNameAndFields) {
    TTblData* calc = AddTo<TTblData>(*objs, "CALC");
    AddTyped(*calc, "ONE", dtInteger)->Source = "(1)";
    // Skipping would leave CALC without a single field, so the computed one is written in spite of
    // the setting.
    calc->SetSkipComputedFields(true);
    EXPECT_EQ(calc->CreateSQL(), "CREATE TABLE CALC(ONE COMPUTED BY (1))");
}

TEST_F(TblDataTexts, GlobalTemporaryTablesWithBothCommitActions) {
    TTblData* temp = AddTo<TTblData>(*objs, "TMP");
    AddTyped(*temp, "A", dtInteger);
    temp->GlobalTemporary = true;
    // The value 1 writes DELETE ROWS and 2 writes PRESERVE ROWS. The text follows the current
    // value, so one table serves both checks.
    temp->OnCommit = 1;
    EXPECT_EQ(temp->CreateSQL(),
              "CREATE GLOBAL TEMPORARY TABLE TMP(A INTEGER)\r\n ON COMMIT DELETE ROWS");
    temp->OnCommit = 2;
    EXPECT_EQ(temp->CreateSQL(),
              "CREATE GLOBAL TEMPORARY TABLE TMP(A INTEGER)\r\n ON COMMIT PRESERVE ROWS");
}

TEST_F(TblDataTexts, ExternalFileIsALiteral) {
    TTblData* ext = AddTo<TTblData>(*objs, "EXT");
    AddTyped(*ext, "A", dtChar, 10);
    // The quote inside the path is doubled, and the file clause comes between the table name and
    // the field list.
    ext->ExternalFile = "/data/it's.txt";
    EXPECT_EQ(ext->CreateSQL(),
              "CREATE TABLE EXT\r\nEXTERNAL FILE '/data/it''s.txt'\r\n(A CHAR(10))");
}

TEST_F(TblDataTexts, FieldStatementsNameTheirTable) {
    TFldData* name = table->FindField("NAME");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->CreateStatement(), "ALTER TABLE ORDERS ADD NAME VARCHAR(40)");
    EXPECT_EQ(name->DropStatement(), "ALTER TABLE ORDERS DROP NAME");
    // The search respects case, so name does not find NAME. Adding a name the table already has
    // gives null instead of a second field.
    EXPECT_EQ(table->FindField("name"), nullptr);
    EXPECT_EQ(table->AddField("NAME"), nullptr);
}

TEST_F(TblDataTexts, CreatingANewTableAddsItsComputedFieldsAfterward) {
    TSQLExec exec;
    exec.DatabaseType = TDatabaseType::dbInterBase;
    objs->SQLExec = &exec;
    // Table and fields must count as missing, or CreateInTarget would have nothing to create.
    table->SetExists(false);
    for (TDbObj* field : table->Parts())
        field->SetExists(false);

    // The table is created in two steps. The first call writes it with ID and NAME and leaves
    // TOTAL missing; the second, with skipping off, finds the table there and adds TOTAL by ALTER
    // TABLE.
    table->SetSkipComputedFields(true);
    table->CreateInTarget();
    table->SetSkipComputedFields(false);
    table->CreateInTarget();

    // The three are the CREATE TABLE, a comment and the ALTER TABLE for TOTAL. ASSERT guards the
    // indices used below.
    ASSERT_EQ(exec.Count(), 3);
    EXPECT_EQ(exec.Statements(0)->Operation, TDbOperation::odbCreate);
    // SQL holds the statement line by line. NAME closing the bracket shows that TOTAL was left
    // out.
    EXPECT_EQ(exec.Statements(0)->SQL.back(), "NAME VARCHAR(40))");
    EXPECT_EQ(exec.Statements(1)->StatType, TStatType::stComment);
    EXPECT_EQ(exec.Statements(2)->SQL,
              std::vector<std::string>{"ALTER TABLE ORDERS ADD TOTAL COMPUTED BY (ID * 2)"});
    EXPECT_EQ(exec.Statements(2)->ParentName, "ORDERS");
    EXPECT_TRUE(table->Altered);
    // By now table and fields all exist, so another call adds no statement.
    table->CreateInTarget();
    EXPECT_EQ(exec.Count(), 3);
}

}  // namespace

namespace {

// Builds the same table for either side; the type of QTY and the temporary flag are the only
// things that can differ.
void Orders(TObjs& objs, std::uint8_t qtyType, bool temporary) {
    TTblData* t = AddTo<TTblData>(objs, "ORDERS");
    AddTyped(*t, "ID", dtInteger);
    AddTyped(*t, "QTY", qtyType);
    t->GlobalTemporary = temporary;
}

TEST(TablePasses, AChangedColumnIsAlteredWithItsConversionNote) {
    // The target's INTEGER widens to the master's BIGINT, so the column can be altered in place.
    // The note reads from the target's type to the master's.
    kindtests::CompareRun run([](TObjs& m) { Orders(m, dtBigInt, false); },
                              [](TObjs& t) { Orders(t, dtInteger, false); });
    ASSERT_EQ(run.exec.Count(), 1);
    EXPECT_EQ(run.exec.Statements(0)->SQL.front(),
              "ALTER TABLE ORDERS ALTER COLUMN QTY TYPE BIGINT");
    EXPECT_EQ(run.exec.Statements(0)->ParentName, "ORDERS");
    ASSERT_EQ(run.ConversionNotes().size(), 1u);
    EXPECT_EQ(run.ConversionNotes()[0].Text,
              "DataType conversion: INTEGER -> BIGINT /ORDERS(QTY)/");
    // The note points to the very statement that makes the conversion, not to a copy of its text.
    EXPECT_EQ(run.ConversionNotes()[0].Statement, run.exec.Statements(0));
    EXPECT_TRUE(run.Warnings.empty());
}

// A field whose creation raises is shown with its table and name, and the
// next field is still created.
TEST(TablePasses, AFieldThatFailsIsShownAndTheNextIsCreated) {
    std::vector<std::string> shown;
    // The handler must be set before the run is built, because the comparison takes place in that
    // constructor.
    SetShowErrorTextHandler([&shown](const std::string& text) { shown.push_back(text); });
    kindtests::CompareRun run(
        [](TObjs& m) {
            Orders(m, dtInteger, false);
            TTblData* t = static_cast<TTblData*>(m.FindTable("ORDERS"));
            AddTyped(*t, "A_REFUSED", dtInteger);
            AddTyped(*t, "B_ADDED", dtInteger);
        },
        [](TObjs& t) { Orders(t, dtInteger, false); },
        [](TDBComparer& comparer) {
            // Throwing while a statement is being added stands in for a refused field. The
            // statement then does not stay in the list, as the last check shows.
            comparer.SQLExec()->OnStatementAdd = [](TStatement* st, bool&) {
                if (StatementText(*st).find("A_REFUSED") != std::string::npos)
                    throw std::runtime_error("statement refused");
            };
        });
    // The handler refers to the local list shown, so it is taken back before that list goes out of
    // scope.
    SetShowErrorTextHandler(nullptr);
    // Both field steps of the pass try it: once for the plain fields of the
    // existing tables, once for every field still missing.
    EXPECT_EQ(shown,
              std::vector<std::string>(2, "Create field: ORDERS/A_REFUSED: statement refused"));
    std::vector<std::string> texts;
    for (int i = 0; i < run.exec.Count(); ++i)
        texts.push_back(StatementText(*run.exec.Statements(i)));
    EXPECT_EQ(texts, std::vector<std::string>{"ALTER TABLE ORDERS ADD B_ADDED INTEGER"});
}

TEST(TablePasses, AnUnsafeColumnChangeIsWarnedNotAltered) {
    // The target's BIGINT would have to narrow to SMALLINT, where values may not fit. The script
    // gets a comment in place of an ALTER, and one warning is recorded.
    kindtests::CompareRun run([](TObjs& m) { Orders(m, dtSmallInt, false); },
                              [](TObjs& t) { Orders(t, dtBigInt, false); });
    ASSERT_EQ(run.exec.Count(), 1);
    EXPECT_EQ(run.exec.Statements(0)->SQL.front(),
              "/* WARNING: Column ORDERS.QTY (BIGINT -> SMALLINT): Cannot perform safe conversion "
              "of ORDERS.QTY datatype from BIGINT to SMALLINT */");
    EXPECT_EQ(run.Warnings.size(), 1u);
}

TEST(TablePasses, ARegularTableIsNotMadeTemporary) {
    // The master is temporary and the target regular, so the change would cost stored rows. The
    // table stays as it is, and the one statement is a warning comment.
    kindtests::CompareRun run([](TObjs& m) { Orders(m, dtInteger, true); },
                              [](TObjs& t) { Orders(t, dtInteger, false); });
    ASSERT_EQ(run.exec.Count(), 1);
    EXPECT_EQ(run.exec.Statements(0)->SQL.front(),
              "/* WARNING: Table ORDERS is not made GLOBAL TEMPORARY: its rows would be lost */");
    EXPECT_EQ(run.Warnings.size(), 1u);
}

TEST(TablePasses, ATemporaryTableBecomesRegularByDropAndCreate) {
    kindtests::CompareRun run([](TObjs& m) { Orders(m, dtInteger, false); },
                              [](TObjs& t) { Orders(t, dtInteger, true); });
    // At least two statements are required before the first two are read. Their order matters,
    // since the old table must be gone before its name can be used again.
    ASSERT_GE(run.exec.Count(), 2);
    EXPECT_EQ(run.exec.Statements(0)->SQL.front(), "DROP TABLE ORDERS");
    EXPECT_EQ(run.exec.Statements(1)->SQL.front(), "CREATE TABLE ORDERS(ID INTEGER,");
    EXPECT_TRUE(run.Warnings.empty());
}

// The fewest moves that give the master's order, each to its place behind
// its master predecessor.
struct ReorderCase {
    std::vector<std::string> master, target, statements;
};

TEST(TablePasses, ReorderedFieldsGetTheFewestMoves) {
    // Positions count from 1. From D, A, B, C to A, B, C, D just D moves, to 4, as the rest is in
    // order. From C, B, A two moves are needed: A to 1 gives A, C, B, then B to 2 gives A, B, C.
    const std::vector<ReorderCase> cases = {
        {{"B", "A"}, {"A", "B"}, {"ALTER TABLE T ALTER COLUMN B POSITION 1"}},
        {{"A", "B", "C", "D"}, {"D", "A", "B", "C"}, {"ALTER TABLE T ALTER COLUMN D POSITION 4"}},
        {{"D", "A", "B", "C"}, {"A", "B", "C", "D"}, {"ALTER TABLE T ALTER COLUMN D POSITION 1"}},
        {{"A", "B", "C"},
         {"C", "B", "A"},
         {"ALTER TABLE T ALTER COLUMN A POSITION 1", "ALTER TABLE T ALTER COLUMN B POSITION 2"}},
        {{"A", "C", "B", "D"}, {"A", "B", "C", "D"}, {"ALTER TABLE T ALTER COLUMN C POSITION 2"}},
    };
    for (const ReorderCase& c : cases) {
        kindtests::CompareRun run(
            [&](TObjs& m) {
                TTblData* t = AddTo<TTblData>(m, "T");
                for (const std::string& name : c.master)
                    AddTyped(*t, name, dtInteger);
            },
            [&](TObjs& t) {
                TTblData* table = AddTo<TTblData>(t, "T");
                for (const std::string& name : c.target)
                    AddTyped(*table, name, dtInteger);
            });
        // The statements are compared in sequence, because a position holds for the order that the
        // moves before it have left.
        std::vector<std::string> statements;
        for (int i = 0; i < run.exec.Count(); ++i)
            statements.push_back(run.exec.Statements(i)->SQL.front());
        EXPECT_EQ(statements, c.statements) << c.target.front();
    }
}

}  // namespace
