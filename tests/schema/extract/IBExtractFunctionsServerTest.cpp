// The functions step on the real server: external functions of the
// server's own UDF library and PSQL functions read back into the texts
// that declared them; UDR-like and packaged functions are no functions of
// this step.
#include <gtest/gtest.h>

#include <string>

#include "schema/connect/DBCConnectionIBX.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/model/DBStructure.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/UdfData.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestSettings.h"

using namespace dbc;

namespace {

// The texts as the objects write them; the script runs them with plain
// line breaks.
const char* const Declared[] = {
    "DECLARE EXTERNAL FUNCTION F_PI\r\n"
    "RETURNS DOUBLE PRECISION BY VALUE\r\n"
    "ENTRY_POINT 'IB_UDF_pi' MODULE_NAME 'ib_udf'",
    "DECLARE EXTERNAL FUNCTION F_SUBSTRLEN\r\n"
    "CSTRING(255), SMALLINT, SMALLINT\r\n"
    "RETURNS CSTRING(255) FREE_IT\r\n"
    "ENTRY_POINT 'IB_UDF_substrlen' MODULE_NAME 'ib_udf'",
    "DECLARE EXTERNAL FUNCTION F_INTO\r\n"
    "INTEGER, CSTRING(80)\r\n"
    "RETURNS PARAMETER 2\r\n"
    "ENTRY_POINT 'IB_UDF_lower' MODULE_NAME 'ib_udf'",
    "DECLARE EXTERNAL FUNCTION F_DESC\r\n"
    "DOUBLE PRECISION BY DESCRIPTOR, NUMERIC(15,2)\r\n"
    "RETURNS DOUBLE PRECISION BY VALUE\r\n"
    "ENTRY_POINT 'IB_UDF_abs' MODULE_NAME 'ib_udf'",
};

// The three parameters cover a plain numeric type, the type of a table column with NOT NULL, and a
// domain whose default is overridden by the parameter's own.
const char* const Psql =
    "CREATE FUNCTION F_TWICE(A NUMERIC(15,2),\r\n"
    "C TYPE OF COLUMN T_ITEM.NAME NOT NULL,\r\n"
    "B D_MONEY = 1)\r\n"
    " RETURNS NUMERIC(15,2)\r\n"
    " AS\r\n"
    "BEGIN\r\n"
    "  RETURN A * B;\r\n"
    "END";

// Drops the carriage returns, so each CRLF becomes a single line feed.
std::string Plain(std::string text) {
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// The domain and the table come first because F_TWICE refers to both.
std::string Script() {
    std::string s =
        "CREATE DOMAIN D_MONEY AS NUMERIC(15,2) DEFAULT 0;\n"
        "CREATE TABLE T_ITEM (NAME VARCHAR(40));\n";
    for (const char* text : Declared)
        s += Plain(text) + ";\n";
    // The bodies contain semicolons, so the terminator is changed to ^ around them and put back
    // before the final COMMIT.
    s += "SET TERM ^;\n" + Plain(Psql) +
         "^\n"
         // A packaged function of the same name as a standalone one is the
         // package's own.
         "CREATE PACKAGE P_TAX AS BEGIN FUNCTION F_TWICE RETURNS INTEGER; END^\n"
         "CREATE PACKAGE BODY P_TAX AS BEGIN\n"
         "  FUNCTION F_TWICE RETURNS INTEGER AS BEGIN RETURN 1; END\n"
         "END^\n"
         "SET TERM ;^\n"
         "COMMIT;\n";
    return s;
}

struct Live {
    explicit Live(const std::string& name) {
        db.SetDatabaseName(name);
        db.Params().Set("user_name", "SYSDBA");
        db.Params().Set("password", testsupport::AdminPassword());
        connection.SetDatabase(&db);
        x.SetDBCConnection(&connection);
        x.SetDBStructure(&structure);
        x.SetOnErrorMessage([this](TObject*, const std::string& t) { errors.push_back(t); });
    }
    TObjs& objs() { return *structure.Objs(); }

    // The extractor is declared after the objects it points to and is therefore destroyed before
    // them.
    TIBDatabase db;
    TDBCConnectionIBX connection;
    TDBStructure structure;
    TIBDBExtract x;
    std::vector<std::string> errors;
};

TEST(IBExtractFunctionsServer, FunctionsReadBackAsDeclared) {
    testsupport::ScratchDatabase database;
    // The script runs and commits in its own session before the extractor connects, so the read
    // sees all the objects. A failed script ends the test with its output.
    const auto r = testsupport::RunIsqlScript(database.Name(), Script());
    ASSERT_EQ(r.ExitCode, 0) << r.Output;

    Live live(database.Name());
    ASSERT_TRUE(live.x.ExtractDatabase());
    EXPECT_EQ(live.errors, std::vector<std::string>{});
    // An exact count, so F_TWICE or the packaged function landing in this list would fail the
    // test.
    EXPECT_EQ(live.objs().UDFs().Count(), std::size(Declared));
    for (const char* text : Declared) {
        // The words before the name, DECLARE EXTERNAL FUNCTION and a blank, take 26 characters.
        // The name runs from there to the first carriage return: for F_PI that is at 30, which
        // gives a length of 4.
        const std::string name = std::string(text).substr(26, std::string(text).find('\r') - 26);
        TDbObj* udf = live.objs().FindUdf(name);
        ASSERT_NE(udf, nullptr) << name;
        EXPECT_EQ(udf->CreateSQL(), text);
    }
    auto* f = dynamic_cast<TPrcData*>(live.objs().FindProcedure("F_TWICE"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsFunction);
    // The server holds the body with plain line feeds, so a match also proves that CRLF was
    // restored. It shows too that the packaged F_TWICE, which returns INTEGER, did not take the
    // place of the standalone one.
    EXPECT_EQ(f->CreateSQL(), Psql);
    EXPECT_EQ(live.objs().FindUdf("F_TWICE"), nullptr);
}

}  // namespace
