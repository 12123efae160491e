/*
 * Checks the table SQL that is particular to Oracle, PostgreSQL, MySQL and MSSQL. Most tests fill
 * one TObjs with the small ITEMS table, set the options of one server and compare the text of
 * CreateSQL. The MySQL options test instead runs passes over a master and a target, and the MSSQL
 * test writes the whole structure and compares line positions. Constraints and indices are tied to
 * their table by name, so they must name ITEMS exactly.
 */
#include <gtest/gtest.h>

#include "schema/model/Objs.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/TblData.h"
#include "tests/schema/objects/OtherKindsContext.h"
#include "tests/support/ListedObject.h"

using namespace dbc;

namespace {

using D = TDatabaseType;

// Adds an object of the given kind to the structure and names it in the callback that AddListed
// takes.
template <class Kind>
Kind* Listed(TObjs& objs, const std::string& name) {
    return testsupport::AddListed<Kind>(objs, [&](Kind& obj) { obj.SetObjName(name); });
}

// ID and CODE differ in nullability and length, so the expected texts show both a NOT NULL and a
// length in brackets.
TTblData& TwoColumnTable(TObjs& objs) {
    TTblData* table = Listed<TTblData>(objs, "ITEMS");
    TFldData* id = table->AddField("ID");
    id->DataType = dtInteger;
    id->Nullable = false;
    TFldData* code = table->AddField("CODE");
    code->DataType = dtVarChar;
    code->CharLength = 10;
    return *table;
}

TEST(TblDataOtherServers, OracleClausesFollowTheFieldList) {
    TObjs objs;
    objs.SetDatabaseType(D::dbOracle);
    TTblData& table = TwoColumnTable(objs);
    // Each option set here adds one line behind the field list, and the expected text fixes their
    // order. HR becomes the prefix of the table name.
    table.SetSchemaName("HR");
    table.TablespaceName = "USERS";
    table.Compress = true;
    table.NoLogging = true;
    // The value starts with a blank because it is put directly behind the word STORAGE. The
    // partition values likewise bring their own brackets.
    table.StorageClause = " (INITIAL 64K)";
    table.PartitionColumns = "(ID)";
    table.PartitionRanges = "(PARTITION P1 VALUES LESS THAN (100))";
    EXPECT_EQ(table.CreateSQL(),
              "CREATE TABLE HR.ITEMS(ID INTEGER NOT NULL,\r\n"
              "CODE VARCHAR(10))\r\n"
              "TABLESPACE USERS\r\n"
              "COMPRESS\r\n"
              "NOLOGGING\r\n"
              "STORAGE (INITIAL 64K)\r\n"
              "PARTITION BY RANGE (ID) (PARTITION P1 VALUES LESS THAN (100))");

    // A table of an object type has no field list: OF PERSON_T takes its place, and no fields are
    // added here.
    TTblData* typed = Listed<TTblData>(objs, "PEOPLE");
    typed->OfType = "PERSON_T";
    typed->NestedTable = "PHONES STORE AS PHONES_TAB";
    EXPECT_EQ(typed->CreateSQL(),
              "CREATE TABLE PEOPLE OF PERSON_T\r\nNESTED TABLE PHONES STORE AS PHONES_TAB");
}

TEST(TblDataOtherServers, PostgreSQLQueryAndOids) {
    TObjs objs;
    objs.SetDatabaseType(D::dbPostgreSQL);
    TTblData& table = TwoColumnTable(objs);
    table.WithOids = true;
    // The value 2 writes PRESERVE ROWS. WITH OIDS stays on the line of the closing bracket, and
    // the commit action follows on the next one.
    table.OnCommit = 2;
    EXPECT_EQ(table.CreateSQL(),
              "CREATE TABLE \"ITEMS\"(\"ID\" integer not null,\r\n"
              "\"CODE\" varchar(10)) WITH OIDS\r\n"
              " ON COMMIT PRESERVE ROWS");
    // A table made from a query is written without a field list. Its lower-case name needs no
    // quotes, unlike ITEMS.
    TTblData* copy = Listed<TTblData>(objs, "copy");
    copy->AsQuery = "SELECT * FROM \"ITEMS\"";
    EXPECT_EQ(copy->CreateSQL(), "CREATE TABLE copy\r\nAS SELECT * FROM \"ITEMS\"");
}

// MySQL writes its keys, unique constraints and indices inside CREATE TABLE;
// the statement that creates the table counts them as created, the text
// compared between the sides does not. Constraints come in list order.
TEST(TblDataOtherServers, MySQLCreateTableCarriesItsKeys) {
    TObjs objs;
    objs.SetDatabaseType(D::dbMySQL);
    TTblData& table = TwoColumnTable(objs);
    // Fields count from zero, so this is CODE. The name set here yields the line KEY BY_CODE(CODE)
    // without an index object.
    table.Field(1)->EditRare().MySQLKeyName = "BY_CODE";
    table.TableOptions.Engine = "InnoDB";
    table.TableOptions.DefaultCharset = "utf8mb4";
    auto* pk = Listed<TCtrData>(objs, "PK_ITEMS");
    pk->SetConstraintType(0);
    pk->SetTableName("ITEMS");
    pk->Fields = {"ID"};
    // Without a name the constraint is written as plain UNIQUE(CODE), with no CONSTRAINT clause.
    // It comes before PK_ITEMS in the text though it is added later, so list order is not the
    // order of adding.
    auto* unique = Listed<TCtrData>(objs, "");
    unique->SetConstraintType(1);
    unique->SetTableName("ITEMS");
    unique->Fields = {"CODE"};
    auto* fk = Listed<TCtrData>(objs, "FK_OTHER");
    fk->SetTableName("ITEMS");
    fk->Fields = {"ID"};
    fk->RefTableName = "OTHER";
    auto* index = Listed<TIdxData>(objs, "IX_CODE");
    index->TableName = "ITEMS";
    index->Unique = true;
    index->IndexTypeName = "BTREE";
    index->AddSegment("CODE");
    // All four start as not existing, so that a later true shows the effect of CreateStatement.
    // The casts give the list one element type.
    for (TDbObj* obj : {static_cast<TDbObj*>(pk), static_cast<TDbObj*>(unique),
                        static_cast<TDbObj*>(fk), static_cast<TDbObj*>(index)})
        obj->SetExists(false);

    // The options text is taken from the table itself, so this comparison fixes its place and not
    // its content; the last check of the test looks for the engine.
    const std::string expected =
        "CREATE TABLE ITEMS(ID INTEGER NOT NULL,\r\n"
        "CODE VARCHAR(10),\r\n"
        "KEY BY_CODE(CODE),\r\n"
        "UNIQUE(CODE),\r\n"
        "CONSTRAINT PK_ITEMS PRIMARY KEY(ID),\r\n"
        "UNIQUE KEY IX_CODE USING BTREE (CODE))" +
        table.TableOptions.TableOptionsText();
    // CreateSQL has to come first: it must leave the key as not created, and after CreateStatement
    // that could no longer be seen.
    EXPECT_EQ(table.CreateSQL(), expected);
    EXPECT_FALSE(pk->Exists());
    EXPECT_EQ(table.CreateStatement(), expected);
    EXPECT_TRUE(pk->Exists());
    EXPECT_TRUE(unique->Exists());
    EXPECT_TRUE(index->Exists());
    EXPECT_FALSE(fk->Exists());  // a foreign key is added on its own
    EXPECT_NE(table.TableOptions.TableOptionsText().find("ENGINE=InnoDB"), std::string::npos);
}

}  // namespace

namespace otherkinds {
namespace {

// MySQL: a table whose engine or default character set changed is not
// unchanged and gets its ALTER TABLE; an engine the target does not name and
// a charset the master does not name are left alone.
TEST(TblDataOtherServers, MySQLTableOptionsAreAltered) {
    OtherKindsComparer c(TDatabaseType::dbMySQL);
    auto table = [&c](TObjs& side, const char* name, const char* engine, const char* charset) {
        c.Add<TTblData>(side, name, "", [&](TTblData& t) {
            t.AddField("ID")->DataType = dtInteger;
            t.TableOptions.Engine = engine;
            t.TableOptions.DefaultCharset = charset;
        });
    };
    // A differs in both options and gets two statements, B has one option missing on each side,
    // and C is equal.
    table(c.Master, "A", "InnoDB", "utf8mb4");
    table(c.Target, "A", "MyISAM", "latin1");
    table(c.Master, "B", "InnoDB", "");
    table(c.Target, "B", "", "latin1");
    table(c.Master, "C", "InnoDB", "utf8mb4");
    table(c.Target, "C", "InnoDB", "utf8mb4");
    EXPECT_EQ(c.ScriptOf("MarkUnchangedTables", "AlterTables"),
              "ALTER TABLE A ENGINE=InnoDB;\r\n"
              "ALTER TABLE A DEFAULT CHARSET=utf8mb4;\r\n");
    // B gets no statement, yet it is not marked unchanged, because its options do differ.
    EXPECT_FALSE(dynamic_cast<TTblData*>(c.Master.FindTable("B"))->Unchanged);
    EXPECT_TRUE(dynamic_cast<TTblData*>(c.Master.FindTable("C"))->Unchanged);
}

}  // namespace
}  // namespace otherkinds

namespace {

// The whole MSSQL script writes the default constraints before the keys.
TEST(TblDataOtherServers, MSSQLWholeScriptWritesDefaultConstraintsFirst) {
    TObjs objs;
    objs.SetDatabaseType(D::dbMSSQL);
    TwoColumnTable(objs);
    // The key is added before the default constraint, so the order of adding can't explain the
    // order expected in the script.
    auto* pk = Listed<TCtrData>(objs, "PK_ITEMS");
    pk->SetConstraintType(0);
    pk->SetTableName("ITEMS");
    pk->Fields = {"ID"};
    auto* def = Listed<TCtrData>(objs, "DF_CODE");
    // Type 5 makes this a default constraint, which the check of ObjType below confirms.
    def->SetConstraintType(5);
    def->SetTableName("ITEMS");
    def->Fields = {"CODE"};
    def->Source = "('-')";
    EXPECT_EQ(def->ObjType, TDbObject::dboCtrDefault);
    std::vector<std::string> lines;
    objs.WriteScript(lines);
    // Gives the index of the first line that contains the text, or -1 when there is none.
    auto at = [&lines](const std::string& text) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return static_cast<long>(i);
        return -1L;
    };
    const long defaultAt = at("ADD CONSTRAINT DF_CODE DEFAULT ('-') FOR CODE");
    // Without this check a missing default constraint would pass the comparison below, since -1 is
    // less than any index.
    ASSERT_NE(defaultAt, -1);
    ASSERT_NE(at("ADD CONSTRAINT PK_ITEMS"), -1);
    EXPECT_LT(defaultAt, at("ADD CONSTRAINT PK_ITEMS"));
}

}  // namespace
