/*
 * Proves that a generated script is valid SQL by running it through isql on a real Firebird
 * server. The test fills a container, writes its script to a file in a scratch database's folder,
 * runs it, and then attaches to that database to look at the result. It queries the system tables
 * for the created objects and also inserts a row, so the trigger, generator and view have to work
 * together. It needs a reachable server and the isql program.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbStatement.h"
#include "tests/schema/model/TestKinds.h"
#include "tests/support/Isql.h"
#include "tests/support/ScratchDatabase.h"

using namespace dbc;
using namespace testkinds;

namespace {

// The script of a small structure, run by isql-fb against the real server,
// makes every object it names, with its descriptions, and they work.
TEST(WholeScript, IsqlCreatesTheObjectsOfTheScript) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    // The version decides the form of the description statements; for Firebird 3 the script has to
    // use COMMENT ON.
    objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    Table* items = AddTo<Table>(objs, "ITEMS");
    items->SetDescription("Items on sale");
    items->AddField("ID", "INTEGER NOT NULL");
    // The mixed-case name works only if the script quotes it, and the apostrophe only if it is
    // doubled in the description.
    items->AddField("Name", "VARCHAR(20)")->SetDescription("It's the name");
    AddTo<Simple>(objs, TDbObject::dboGenerator, TDbObj::TKindList::Generators, "GEN_ITEMS",
                  "CREATE GENERATOR GEN_ITEMS");
    AddTo<View>(objs, "ITEM_NAMES", "SELECT \"Name\" FROM ITEMS");
    AddTo<Procedure>(objs, "COUNT_ITEMS", "BEGIN EXIT; END");
    // The body contains semicolons, so isql can read it as one statement only with the terminator
    // switched around it.
    AddTo<Trigger>(objs, "ITEMS_BI", "ITEMS",
                   "AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_ITEMS, 1); END");
    std::vector<std::string> lines;
    objs.WriteScript(lines);

    testsupport::ScratchDatabase scratch;
    const std::string script = scratch.FolderPath() + "/script.sql";
    {
        // The inner block closes the file, so its content is flushed before isql opens it. Binary
        // mode keeps the written line breaks as they are.
        std::ofstream out(script, std::ios::binary);
        for (const auto& line : lines)
            out << line << "\r\n";
        // Ends the script's transaction, so its work is visible to the attachment opened later.
        out << "COMMIT;\r\n";
    }
    const testsupport::IsqlRun run = testsupport::RunIsql(script, scratch.Name());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The output is searched as well as the exit code, so a failure reported just as text is
    // noticed too.
    EXPECT_EQ(run.output.find("Statement failed"), std::string::npos) << run.output;

    fb::Attachment db;
    scratch.Attach(db);
    // The trigger numbers a new row from the generator; the view shows it.
    db.ExecuteImmediate("INSERT INTO ITEMS (\"Name\") VALUES ('first')");
    db.ExecuteImmediate("EXECUTE PROCEDURE COUNT_ITEMS");
    // Returns the first column of the first row. The marker text keeps an empty result apart from
    // an empty value.
    auto value = [&db](const std::string& sql) {
        fb::Statement q(db);
        q.Prepare(sql);
        q.Open();
        return q.Fetch() ? q.Fields(0).AsString() : std::string("<no row>");
    };
    EXPECT_EQ(value("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_ITEMS'"),
              "1");
    // Views and tables share RDB$RELATIONS; a filled RDB$VIEW_BLR shows that this one is a view.
    EXPECT_EQ(value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ITEM_NAMES' "
                    "AND RDB$VIEW_BLR IS NOT NULL"),
              "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'COUNT_ITEMS'"),
              "1");
    // System names can come back padded with blanks, hence the TRIM.
    EXPECT_EQ(value("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$TRIGGERS "
                    "WHERE RDB$TRIGGER_NAME = 'ITEMS_BI'"),
              "ITEMS");
    EXPECT_EQ(value("SELECT RDB$DESCRIPTION FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ITEMS'"),
              "Items on sale");
    EXPECT_EQ(value("SELECT RDB$DESCRIPTION FROM RDB$RELATION_FIELDS "
                    "WHERE RDB$RELATION_NAME = 'ITEMS' AND RDB$FIELD_NAME = 'Name'"),
              "It's the name");

    // The insert gave no ID, so the trigger took GEN_ID(GEN_ITEMS, 1), which raises the new
    // generator from 0 to 1.
    EXPECT_EQ(value("SELECT ID FROM ITEMS"), "1");
    EXPECT_EQ(value("SELECT \"Name\" FROM ITEM_NAMES"), "first");
}

}  // namespace
