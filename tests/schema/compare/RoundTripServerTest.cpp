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
    explicit RoundTrip(const std::string& charSet = "WIN1252") : database(charSet) {}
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
    std::unique_ptr<testsupport::ScriptSession> CompareScript(const std::string& path) {
        auto s = std::make_unique<testsupport::ScriptSession>(database.Name(), path);
        EXPECT_EQ(s->c->Run(), "");
        return s;
    }
    void ExpectNoChanges() {
        auto s = CompareScript(scriptPath);
        EXPECT_EQ(s->c->Changes(), std::vector<std::string>{}) << s->c->Script();
    }
    // What isql answers to a query of the database.
    std::string Query(const std::string& sql) {
        const std::string query = database.FolderPath() + "/query.sql";
        std::ofstream(query, std::ios::binary) << sql << "\n";
        return testsupport::RunIsql(query, database.Name()).output;
    }
    // The script the server's own isql -x writes of the loaded (WIN1252)
    // database, as the master against that database: nothing to change.
    void ExpectItsDumpChangesNothing() {
        const std::string dump = database.FolderPath() + "/dump.sql";
        const testsupport::IsqlRun run = testsupport::RunAsAdmin(
            {"isql-fb", "-x", "-ch", "WIN1252", "-o", dump, database.Name()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto s = CompareScript(dump);
        EXPECT_EQ(s->c->Changes(), std::vector<std::string>{}) << s->c->Script();
    }
    // The collation C_PTBR of `loaded` is in use and `master` defines it
    // otherwise: an error naming it, and nothing scripted.
    void ExpectTheDifferingCollationRefused(const std::string& loaded, const std::string& master) {
        ASSERT_NO_FATAL_FAILURE(Load(loaded + "COMMIT;\n"));
        const std::string path = database.FolderPath() + "/other.sql";
        std::ofstream(path, std::ios::binary) << master;
        testsupport::ScriptSession s(database.Name(), path);
        const std::string error = s.c->Run();
        EXPECT_NE(error.find("C_PTBR"), std::string::npos) << error;
        EXPECT_EQ(s.c->Changes(), std::vector<std::string>{}) << s.c->Script();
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

TEST_F(RoundTrip, TheEmployeeScript) {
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

// isql -x of the database, connected in the database's character set: it
// writes that set beside every text parameter, and the dump declares none.
TEST_F(RoundTrip, TheEmployeeDatabaseDumpedByIsql) {
    const std::string text = testsupport::EmployeeScript();
    ASSERT_FALSE(text.empty());
    ASSERT_NO_FATAL_FAILURE(Load(text));
    ExpectItsDumpChangesNothing();
}

// What Firebird 3 added, as a hand-kept script writes it: read back equal,
// and its isql dump equal too.
const char* const kFirebird3Script =
    R"(CREATE SEQUENCE S_TICKET START WITH 100 INCREMENT BY 5;
CREATE DOMAIN D_FLAG AS BOOLEAN DEFAULT FALSE NOT NULL;
CREATE TABLE TICKET (
  ID INTEGER GENERATED BY DEFAULT AS IDENTITY (START WITH 1000) PRIMARY KEY,
  CODE VARCHAR(20) NOT NULL,
  PAID D_FLAG,
  VOIDED BOOLEAN DEFAULT TRUE,
  AMOUNT NUMERIC(18,4) DEFAULT 0,
  RATE DOUBLE PRECISION,
  NOTE BLOB SUB_TYPE TEXT SEGMENT SIZE 200,
  CONSTRAINT UQ_TICKET_CODE UNIQUE (CODE) USING DESCENDING INDEX IX_TICKET_CODE
);
CREATE TABLE TICKET_ITEM (
  TICKET_ID INTEGER NOT NULL REFERENCES TICKET ON DELETE CASCADE ON UPDATE SET NULL,
  LINE SMALLINT NOT NULL,
  QTY NUMERIC(9,3) CHECK (QTY > 0),
  PRIMARY KEY (TICKET_ID, LINE)
);
CREATE GLOBAL TEMPORARY TABLE GTT_SESSION (K VARCHAR(10), V INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE GTT_TX (K INTEGER) ON COMMIT DELETE ROWS;
CREATE INDEX IX_TICKET_UPPER ON TICKET COMPUTED BY (UPPER(CODE));
CREATE EXCEPTION E_LIMIT 'Limit @1 passed';
CREATE VIEW V_OPEN AS SELECT ID, CODE, AMOUNT FROM TICKET WHERE NOT PAID WITH CHECK OPTION;
CREATE VIEW V_RANK (ID, POS) AS SELECT ID, ROW_NUMBER() OVER (ORDER BY AMOUNT DESC) FROM TICKET;
SET TERM ^ ;
CREATE FUNCTION F_TAX (A NUMERIC(18,4), R DOUBLE PRECISION = 0.1) RETURNS NUMERIC(18,4)
AS
  DECLARE FUNCTION HALF (X NUMERIC(18,4)) RETURNS NUMERIC(18,4) AS BEGIN RETURN X / 2; END
BEGIN
  RETURN HALF(A * R) * 2;
END^
CREATE PACKAGE PK_TILL AS
BEGIN
  PROCEDURE OPEN_TILL (ID INTEGER);
  FUNCTION TOTAL RETURNS NUMERIC(18,4);
END^
CREATE PACKAGE BODY PK_TILL AS
BEGIN
  PROCEDURE OPEN_TILL (ID INTEGER) AS BEGIN INSERT INTO GTT_SESSION VALUES ('till', :ID); END
  FUNCTION TOTAL RETURNS NUMERIC(18,4) AS BEGIN RETURN (SELECT SUM(AMOUNT) FROM TICKET); END
END^
CREATE PROCEDURE P_CHECK (A NUMERIC(18,4) = 0) RETURNS (OK BOOLEAN)
AS
BEGIN
  IF (A > 1000) THEN EXCEPTION E_LIMIT USING (A);
  OK = TRUE;
  SUSPEND;
END^
CREATE TRIGGER TRG_CONNECT ON CONNECT POSITION 0 AS BEGIN END^
CREATE TRIGGER TRG_DDL BEFORE CREATE TABLE OR DROP TABLE AS BEGIN END^
CREATE TRIGGER TICKET_BU FOR TICKET ACTIVE BEFORE UPDATE OR DELETE POSITION 5
AS BEGIN IF (OLD.PAID AND NOT NEW.PAID) THEN EXCEPTION E_LIMIT USING (0); END^
SET TERM ; ^
CREATE ROLE R_TILL;
GRANT SELECT, UPDATE (PAID) ON TICKET TO R_TILL WITH GRANT OPTION;
GRANT USAGE ON SEQUENCE S_TICKET TO R_TILL;
GRANT EXECUTE ON PACKAGE PK_TILL TO R_TILL;
GRANT EXECUTE ON FUNCTION F_TAX TO PUBLIC;
GRANT INSERT ON GTT_SESSION TO PACKAGE PK_TILL;
COMMENT ON SEQUENCE S_TICKET IS 'Ticket numbers';
COMMENT ON COLUMN TICKET.PAID IS 'Paid at the till';
COMMENT ON PACKAGE PK_TILL IS 'Till';
COMMENT ON PARAMETER P_CHECK.A IS 'Amount';
COMMENT ON EXCEPTION E_LIMIT IS 'Over the limit';
COMMIT;
)";

TEST_F(RoundTrip, AFirebird3Script) {
    ASSERT_NO_FATAL_FAILURE(Load(kFirebird3Script));
    ExpectNoChanges();
}

// The same script as the master of an empty database: the change script
// creates all of it, and a second comparison finds nothing.
TEST_F(RoundTrip, AFirebird3ScriptCreatedInAnEmptyDatabase) {
    ASSERT_NO_FATAL_FAILURE(Load("COMMIT;\n"));
    const std::string path = database.FolderPath() + "/master.sql";
    std::ofstream(path, std::ios::binary) << kFirebird3Script;
    {
        auto s = CompareScript(path);
        const std::string script = s->c->Script();
        for (const char* made :
             {"GENERATED BY DEFAULT AS IDENTITY (START WITH 1000)", "ON COMMIT PRESERVE ROWS",
              "CREATE PACKAGE BODY PK_TILL", "BEFORE CREATE TABLE OR DROP TABLE",
              "START WITH 100 INCREMENT BY 5"})
            EXPECT_NE(script.find(made), std::string::npos) << made << "\n" << script;
        EXPECT_TRUE(s->c->exec.ExecuteScript()) << script;
        EXPECT_EQ(s->c->errors, std::vector<std::string>{});
    }
    auto again = CompareScript(path);
    EXPECT_EQ(again->c->Changes(), std::vector<std::string>{}) << again->c->Script();
}

TEST_F(RoundTrip, AFirebird3DatabaseDumpedByIsql) {
    ASSERT_NO_FATAL_FAILURE(Load(kFirebird3Script));
    ExpectItsDumpChangesNothing();
}

TEST_F(RoundTrip, AGeneratedPointOfSaleScript) {
    const std::string text = Generated("--tables 20 --seed 1 --charset WIN1252");
    ASSERT_FALSE(text.empty());
    ASSERT_NO_FATAL_FAILURE(Load(text));
    ExpectNoChanges();
}

// The large generated schema: every kind in numbers, loaded once.
TEST_F(RoundTrip, ALargeGeneratedPointOfSaleScript) {
    const std::string text = Generated("--tables 250 --seed 1 --charset WIN1252");
    ASSERT_FALSE(text.empty());
    ASSERT_NO_FATAL_FAILURE(Load(text));
    ExpectNoChanges();
}

// The database holds only what its dump can describe (see AsIsqlDumpsIt).
TEST_F(RoundTrip, TheLargeGeneratedDatabaseDumpedByIsql) {
    const std::string text =
        testsupport::AsIsqlDumpsIt(Generated("--tables 250 --seed 1 --charset WIN1252"));
    ASSERT_FALSE(text.empty());
    ASSERT_NO_FATAL_FAILURE(Load(text));
    ExpectItsDumpChangesNothing();
}

// One small database and a master script: the same script must change
// nothing, a master that differs must produce exactly its statements.
struct RoundTripCase {
    std::string name;
    std::string loaded;
    std::string master;  // empty: the loaded script itself
    std::vector<std::string> changes;
};

// A table, a view on it and a stored function; the grants differ per case.
const std::string kGrantBase =
    "CREATE TABLE T (A INTEGER, B INTEGER);\n"
    "CREATE VIEW V AS SELECT A FROM T;\n"
    "SET TERM ^ ;\n"
    "CREATE FUNCTION FN (X INTEGER) RETURNS INTEGER AS BEGIN RETURN X; END^\n"
    "CREATE PROCEDURE P AS DECLARE R INTEGER; BEGIN R = FN(1); END^\n"
    "SET TERM ; ^\n";

// A column of its own character set, and a domain of another, giving the
// types of a procedure's parameters.
const std::string kTypeOfBase =
    "CREATE DOMAIN D_TEXT AS VARCHAR(10) CHARACTER SET UTF8;\n"
    "CREATE TABLE T (C VARCHAR(16) CHARACTER SET OCTETS, D VARCHAR(8));\n"
    "SET TERM ^ ;\n";

// A package whose body ALTER PACKAGE and RECREATE PACKAGE BODY give again,
// and a function made empty first, as isql writes them.
const std::string kPackageBase =
    "SET TERM ^ ;\n"
    "CREATE PACKAGE PK AS BEGIN FUNCTION TWICE(X INTEGER) RETURNS INTEGER; END^\n"
    "ALTER PACKAGE PK AS BEGIN FUNCTION TWICE(X INTEGER) RETURNS INTEGER; END^\n"
    "CREATE PACKAGE BODY PK AS BEGIN FUNCTION TWICE(X INTEGER) RETURNS INTEGER AS BEGIN "
    "RETURN X; END END^\n"
    "RECREATE PACKAGE BODY PK AS BEGIN FUNCTION TWICE(X INTEGER) RETURNS INTEGER AS BEGIN "
    "RETURN 2 * X; END END^\n"
    "CREATE OR ALTER FUNCTION FN (X INTEGER) RETURNS INTEGER AS BEGIN END^\n"
    "ALTER FUNCTION FN (X INTEGER) RETURNS INTEGER AS BEGIN RETURN PK.TWICE(X); END^\n"
    "SET TERM ; ^\n";

// A package and its body, used by nothing else.
const std::string kOnePackage =
    "SET TERM ^ ;\n"
    "CREATE PACKAGE PB AS BEGIN FUNCTION ONE RETURNS INTEGER; END^\n"
    "CREATE PACKAGE BODY PB AS BEGIN FUNCTION ONE RETURNS INTEGER AS BEGIN RETURN 1; END END^\n"
    "SET TERM ; ^\n";

// A user collation of UTF8 that a domain and a column name.
const std::string kCollation =
    "CREATE COLLATION C_PTBR FOR UTF8 FROM UNICODE CASE INSENSITIVE 'LOCALE=pt_BR';\n";
const std::string kCollationUsers =
    "CREATE DOMAIN D_NAME AS VARCHAR(20) CHARACTER SET UTF8 COLLATE C_PTBR;\n"
    "CREATE TABLE T (A D_NAME, B VARCHAR(10) CHARACTER SET UTF8 COLLATE C_PTBR);\n";

// A user collation of the database's own single-byte set over a built-in
// one, which the server builds without ICU; the column takes the set from
// the database.
const std::string kByteCollation = "CREATE COLLATION C_PTBR FOR WIN1252 FROM WIN_PTBR PAD SPACE;\n";
const std::string kByteCollationUsers =
    "CREATE DOMAIN D_NAME AS VARCHAR(20) CHARACTER SET WIN1252 COLLATE C_PTBR;\n"
    "CREATE TABLE T (A D_NAME, B VARCHAR(10) COLLATE C_PTBR);\n";

const std::vector<RoundTripCase> kRoundTripCases = [] {
    const std::string viewGrants = kGrantBase +
                                   "GRANT ALL ON V TO PUBLIC WITH GRANT OPTION;\n"
                                   "GRANT SELECT ON TABLE V TO PROCEDURE P;\n";
    const std::string functionGrants = kGrantBase +
                                       "GRANT EXECUTE ON FUNCTION FN TO PUBLIC;\n"
                                       "GRANT SELECT ON T TO FUNCTION FN;\n";
    const std::string columnGrant = kGrantBase + "GRANT UPDATE (B, A) ON T TO U1;\n";
    const std::string usage = kGrantBase +
                              "CREATE SEQUENCE S;\n"
                              "CREATE EXCEPTION E 'e';\n"
                              "GRANT USAGE ON SEQUENCE S TO PROCEDURE P;\n"
                              "GRANT USAGE ON EXCEPTION E TO U1;\n";
    const std::string typeOf =
        kTypeOfBase +
        "CREATE PROCEDURE P (X TYPE OF COLUMN T.C, Y TYPE OF D_TEXT) AS BEGIN END^\n"
        "SET TERM ; ^\n";
    const std::string typeOfOther =
        kTypeOfBase +
        "CREATE PROCEDURE P (X TYPE OF COLUMN T.D, Y TYPE OF D_TEXT) AS BEGIN END^\n"
        "SET TERM ; ^\n";
    return std::vector<RoundTripCase>{
        {"AGrantOnAView", viewGrants, "", {}},
        {"AGrantOnAViewRevoked",
         viewGrants,
         kGrantBase + "GRANT ALL ON V TO PUBLIC WITH GRANT OPTION;\n",
         {"REVOKE SELECT ON V FROM PROCEDURE P"}},
        {"AGrantOnAFunction", functionGrants, "", {}},
        {"AGrantOnAFunctionGranted",
         kGrantBase,
         functionGrants,
         {"GRANT EXECUTE ON FUNCTION FN TO PUBLIC", "GRANT SELECT ON TABLE T TO FUNCTION FN"}},
        {"ColumnsNamedOutOfOrder", columnGrant, "", {}},
        // The shortest text the server takes for NUMERIC(9,2).
        {"ADateMadeATimestamp",
         "CREATE TABLE TN (A DATE, B INTEGER);\n",
         "CREATE TABLE TN (A TIMESTAMP, B INTEGER);\n",
         {"ALTER TABLE TN ALTER COLUMN A TYPE TIMESTAMP"}},
        {"ANumberMadeText",
         "CREATE TABLE TN (A NUMERIC(9,2), B INTEGER);\n",
         "CREATE TABLE TN (A VARCHAR(12), B INTEGER);\n",
         {"ALTER TABLE TN ALTER COLUMN A TYPE VARCHAR(12)"}},
        {"AnIdentityRestarted",
         "CREATE TABLE TI (ID INTEGER GENERATED BY DEFAULT AS IDENTITY, B INTEGER);\n"
         "ALTER TABLE TI ALTER COLUMN ID RESTART WITH 10;\n",
         "",
         {}},
        // The server keeps each privilege once, with the option if ever given.
        {"APrivilegeGrantedWithAndWithoutTheOption",
         kGrantBase + "GRANT SELECT ON T TO U1;\n"
                      "GRANT SELECT, INSERT ON T TO U1 WITH GRANT OPTION;\n"
                      "GRANT DELETE ON T TO U2 WITH GRANT OPTION;\n"
                      "GRANT DELETE ON T TO U2;\n"
                      "GRANT UPDATE (A) ON T TO U3;\n"
                      "GRANT UPDATE (A, B) ON T TO U3 WITH GRANT OPTION;\n",
         "",
         {}},
        {"GranteeListsAndRevokeAllOnAll",
         kGrantBase + "CREATE ROLE R1;\nCREATE ROLE R2;\n"
                      "GRANT SELECT, INSERT ON T TO U1, U2 WITH GRANT OPTION;\n"
                      "GRANT UPDATE (A) ON T TO U1;\n"
                      "GRANT R1, R2 TO U1, U2;\n"
                      "GRANT CREATE TABLE TO U1;\n"
                      "GRANT SELECT ON T TO ROLE R1;\n"
                      "GRANT INSERT ON T TO ROLE R2;\n"
                      "REVOKE ALL ON ALL FROM U1;\n"
                      "REVOKE R1, R2 FROM U2;\n"
                      "REVOKE INSERT ON T FROM U2, ROLE R2;\n",
         "",
         {}},
        {"AGrantOptionRevokedFromSomePrivileges",
         kGrantBase + "GRANT SELECT, INSERT ON T TO U1 WITH GRANT OPTION;\n"
                      "GRANT DELETE ON T TO U1;\n"
                      "REVOKE GRANT OPTION FOR SELECT ON T FROM U1;\n"
                      "GRANT UPDATE (A, B) ON T TO U3 WITH GRANT OPTION;\n"
                      "REVOKE GRANT OPTION FOR UPDATE (A) ON T FROM U3;\n",
         "",
         {}},
        {"AColumnLess",
         columnGrant,
         kGrantBase + "GRANT UPDATE (A) ON T TO U1;\n",
         {"REVOKE UPDATE (A, B) ON T FROM U1", "GRANT UPDATE (A) ON TABLE T TO U1"}},
        {"UsageOnAGeneratorAndAnException", usage, "", {}},
        {"UsageRevokedAndGranted",
         usage,
         kGrantBase + "CREATE SEQUENCE S;\n"
                      "CREATE EXCEPTION E 'e';\n"
                      "GRANT USAGE ON GENERATOR S TO U1;\n"
                      "GRANT USAGE ON EXCEPTION E TO U1;\n",
         {"REVOKE USAGE ON GENERATOR S FROM PROCEDURE P", "GRANT USAGE ON GENERATOR S TO U1"}},
        {"KeysOnNotNullDomains",
         "CREATE DOMAIN D_ID AS INTEGER NOT NULL;\n"
         "CREATE TABLE K1 (ID D_ID PRIMARY KEY);\n"
         "CREATE TABLE K2 (ID D_ID NOT NULL, CONSTRAINT PK_K2 PRIMARY KEY (ID));\n"
         "CREATE TABLE K3 (ID D_ID, N D_ID, CONSTRAINT UQ_K3 UNIQUE (N), PRIMARY KEY (ID));\n",
         "",
         {}},
        {"ComputedColumns",
         "CREATE TABLE C (A INTEGER, B VARCHAR(10),\n"
         "  S COMPUTED BY (B || ' ' || A),\n"
         "  N COMPUTED BY (CAST(A AS VARCHAR(10))),\n"
         "  G GENERATED ALWAYS AS (A + 1),\n"
         "  Q COMPUTED BY ((SELECT COUNT(*) FROM RDB$DATABASE)));\n",
         "",
         {}},
        {"TypeOfAColumnOrDomainOfItsOwnCharacterSet", typeOf, "", {}},
        // The forms a reference script may use, each against a database that
        // lacks what the form makes.
        {"APackageAndAFunctionAsIsqlWritesThem", kPackageBase, "", {}},
        {"ADomainCheckAddedByAlterDomain",
         "CREATE DOMAIN D AS INTEGER;\nCREATE TABLE T (A D);\n",
         "CREATE DOMAIN D AS INTEGER;\nCREATE TABLE T (A D);\n"
         "ALTER DOMAIN D ADD CONSTRAINT\n  CHECK (VALUE > 0);\n",
         {"ALTER DOMAIN D ADD CHECK (VALUE > 0)"}},
        {"TwoComputedColumnsInOneAlterTable",
         "CREATE TABLE T (A INTEGER);\n",
         "CREATE TABLE T (A INTEGER, B COMPUTED BY (NULL), C COMPUTED BY (NULL));\n"
         "ALTER TABLE T ALTER B TYPE INTEGER COMPUTED BY (A + 1),\n"
         "  ALTER C TYPE INTEGER COMPUTED BY (A + 2);\n",
         // Appended in the master's order: no column moves.
         {"ALTER TABLE T ADD B COMPUTED BY (A + 1)", "ALTER TABLE T ADD C COMPUTED BY (A + 2)"}},
        {"ADropInTheScript",
         "CREATE TABLE T (A INTEGER);\nCREATE TABLE OLD_T (A INTEGER);\n",
         "CREATE TABLE T (A INTEGER);\nCREATE TABLE OLD_T (A INTEGER);\nDROP TABLE OLD_T;\n",
         {"DROP TABLE OLD_T"}},
        {"ReferencesWithoutColumns",
         "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY);\nCREATE TABLE C (P_ID INTEGER);\n",
         "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY);\n"
         "CREATE TABLE C (P_ID INTEGER, CONSTRAINT FK_C FOREIGN KEY (P_ID) REFERENCES P);\n",
         {"ALTER TABLE C ADD CONSTRAINT FK_C FOREIGN KEY (P_ID) REFERENCES P (ID)"}},
        {"AQStringDefault",
         "CREATE TABLE T (A VARCHAR(10));\n",
         "CREATE TABLE T (A VARCHAR(10) DEFAULT q'{it's}');\n",
         {"ALTER TABLE T ALTER COLUMN A SET DEFAULT q'{it's}'"}},
        {"ADomainNamedBooleanAsAType",
         "CREATE DOMAIN \"BOOLEAN\" AS SMALLINT;\n",
         "CREATE DOMAIN \"BOOLEAN\" AS SMALLINT;\nCREATE TABLE T (A \"BOOLEAN\");\n",
         {"CREATE TABLE T(A \"BOOLEAN\")"}},
        {"AViewColumnsComment",
         "CREATE TABLE T (A INTEGER);\nCREATE VIEW V AS SELECT A FROM T;\n",
         "CREATE TABLE T (A INTEGER);\nCREATE VIEW V AS SELECT A FROM T;\n"
         "COMMENT ON COLUMN V.A IS 'x';\n",
         {"COMMENT ON COLUMN V.A IS\r\n'x'"}},
        {"DdlPrivileges",
         "CREATE ROLE R2;\nGRANT CREATE TABLE TO USER U1;\n",
         "CREATE ROLE R2;\nGRANT CREATE TABLE TO USER U1;\n"
         "GRANT ALTER ANY PROCEDURE TO U2;\nGRANT DROP ANY VIEW TO U2;\n"
         "GRANT CREATE, ALTER ANY SEQUENCE TO ROLE R2;\n",
         {"GRANT ALTER ANY PROCEDURE TO U2", "GRANT CREATE, ALTER ANY GENERATOR TO R2",
          "GRANT DROP ANY VIEW TO U2"}},
        {"CommentsOnAPackageAndAFunction",
         kPackageBase,
         kPackageBase + "COMMENT ON PACKAGE PK IS 'package';\n"
                        "COMMENT ON FUNCTION FN IS 'function';\n",
         {"COMMENT ON FUNCTION FN IS\r\n'function'", "COMMENT ON PACKAGE PK IS\r\n'package'"}},
        {"TypeOfAnotherColumn",
         typeOf,
         typeOfOther,
         {"ALTER PROCEDURE P(X TYPE OF COLUMN T.D,\r\nY TYPE OF D_TEXT)\r\n AS\r\nBEGIN END"}},
        // What an isql dump cannot say (an inactive index, a table-wide
        // UPDATE beside column UPDATEs) the master decides.
        {"AnInactiveIndexTheMasterHasActive",
         "CREATE TABLE T (A INTEGER);\nCREATE INDEX IX_T ON T (A);\nALTER INDEX IX_T INACTIVE;\n",
         "CREATE TABLE T (A INTEGER);\nCREATE INDEX IX_T ON T (A);\n",
         {"ALTER INDEX IX_T ACTIVE"}},
        {"ATableWideUpdateTheMasterLacks",
         kGrantBase + "GRANT UPDATE ON T TO U1;\nGRANT UPDATE (A) ON T TO U1;\n",
         kGrantBase + "GRANT UPDATE (A) ON T TO U1;\n",
         // The server's REVOKE takes the column's UPDATE along.
         {"REVOKE UPDATE ON T FROM U1", "GRANT UPDATE (A) ON TABLE T TO U1"}},
        {"ADomainRenamedInTheScript",
         "CREATE DOMAIN D AS INTEGER;\n",
         "CREATE DOMAIN D AS INTEGER;\nALTER DOMAIN D TO D2;\nCREATE TABLE T (A D2);\n",
         // A domain holds no rows: made anew under its new name.
         {"CREATE DOMAIN D2 AS INTEGER", "CREATE TABLE T(A D2)",
          "/* Drop: D (TDmnData) */\r\nDROP DOMAIN D"}},
        {"APackageBodyDroppedInTheScript",
         kOnePackage,
         kOnePackage + "DROP PACKAGE BODY PB;\n",
         {"DROP PACKAGE BODY PB"}},
        // isql writes a blob parameter with its character set only.
        {"BlobParametersAsIsqlWritesThem",
         "SET TERM ^ ;\n"
         "CREATE PROCEDURE P (X BLOB SUB_TYPE TEXT SEGMENT SIZE 16384 CHARACTER SET UTF8,\n"
         "  Y BLOB SUB_TYPE TEXT SEGMENT SIZE 80 CHARACTER SET WIN1252) AS BEGIN END^\n"
         "SET TERM ; ^\n",
         "SET TERM ^ ;\n"
         "CREATE PROCEDURE P (X BLOB CHARACTER SET UTF8,\n"
         "  Y BLOB CHARACTER SET WIN1252) AS BEGIN END^\n"
         "SET TERM ; ^\n",
         {}},
        {"ABlobParameterMadeBinary",
         "SET TERM ^ ;\n"
         "CREATE PROCEDURE P (X BLOB CHARACTER SET UTF8) AS BEGIN END^\n"
         "SET TERM ; ^\n",
         "SET TERM ^ ;\n"
         "CREATE PROCEDURE P (X BLOB SUB_TYPE BINARY) AS BEGIN END^\n"
         "SET TERM ; ^\n",
         {"ALTER PROCEDURE P(X BLOB)\r\n AS\r\nBEGIN END"}},
        // A key added later leaves the column's own flag unset, one in
        // CREATE TABLE sets it: on a NOT NULL domain both are NOT NULL.
        {"AKeyColumnOnANotNullDomain",
         "CREATE DOMAIN D_ID AS INTEGER NOT NULL;\n"
         "CREATE TABLE T (ID D_ID);\n"
         "ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (ID);\n",
         "CREATE DOMAIN D_ID AS INTEGER NOT NULL;\n"
         "CREATE TABLE T (ID D_ID, CONSTRAINT PK_T PRIMARY KEY (ID));\n",
         {}},
    };
}();

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

struct RoundTripCases : RoundTrip, ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripCases, ChangeOnlyWhatDiffers) {
    const RoundTripCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(c.loaded + "COMMIT;\n"));
    std::string path = scriptPath;
    if (!c.master.empty()) {
        path = database.FolderPath() + "/other.sql";
        std::ofstream(path, std::ios::binary) << c.master << "COMMIT;\n";
    }
    {
        auto s = CompareScript(path);
        EXPECT_EQ(s->c->Changes(), c.changes) << s->c->Script();
        // The statements run, and what they made reads back as the master.
        EXPECT_TRUE(s->c->exec.ExecuteScript()) << s->c->Script();
        EXPECT_EQ(s->c->errors, std::vector<std::string>{});
    }
    auto again = CompareScript(path);
    EXPECT_EQ(again->c->Changes(), std::vector<std::string>{}) << again->c->Script();
}

INSTANTIATE_TEST_SUITE_P(RoundTrip, RoundTripCases, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return info.param.name; });

// A change the server cannot make: the change script says so and changes
// nothing.
struct WarningCase {
    std::string name, loaded, master, warning;
};

void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.name;
}

struct UnscriptableChanges : RoundTrip, ::testing::WithParamInterface<WarningCase> {};

TEST_P(UnscriptableChanges, AreWarnedAndLeftAlone) {
    const WarningCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(c.loaded + "COMMIT;\n"));
    const std::string path = database.FolderPath() + "/other.sql";
    std::ofstream(path, std::ios::binary) << c.master << "COMMIT;\n";
    auto s = CompareScript(path);
    EXPECT_EQ(s->c->Changes(), std::vector<std::string>{}) << s->c->Script();
    EXPECT_NE(s->c->Script().find(c.warning), std::string::npos) << s->c->Script();
}

const WarningCase kWarningCases[] = {
    // Too short for the old values, or a BOOLEAN: the server refuses both.
    {"ATextTooShortForTheNumbers", "CREATE TABLE TI (A NUMERIC(9,2), B INTEGER);\n",
     "CREATE TABLE TI (A VARCHAR(11), B INTEGER);\n",
     "/* WARNING: Column TI.A (NUMERIC(9,2) -> VARCHAR(11)): Cannot perform safe conversion of "
     "TI.A datatype from NUMERIC(9,2) to VARCHAR(11) */"},
    {"ABooleanMadeText", "CREATE TABLE TI (A BOOLEAN, B INTEGER);\n",
     "CREATE TABLE TI (A VARCHAR(10), B INTEGER);\n",
     "/* WARNING: Column TI.A (BOOLEAN -> VARCHAR(10)): Cannot perform safe conversion of TI.A "
     "datatype from BOOLEAN to VARCHAR(10) */"},
    // The server would drop the time of day.
    {"ATimestampMadeADate", "CREATE TABLE TI (A TIMESTAMP, B INTEGER);\n",
     "CREATE TABLE TI (A DATE, B INTEGER);\n",
     "/* WARNING: Column TI.A (TIMESTAMP -> DATE): Cannot perform safe conversion of TI.A "
     "datatype from TIMESTAMP to DATE */"},
    // Firebird 3 cannot make a column an identity or take that from it.
    {"AColumnMadeAnIdentity", "CREATE TABLE TI (ID INTEGER NOT NULL, B INTEGER);\n",
     "CREATE TABLE TI (ID INTEGER GENERATED BY DEFAULT AS IDENTITY, B INTEGER);\n",
     "/* WARNING: Column TI.ID (INTEGER NOT NULL -> INTEGER GENERATED BY DEFAULT AS "
     "IDENTITY): a column cannot become an identity column on this server */"},
    {"AnIdentityTakenFromAColumn",
     "CREATE TABLE TI (ID INTEGER GENERATED BY DEFAULT AS IDENTITY, B INTEGER);\n",
     "CREATE TABLE TI (ID INTEGER NOT NULL, B INTEGER);\n",
     "/* WARNING: Column TI.ID (INTEGER GENERATED BY DEFAULT AS IDENTITY -> INTEGER NOT "
     "NULL): the identity cannot be taken from a column on this server */"},
};

INSTANTIATE_TEST_SUITE_P(RoundTrip, UnscriptableChanges, ::testing::ValuesIn(kWarningCases),
                         [](const auto& info) { return info.param.name; });

// The Firebird 3.0.11 server of the test machines crashed (a segfault in its
// ICU library) while ICU collations were made beside the other server tests,
// and took every other test down with it: these run only on request
// (--gtest_also_run_disabled_tests), on a server of their own.
const std::vector<RoundTripCase> kCollationCases = {
    {"ACollationADomainAndAColumnUse", kCollation + kCollationUsers, "", {}},
    {"ACollationAndADomainUsingIt",
     "CREATE TABLE T0 (A INTEGER);\n",
     "CREATE TABLE T0 (A INTEGER);\n" + kCollation + kCollationUsers,
     {"CREATE COLLATION C_PTBR FOR UTF8 FROM UNICODE CASE INSENSITIVE 'LOCALE=pt_BR'",
      "CREATE DOMAIN D_NAME AS VARCHAR(20) CHARACTER SET UTF8 COLLATE C_PTBR",
      "CREATE TABLE T(A D_NAME,\r\nB VARCHAR(10) CHARACTER SET UTF8 COLLATE C_PTBR)"}},
    {"ACollationTheMasterLacks",
     "CREATE TABLE T0 (A INTEGER);\n" + kCollation,
     "CREATE TABLE T0 (A INTEGER);\n",
     {"/* Drop: C_PTBR (TCollationData) */\r\nDROP COLLATION C_PTBR"}},
    {"AnUnusedCollationChanged",
     kCollation,
     "CREATE COLLATION C_PTBR FOR UTF8 FROM EXTERNAL ('UNICODE') PAD SPACE\n"
     "  ACCENT INSENSITIVE CASE INSENSITIVE 'LOCALE=pt_BR';\n",
     // Nothing uses it: made anew.
     {"/* Drop: C_PTBR (TCollationData) */\r\nDROP COLLATION C_PTBR",
      "CREATE COLLATION C_PTBR FOR UTF8 FROM EXTERNAL ('UNICODE') PAD SPACE CASE INSENSITIVE "
      "ACCENT INSENSITIVE 'LOCALE=pt_BR'"}},
};

INSTANTIATE_TEST_SUITE_P(DISABLED_Collations, RoundTripCases, ::testing::ValuesIn(kCollationCases),
                         [](const auto& info) { return info.param.name; });

const std::vector<RoundTripCase> kByteCollationCases = {
    {"ACollationADomainAndAColumnUse", kByteCollation + kByteCollationUsers, "", {}},
    {"ACollationOfAnotherSetInUse",
     "CREATE COLLATION C_ISO FOR ISO8859_1 FROM PT_BR NO PAD;\n"
     "CREATE TABLE T (A VARCHAR(10) CHARACTER SET ISO8859_1 COLLATE C_ISO);\n",
     "",
     {}},
    {"ACollationAndADomainUsingIt",
     "CREATE TABLE T0 (A INTEGER);\n",
     "CREATE TABLE T0 (A INTEGER);\n" + kByteCollation + kByteCollationUsers,
     // The domain's set is the database's: COLLATE alone keeps it.
     {"CREATE COLLATION C_PTBR FOR WIN1252 FROM WIN_PTBR PAD SPACE",
      "CREATE DOMAIN D_NAME AS VARCHAR(20) COLLATE C_PTBR",
      "CREATE TABLE T(A D_NAME,\r\nB VARCHAR(10) COLLATE C_PTBR)"}},
    {"ACollationTheMasterLacks",
     "CREATE TABLE T0 (A INTEGER);\n" + kByteCollation + kByteCollationUsers,
     "CREATE TABLE T0 (A INTEGER);\n",
     // Dropped after what uses it.
     {"DROP TABLE T", "/* Drop: D_NAME (TDmnData) */\r\nDROP DOMAIN D_NAME",
      "/* Drop: C_PTBR (TCollationData) */\r\nDROP COLLATION C_PTBR"}},
    // FROM EXTERNAL takes nothing from the base: what it does not state is off.
    {"AnUnusedCollationChanged",
     kByteCollation,
     "CREATE COLLATION C_PTBR FOR WIN1252 FROM EXTERNAL ('WIN_PTBR') PAD SPACE CASE INSENSITIVE;\n",
     // Nothing uses it: made anew.
     {"/* Drop: C_PTBR (TCollationData) */\r\nDROP COLLATION C_PTBR",
      "CREATE COLLATION C_PTBR FOR WIN1252 FROM EXTERNAL ('WIN_PTBR') PAD SPACE CASE INSENSITIVE "
      "ACCENT SENSITIVE"}},
    {"ACollationsDescription",
     kByteCollation + kByteCollationUsers,
     kByteCollation + kByteCollationUsers + "COMMENT ON COLLATION C_PTBR IS 'ordem';\n",
     {"COMMENT ON COLLATION C_PTBR IS\r\n'ordem'"}},
};

INSTANTIATE_TEST_SUITE_P(ByteCollations, RoundTripCases, ::testing::ValuesIn(kByteCollationCases),
                         [](const auto& info) { return info.param.name; });

// isql writes a user collation before the domains and columns that use it.
// The Firebird 3.0.11 server of the test machines crashed (a segfault in its
// ICU library) while ICU collations were made beside the other server tests,
// and took every other test down with it: this runs only on request
// (--gtest_also_run_disabled_tests), on a server of their own.
TEST_F(RoundTrip, DISABLED_ACollationInUseDumpedByIsql) {
    ASSERT_NO_FATAL_FAILURE(Load(kCollation + kCollationUsers + "COMMIT;\n"));
    ExpectItsDumpChangesNothing();
}

TEST_F(RoundTrip, ASingleByteCollationInUseDumpedByIsql) {
    ASSERT_NO_FATAL_FAILURE(Load(kByteCollation + kByteCollationUsers +
                                 "COMMENT ON COLLATION C_PTBR IS 'ordem';\nCOMMIT;\n"));
    ExpectItsDumpChangesNothing();
}

// A collation cannot be altered: one in use that the master defines
// otherwise is an error naming it, and nothing is scripted.
TEST_F(RoundTrip, DISABLED_ACollationInUseThatDiffersIsRefused) {
    ExpectTheDifferingCollationRefused(
        kCollation + kCollationUsers,
        "CREATE COLLATION C_PTBR FOR UTF8 FROM UNICODE ACCENT INSENSITIVE 'LOCALE=pt_BR';\n" +
            kCollationUsers);
}

TEST_F(RoundTrip, ASingleByteCollationInUseThatDiffersIsRefused) {
    ExpectTheDifferingCollationRefused(
        kByteCollation + kByteCollationUsers,
        "CREATE COLLATION C_PTBR FOR WIN1252 FROM WIN_PTBR NO PAD;\n" + kByteCollationUsers);
}

// A column renamed by the script is renamed in the database: its rows stay.
TEST_F(RoundTrip, ARenameKeepsTheColumnsRows) {
    const std::string table = "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(5));\n";
    ASSERT_NO_FATAL_FAILURE(Load(table + "INSERT INTO T VALUES (1, 'kept');\nCOMMIT;\n"));
    const std::string path = database.FolderPath() + "/renamed.sql";
    std::ofstream(path, std::ios::binary) << table << "ALTER TABLE T ALTER COLUMN A TO B;\n";
    {
        auto s = CompareScript(path);
        EXPECT_EQ(s->c->Changes(), std::vector<std::string>{"ALTER TABLE T ALTER COLUMN A TO B"})
            << s->c->Script();
        EXPECT_TRUE(s->c->exec.ExecuteScript()) << s->c->Script();
        EXPECT_EQ(s->c->errors, std::vector<std::string>{});
    }
    auto again = CompareScript(path);
    EXPECT_EQ(again->c->Changes(), std::vector<std::string>{}) << again->c->Script();
    const std::string rows = Query("SELECT B FROM T;");
    EXPECT_NE(rows.find("kept"), std::string::npos) << rows;
}

// A renamed column that a view uses: the view goes and comes back, the
// column is renamed and keeps its rows.
TEST_F(RoundTrip, ARenamedColumnAViewUses) {
    const std::string table = "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(5));\n";
    ASSERT_NO_FATAL_FAILURE(Load(table + "CREATE VIEW V AS SELECT ID, A FROM T;\n"
                                         "INSERT INTO T VALUES (1, 'kept');\nCOMMIT;\n"));
    const std::string path = database.FolderPath() + "/renamed.sql";
    std::ofstream(path, std::ios::binary)
        << table << "ALTER TABLE T ALTER COLUMN A TO B;\nCREATE VIEW V AS SELECT ID, B FROM T;\n";
    {
        auto s = CompareScript(path);
        EXPECT_TRUE(s->c->exec.ExecuteScript()) << s->c->Script();
        EXPECT_EQ(s->c->errors, std::vector<std::string>{}) << s->c->Script();
    }
    auto again = CompareScript(path);
    EXPECT_EQ(again->c->Changes(), std::vector<std::string>{}) << again->c->Script();
    const std::string rows = Query("SELECT B FROM V;");
    EXPECT_NE(rows.find("kept"), std::string::npos) << rows;
}

// The reference script a vendor makes with isql -x of its own database brings
// a store's database of an older structure to that structure, rows kept.
TEST_F(RoundTrip, AnIsqlDumpBringsAnOlderDatabaseToItsStructure) {
    testsupport::ScratchDatabase source("WIN1252", "source.fdb");
    const std::string load = database.FolderPath() + "/source.sql";
    std::ofstream(load, std::ios::binary)
        << "SET NAMES WIN1252;\nCONNECT '" << source.Name() << "';\n"
        << "CREATE DOMAIN D_QTY AS INTEGER CHECK (VALUE >= 0);\n"
           "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), QTY D_QTY,\n"
           "  PRICE NUMERIC(15,2), TOTAL COMPUTED BY (QTY * PRICE));\n"
           "CREATE TABLE SALE (ID INTEGER NOT NULL PRIMARY KEY, ITEM_ID INTEGER REFERENCES ITEM,\n"
           "  QTY D_QTY);\n"
           "CREATE INDEX IX_ITEM_NAME ON ITEM (NAME);\n"
           "CREATE VIEW V_ITEM AS SELECT ID, NAME, TOTAL FROM ITEM;\n"
           "CREATE SEQUENCE G_SALE;\n"
           "CREATE EXCEPTION E_NO_ITEM 'no item';\n"
           "SET TERM ^ ;\n"
           "CREATE PROCEDURE P_SELL (AITEM INTEGER, AQTY INTEGER) AS BEGIN\n"
           "  INSERT INTO SALE (ID, ITEM_ID, QTY) VALUES (NEXT VALUE FOR G_SALE, :AITEM, :AQTY);\n"
           "END^\n"
           "CREATE FUNCTION F_DOUBLE (X INTEGER) RETURNS INTEGER AS BEGIN RETURN 2 * X; END^\n"
           "CREATE TRIGGER SALE_BI FOR SALE BEFORE INSERT AS BEGIN\n"
           "  IF (NEW.QTY IS NULL) THEN NEW.QTY = 1;\n"
           "END^\n"
           "SET TERM ; ^\n"
           "CREATE ROLE R_CLERK;\n"
           "GRANT SELECT ON ITEM TO R_CLERK;\n"
           "GRANT EXECUTE ON PROCEDURE P_SELL TO R_CLERK;\n"
           "GRANT CREATE TABLE TO USER U1;\n"
           "COMMENT ON TABLE ITEM IS 'items';\n"
           "COMMENT ON COLUMN V_ITEM.TOTAL IS 'total';\n"
           "COMMIT;\n";
    const testsupport::IsqlRun loaded = testsupport::RunIsql(load);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
    const std::string dump = database.FolderPath() + "/dump.sql";
    const testsupport::IsqlRun dumped =
        testsupport::RunAsAdmin({"isql-fb", "-x", "-o", dump, source.Name()});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.output;
    ASSERT_NO_FATAL_FAILURE(
        Load("CREATE DOMAIN D_QTY AS INTEGER;\n"
             "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), QTY D_QTY,\n"
             "  OLD_NOTE VARCHAR(10));\n"
             "CREATE TABLE SALE (ID INTEGER NOT NULL PRIMARY KEY, ITEM_ID INTEGER);\n"
             "INSERT INTO ITEM (ID, NAME, QTY) VALUES (1, 'pen', 3);\n"
             "COMMIT;\n"));
    {
        auto s = CompareScript(dump);
        EXPECT_TRUE(s->c->exec.ExecuteScript()) << s->c->Script();
        EXPECT_EQ(s->c->errors, std::vector<std::string>{}) << s->c->Script();
    }
    auto again = CompareScript(dump);
    EXPECT_EQ(again->c->Changes(), std::vector<std::string>{}) << again->c->Script();
    const std::string rows = Query("SELECT NAME, QTY FROM ITEM;");
    EXPECT_NE(rows.find("pen"), std::string::npos) << rows;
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
