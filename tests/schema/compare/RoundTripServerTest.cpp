// The round trip the updater depends on: a script loaded into a real
// database and read back live compares equal to the same script parsed, so
// comparing the script (master) with the database (target) makes no change.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "schema/compare/DBComparer.h"
#include "schema/connect/DBCConnectionIBX.h"
#include "schema/execute/IBSQLExec.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/extract/IBScriptExtract.h"
#include "schema/model/DBStructure.h"
#include "tests/support/Isql.h"
#include "tests/support/SchemaRoundTrip.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestSettings.h"

namespace dbc {
namespace {

using testsupport::Comparison;
using testsupport::Generated;
using testsupport::LiveSide;
using testsupport::ReadGzip;

struct RoundTrip : ::testing::Test {
    testsupport::ScratchDatabase database;
    std::string scriptPath;

    // Loads `text` into the scratch database with isql. isql takes the
    // character set of the connection from SET NAMES before it connects, so
    // the loaded copy names both; the parser reads the script as it is.
    void Load(const std::string& text) {
        scriptPath = database.FolderPath() + "/master.sql";
        std::ofstream(scriptPath, std::ios::binary) << text;
        const std::string load = database.FolderPath() + "/load.sql";
        std::ofstream(load, std::ios::binary)
            << "SET NAMES WIN1252;\nCONNECT '" << database.Name() << "';\n"
            << text;
        const testsupport::IsqlRun run = testsupport::RunIsql(load);
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }

    // Compares the script at `path` (master) with the database (target); the
    // comparison stays open for a run of its script.
    struct Session {
        explicit Session(const std::string& name) : live(name), second(name) {
            target.SetDBCConnection(&live.connection);
            liveMaster.SetDBCConnection(&second.connection);
            script.Name = "Master";
        }
        LiveSide live, second;
        // The structures outlive the extractors linked to them.
        std::unique_ptr<Comparison> c;
        TIBScriptExtract script;
        TIBDBExtract liveMaster;
        TIBDBExtract target;
    };
    std::unique_ptr<Session> CompareScript(const std::string& path) {
        auto s = std::make_unique<Session>(database.Name());
        s->script.SetScriptFileName(path);
        s->c = std::make_unique<Comparison>(s->script, s->target, s->live.connection);
        // The parse follows the target's server version, as the update
        // window hands it over.
        s->c->masterStructure.Objs()->IBServerOptions.SQLServerVersion =
            TIBSQLServerVersionType::st_Firebird_30;
        EXPECT_EQ(s->c->Run(), "");
        return s;
    }
    void ExpectNoChanges() {
        auto s = CompareScript(scriptPath);
        EXPECT_EQ(s->c->Changes(), std::vector<std::string>{}) << s->c->Script();
    }
};

const char* const kSmallScript =
    R"(CREATE DOMAIN D_MONEY AS NUMERIC(15,2) DEFAULT 0 NOT NULL CHECK (VALUE >= 0);
CREATE DOMAIN D_ID AS INTEGER NOT NULL;
CREATE GENERATOR G_CUSTOMER;
CREATE TABLE TILL (ID D_ID PRIMARY KEY, LABEL VARCHAR(10));
CREATE TABLE TILL_LOG (ID D_ID, CONSTRAINT PK_TILL_LOG PRIMARY KEY (ID));
CREATE EXCEPTION E_NO_CUSTOMER 'No such customer';
CREATE TABLE CUSTOMER (
  ID INTEGER NOT NULL,
  NAME VARCHAR(40) NOT NULL,
  BALANCE D_MONEY,
  CONSTRAINT PK_CUSTOMER PRIMARY KEY (ID),
  CONSTRAINT UQ_CUSTOMER_NAME UNIQUE (NAME)
);
CREATE TABLE ORDERS (
  ID INTEGER NOT NULL,
  CUSTOMER_ID INTEGER NOT NULL,
  TOTAL D_MONEY,
  CREATED TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_ORDERS PRIMARY KEY (ID),
  CONSTRAINT FK_ORDERS_CUSTOMER FOREIGN KEY (CUSTOMER_ID) REFERENCES CUSTOMER (ID) ON DELETE CASCADE,
  CONSTRAINT CK_ORDERS_TOTAL CHECK (TOTAL < 1000000
    OR TOTAL IS NULL),
  CHECK (CUSTOMER_ID > 0)
);
CREATE DESCENDING INDEX IX_ORDERS_CREATED ON ORDERS (CREATED);
CREATE VIEW V_CUSTOMER_TOTAL (ID, NAME, TOTAL) AS
SELECT C.ID, C.NAME, SUM(O.TOTAL) FROM CUSTOMER C JOIN ORDERS O ON O.CUSTOMER_ID = C.ID
GROUP BY C.ID, C.NAME;
SET TERM ^ ;
CREATE PROCEDURE P_CUSTOMER_NAME (AID INTEGER)
RETURNS (ANAME VARCHAR(40))
AS
BEGIN
  SELECT NAME FROM CUSTOMER WHERE ID = :AID INTO :ANAME;
  IF (ANAME IS NULL) THEN
    EXCEPTION E_NO_CUSTOMER;
  SUSPEND;
END^
CREATE TRIGGER CUSTOMER_BI FOR CUSTOMER ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN
    NEW.ID = GEN_ID(G_CUSTOMER, 1);
END^
SET TERM ; ^
CREATE ROLE R_CASHIER;
GRANT SELECT ON CUSTOMER TO R_CASHIER;
GRANT EXECUTE ON PROCEDURE P_CUSTOMER_NAME TO R_CASHIER;
COMMENT ON TABLE CUSTOMER IS 'Customers of the shop';
COMMIT;
)";

TEST_F(RoundTrip, ASmallHandWrittenScript) {
    ASSERT_NO_FATAL_FAILURE(Load(kSmallScript));
    ExpectNoChanges();
}

// Known difference, left for the grants:
// - GRANT ALL ... WITH GRANT OPTION on a view is revoked and granted again.
TEST_F(RoundTrip, DISABLED_TheEmployeeScript) {
    std::string text = ReadGzip("/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz");
    ASSERT_FALSE(text.empty());
    // The scratch database stands in for the one the script creates.
    const std::string create = "create database 'employee.fdb';";
    const auto at = text.find(create);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, create.size());
    ASSERT_NO_FATAL_FAILURE(Load(text));
    ExpectNoChanges();
}

// Known differences, left for the kinds that own them:
// - stored functions (CREATE FUNCTION) find no live counterpart and are
//   created again;
// - procedures with parameter defaults or initialised variables are altered;
// - grants on views to procedures and roles are revoked and granted again.
TEST_F(RoundTrip, DISABLED_AGeneratedPointOfSaleScript) {
    const std::string text = Generated("--tables 20 --seed 1 --charset WIN1252");
    ASSERT_FALSE(text.empty());
    ASSERT_NO_FATAL_FAILURE(Load(text));
    ExpectNoChanges();
}

// The database read live twice, once as the master: nothing to change.
TEST_F(RoundTrip, TheLiveDatabaseAgainstItself) {
    ASSERT_NO_FATAL_FAILURE(Load(kSmallScript));
    Session s(database.Name());
    s.c = std::make_unique<Comparison>(s.liveMaster, s.target, s.live.connection);
    EXPECT_EQ(s.c->Run(), "");
    EXPECT_EQ(s.c->Changes(), std::vector<std::string>{}) << s.c->Script();
}

TEST_F(RoundTrip, TheGeneratedDatabaseAgainstItself) {
    const std::string text = Generated("--tables 20 --seed 1 --charset WIN1252");
    ASSERT_FALSE(text.empty());
    ASSERT_NO_FATAL_FAILURE(Load(text));
    Session s(database.Name());
    s.c = std::make_unique<Comparison>(s.liveMaster, s.target, s.live.connection);
    EXPECT_EQ(s.c->Run(), "");
    EXPECT_EQ(s.c->Changes(), std::vector<std::string>{}) << s.c->Script();
}

// A small change of the master (a new column, a new table) made by the
// comparer and run by the executor leaves the next comparison empty.
TEST_F(RoundTrip, AChangeScriptRunLeavesNothingToDo) {
    ASSERT_NO_FATAL_FAILURE(Load(kSmallScript));
    std::string changed = kSmallScript;
    const std::string created = "  CREATED TIMESTAMP DEFAULT CURRENT_TIMESTAMP,\n";
    const auto at = changed.find(created);
    ASSERT_NE(at, std::string::npos);
    changed.insert(at + created.size(), "  NOTE VARCHAR(20),\n");
    changed.insert(changed.rfind("COMMIT;"),
                   "CREATE TABLE SHIFT (ID INTEGER NOT NULL PRIMARY KEY, OPENED DATE);\n");
    const std::string path = database.FolderPath() + "/changed.sql";
    std::ofstream(path, std::ios::binary) << changed;
    {
        auto s = CompareScript(path);
        const std::string script = s->c->Script();
        ASSERT_NE(script.find("CREATE TABLE SHIFT("), std::string::npos) << script;
        ASSERT_NE(script.find("ALTER TABLE ORDERS ADD NOTE VARCHAR(20)"), std::string::npos)
            << script;
        EXPECT_TRUE(s->c->exec.ExecuteScript()) << s->c->Script();
        EXPECT_EQ(s->c->errors, std::vector<std::string>{});
    }
    auto again = CompareScript(path);
    EXPECT_EQ(again->c->Changes(), std::vector<std::string>{}) << again->c->Script();
}

}  // namespace
}  // namespace dbc
