// A master of another server type compared with a real Firebird database:
// converted, its change script runs on the server, the database is then
// what the same structure written for Firebird makes, and a second
// comparison finds nothing left to do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "schema/extract/CustomExtract.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/TblData.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/SchemaRoundTrip.h"
#include "tests/support/ScratchDatabase.h"

namespace dbc {
namespace {

// No MSSQL server runs here: its structure is read from what this reader
// builds, as that server's reader would list it.
class MSSQLStructure : public TCustomExtract {
  public:
    // ExtractDatabase copies this type into the structure, so the master counts as an MSSQL one
    // beside the Firebird target.
    MSSQLStructure() { DatabaseType = TDatabaseType::dbMSSQL; }

    // Lists one table and its two constraints, each with something the conversion has to change.
    // The table name has 41 characters and Firebird 3 allows 31, so it must arrive as
    // CUSTOMER_ORDERS_OF_THE_LAST_TWE, and the dbo schema must not show up in the result.
    bool ExtractDatabase() override {
        TCustomExtract::ExtractDatabase();
        DBStructure()->SetDatabaseType(DatabaseType);
        TObjs* objs = DBStructure()->Objs();
        const std::string name = "CUSTOMER_ORDERS_OF_THE_LAST_TWELVE_MONTHS";
        auto table = std::make_unique<TTblData>(objs);
        table->ObjName = name;
        table->SetSchemaNameAsIs("dbo");
        struct Column {
            const char* name;
            std::uint8_t type;
            int length;
            const char* defaultValue;
            bool nullable;
        };
        // Each row has its counterpart in kExpected. The default ((0)) loses its parentheses and
        // becomes DEFAULT 0, while (newid()) is dropped and leaves GUID a plain VARCHAR(38). BODY
        // has the length -1, which MSSQL uses for VARCHAR(MAX), so it must become a text blob and
        // not a VARCHAR.
        for (const Column& c :
             {Column{"ID", dtInteger, 0, "", false}, Column{"NAME", dtNVarChar, 40, "", true},
              Column{"PRICE", dtMoney, 0, "((0))", true}, Column{"PAID", dtBit, 0, "((1))", true},
              Column{"NOTES", dtNText, 0, "", true}, Column{"PLACED", dtDateTime, 0, "", true},
              Column{"GUID", dtUniqueIdentifier, 0, "(newid())", true},
              Column{"BODY", dtVarChar, -1, "", true}}) {
            TFldData* field = table->AddField(c.name);
            field->DataType = c.type;
            field->CharLength = c.length;
            field->DefaultValue = c.defaultValue;
            field->Nullable = c.nullable;
            // Set on the numeric columns too; kExpected has no COLLATE clause, so the conversion
            // must drop it everywhere.
            field->CollationName = "SQL_Latin1_General_CP1_CI_AS";
        }
        Add(std::move(table));
        Add(Constraint(objs, 0, "PK_CUSTOMER_ORDERS", name, ""));
        // PLACED has an empty DefaultValue above, because its default arrives as a separate
        // constraint. The conversion has to move it into the column, where kExpected shows DEFAULT
        // CURRENT_DATE.
        Add(Constraint(objs, 5, "DF_PLACED", name, "(getdate())"));
        return !LastRunFailed();
    }

  private:
    // Type 0 is the primary key on ID; any other type is put on PLACED. A further constraint on
    // another column therefore needs a change here as well as a call.
    static std::unique_ptr<TCtrData> Constraint(TObjs* objs, std::uint8_t type,
                                                const std::string& name, const std::string& table,
                                                const std::string& source) {
        auto c = std::make_unique<TCtrData>(objs);
        c->SetConstraintType(type);
        c->ObjName = name;
        c->TableName = table;
        c->Fields = {type == 0 ? "ID" : "PLACED"};
        c->Source = source;
        return c;
    }
    // The by-value parameter gives AddExtractedObject a named pointer to work on, so callers can
    // pass a temporary such as the result of Constraint.
    void Add(std::unique_ptr<TDbObj> obj) { AddExtractedObject(obj); }
};

// The same table as it is written for Firebird 3.
const char* const kExpected =
    "CREATE TABLE CUSTOMER_ORDERS_OF_THE_LAST_TWE (\n"
    "  ID INTEGER NOT NULL,\n"
    "  NAME VARCHAR(40) CHARACTER SET UNICODE_FSS,\n"
    "  PRICE NUMERIC(18,4) DEFAULT 0,\n"
    "  PAID SMALLINT DEFAULT 1,\n"
    "  NOTES BLOB SUB_TYPE 1 CHARACTER SET UNICODE_FSS,\n"
    "  PLACED TIMESTAMP DEFAULT CURRENT_DATE,\n"
    "  GUID VARCHAR(38),\n"
    "  BODY BLOB SUB_TYPE 1);\n"
    "ALTER TABLE CUSTOMER_ORDERS_OF_THE_LAST_TWE ADD CONSTRAINT PK_CUSTOMER_ORDERS PRIMARY KEY "
    "(ID);\n"
    "COMMIT;\n";

// One comparison of a fresh MSSQL master with a live database. The target reads through the same
// connection that the comparison is given.
struct Session {
    explicit Session(const std::string& database) : live(database) {
        target.SetDBCConnection(&live.connection);
        c = std::make_unique<testsupport::Comparison>(master, target, live.connection);
        // The callback keeps the address of this Session, so the object must stay where it was
        // built.
        c->comparer.OnLogNextLine = [this](TObject*, const std::string& t) { log.push_back(t); };
    }
    testsupport::LiveSide live;
    std::unique_ptr<testsupport::Comparison> c;
    MSSQLStructure master;
    TIBDBExtract target;
    std::vector<std::string> log;
};

// Two databases are built by different routes, one by the change script and one by isql from
// kExpected, and their extracted DDL is compared as text.
TEST(ConvertServer, AnMSSQLMasterBuildsItsTablesOnFirebird) {
    testsupport::ScratchDatabase database;
    testsupport::ScratchDatabase expected{"WIN1252", "expected.fdb"};
    const auto run = testsupport::RunIsqlScript(expected.Name(),
                                                "SET NAMES WIN1252;\n" + std::string(kExpected));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    {
        // The inner block ends this session before the database is extracted and compared again
        // below.
        Session s(database.Name());
        ASSERT_EQ(s.c->Run(), "");
        // Shows that the conversion step itself ran, so that a later match cannot come from a path
        // without it.
        EXPECT_NE(
            std::find(s.log.begin(), s.log.end(), "Convert master-database to IB/FB-database..."),
            s.log.end());
        const std::string script = s.c->Script();
        EXPECT_TRUE(s.c->exec.ExecuteScript()) << script;
        // Comparing with an empty list, not testing for emptiness, makes a failure print the
        // server errors.
        EXPECT_EQ(s.c->errors, std::vector<std::string>{}) << script;
    }
    EXPECT_EQ(testsupport::ExtractDdl(database.Name()), testsupport::ExtractDdl(expected.Name()));
    // The new session builds its master again with the long name and the MSSQL types. It finds no
    // changes only if the conversion gives the same names, types and defaults each time.
    Session again(database.Name());
    ASSERT_EQ(again.c->Run(), "");
    EXPECT_EQ(again.c->Changes(), std::vector<std::string>{}) << again.c->Script();
}

}  // namespace
}  // namespace dbc
