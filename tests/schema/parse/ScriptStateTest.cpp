// A script describes the structure after all its statements: the forms that
// change what an earlier statement declared (ALTER, DROP, REVOKE, COMMENT ON)
// are applied in script order, and a statement that cannot be applied is an
// error with its place.
#include <gtest/gtest.h>

#include "schema/model/DBStructure.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/TblData.h"
#include "schema/objects/ViwData.h"
#include "tests/schema/parse/ParserTestSupport.h"

namespace {

using namespace parsetest;
using L = TDbObj::TKindList;

// Runs a whole script on construction and keeps the outcome for the test to look at. The log
// callback holds a pointer to this object, so a Parsed has to stay where it was built: a copy
// would carry a callback that still writes into the first object's logs.
struct Parsed {
    // Members are destroyed in reverse order, so the structure outlives the parser that was given
    // its Objs().
    TDBStructure structure;
    TIbParser parser;
    std::vector<std::string> logs;

    // ParseScript comes last because the entire parse happens inside that call: the version, the
    // database type and both callbacks have to be in place before it.
    explicit Parsed(const std::string& text) {
        structure.SetDatabaseType(TDatabaseType::dbInterBase);
        // The version decides which words are keywords. The tokenizer tests show DOMAIN as a
        // keyword for Firebird 1.5 and as a plain name for 3.0, so another version here could
        // change how these scripts are read.
        parser.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
        // The callback does nothing because the tests read the errors from the parser afterwards,
        // through Errors().
        parser.OnErrorMessage = [](TObject*, const std::string&) {};
        parser.OnLogNextLine = [this](TObject*, const std::string& line) { logs.push_back(line); };
        parser.ParseScript(TextToLines("SET SQL DIALECT 3;\n" + text), structure.Objs());
    }
    TObjList& List(L kind) { return structure.Objs()->List(kind); }
    // The texts come in the order of the list, which need not be the order of the script. In
    // ReferencesWithoutColumns the script creates PK_P before FK_C, yet FK_C is expected first, so
    // a new row has to give its texts in list order.
    std::vector<std::string> Texts(L kind) {
        std::vector<std::string> out;
        for (TDbObj* obj : List(kind).Items())
            out.push_back(obj->CreateSQL());
        return out;
    }
};

// A row runs a full script but compares the objects of one kind. The rest of the script is
// surroundings: ADroppedTableTakesItsParts gives T a key, an index and a trigger, and then looks
// at the grants alone, where the one on K must survive DROP TABLE T and the one on T must not.
struct StateCase {
    const char* name;
    const char* script;
    // A kind can be wider than the word in the statement. Functions are listed together with
    // procedures under Procedures, and a sequence is found under Generators, where CREATE SEQUENCE
    // S comes back as CREATE GENERATOR S.
    L kind;
    // The texts are in the writer's form, not the script's, with \r\n between lines. The exception
    // message Q'[don't; stop]' comes back as 'don''t; stop', while a column default keeps its
    // q'{...}' spelling, and a computed column loses the type it was declared with.
    std::vector<std::string> texts;  // the CREATE texts of that kind afterwards
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name with a
// failure. Without it the struct would be shown as raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

// Actions apply one after another, within one ALTER TABLE too. In
// ColumnsChangedRenamedMovedAndDropped the columns A, B, C, D become A, B2, C, D by the rename,
// then C, A, B2, D, because POSITION counts from 1. The second ALTER has to use the new name B2;
// it removes the default, widens the type to VARCHAR(9) and drops D. The third gives C the default
// 7 and puts E at the end, which leaves C, A, B2, E.
const StateCase kStateCases[] = {
    {"DomainCheckAddedByAlterDomain",
     "CREATE DOMAIN D AS INTEGER;\n"
     "ALTER DOMAIN D ADD CONSTRAINT\n  CHECK (VALUE > 0);\n",
     L::Domains,
     {"CREATE DOMAIN D AS INTEGER CHECK (VALUE > 0)"}},
    {"DomainClausesInOrder",
     "CREATE DOMAIN D AS INTEGER DEFAULT 1 NOT NULL CHECK (VALUE > 0);\n"
     "ALTER DOMAIN D SET DEFAULT 5 DROP NOT NULL DROP CONSTRAINT;\n"
     "ALTER DOMAIN D TYPE BIGINT;\n",
     L::Domains,
     {"CREATE DOMAIN D AS BIGINT DEFAULT 5"}},
    {"ADomainRenamedBeforeUse",
     "CREATE DOMAIN D AS INTEGER;\n"
     "ALTER DOMAIN D TO D2;\n"
     "CREATE TABLE T (A D2);\n",
     L::Domains,
     {"CREATE DOMAIN D2 AS INTEGER"}},
    {"EveryActionOfOneAlterTable",
     "CREATE TABLE T (A INTEGER, B COMPUTED BY (NULL), C COMPUTED BY (NULL));\n"
     "ALTER TABLE T ALTER B TYPE INTEGER COMPUTED BY (A + 1),\n"
     "  ALTER C TYPE INTEGER COMPUTED BY (A + 2);\n",
     L::Tables,
     {"CREATE TABLE T(A INTEGER,\r\nB COMPUTED BY (A + 1),\r\nC COMPUTED BY (A + 2))"}},
    {"ColumnsChangedRenamedMovedAndDropped",
     "CREATE TABLE T (A INTEGER, B VARCHAR(5) DEFAULT 'x', C INTEGER, D INTEGER);\n"
     "ALTER TABLE T ALTER COLUMN B TO B2, ALTER C POSITION 1, ALTER A SET NOT NULL;\n"
     "ALTER TABLE T ALTER B2 DROP DEFAULT, ALTER B2 TYPE VARCHAR(9), DROP D;\n"
     "ALTER TABLE T ALTER C SET DEFAULT 7, ADD E INTEGER;\n",
     L::Tables,
     {"CREATE TABLE T(C INTEGER DEFAULT 7,\r\nA INTEGER NOT NULL,\r\nB2 VARCHAR(9),\r\n"
      "E INTEGER)"}},
    {"ATypedGeneratedAlwaysColumn",
     "CREATE TABLE T (A INTEGER, B INTEGER GENERATED ALWAYS AS (A + 1));\n",
     L::Tables,
     {"CREATE TABLE T(A INTEGER,\r\nB COMPUTED BY (A + 1))"}},
    {"AQuotedBooleanDomainAsType",
     "CREATE DOMAIN \"BOOLEAN\" AS SMALLINT;\n"
     "CREATE TABLE T (A \"BOOLEAN\" NOT NULL);\n",
     L::Tables,
     {"CREATE TABLE T(A \"BOOLEAN\" NOT NULL)"}},
    {"AQStringDefault",
     "CREATE TABLE T (A VARCHAR(10) DEFAULT q'{it's; 1}');\n",
     L::Tables,
     {"CREATE TABLE T(A VARCHAR(10) DEFAULT q'{it's; 1}')"}},
    {"AQStringMessage",
     "CREATE EXCEPTION E Q'[don't; stop]';\n",
     L::Exceptions,
     {"CREATE EXCEPTION E 'don''t; stop'"}},
    {"ReferencesWithoutColumns",
     "CREATE TABLE P (ID INTEGER NOT NULL, CONSTRAINT PK_P PRIMARY KEY (ID));\n"
     "CREATE TABLE C (P_ID INTEGER, CONSTRAINT FK_C FOREIGN KEY (P_ID) REFERENCES P);\n",
     L::Constraints,
     {"ALTER TABLE C ADD CONSTRAINT FK_C FOREIGN KEY (P_ID) REFERENCES P (ID)",
      "ALTER TABLE P ADD CONSTRAINT PK_P PRIMARY KEY (ID)"}},
    {"ADroppedConstraint",
     "CREATE TABLE T (A INTEGER NOT NULL, CONSTRAINT PK_T PRIMARY KEY (A), CONSTRAINT UQ_T "
     "UNIQUE (A));\n"
     "ALTER TABLE T DROP CONSTRAINT UQ_T;\n",
     L::Constraints,
     {"ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (A)"}},
    {"ARenameFollowedByKeysAndIndices",
     "CREATE TABLE T (A INTEGER NOT NULL, CONSTRAINT PK_T PRIMARY KEY (A));\n"
     "CREATE INDEX IX_A ON T (A);\n"
     "ALTER TABLE T ALTER A TO B;\n",
     L::Indices,
     {"CREATE INDEX IX_A ON T(B)"}},
    {"ADroppedTableTakesItsParts",
     "CREATE TABLE K (A INTEGER);\n"
     "CREATE TABLE T (A INTEGER NOT NULL, CONSTRAINT PK_T PRIMARY KEY (A));\n"
     "CREATE INDEX IX_T ON T (A);\n"
     "SET TERM ^ ;\n"
     "CREATE TRIGGER TR FOR T BEFORE INSERT AS BEGIN END^\n"
     "SET TERM ; ^\n"
     "GRANT SELECT ON T TO U;\n"
     "GRANT SELECT ON K TO U;\n"
     "DROP TABLE T;\n",
     L::Grants,
     {"GRANT SELECT ON TABLE K TO U"}},
    {"DropOfEveryKind",
     "CREATE DOMAIN D AS INTEGER;\n"
     "CREATE EXCEPTION E 'e';\n"
     "CREATE SEQUENCE S;\n"
     "CREATE ROLE R;\n"
     "CREATE TABLE T (A INTEGER);\n"
     "CREATE INDEX IX ON T (A);\n"
     "CREATE VIEW V AS SELECT A FROM T;\n"
     "SET TERM ^ ;\n"
     "CREATE PROCEDURE P AS BEGIN END^\n"
     "CREATE FUNCTION F RETURNS INTEGER AS BEGIN RETURN 1; END^\n"
     "CREATE TRIGGER TR FOR T BEFORE INSERT AS BEGIN END^\n"
     "SET TERM ; ^\n"
     "DROP TRIGGER TR;\nDROP FUNCTION F;\nDROP PROCEDURE P;\nDROP VIEW V;\nDROP INDEX IX;\n"
     "DROP TABLE T;\nDROP ROLE R;\nDROP SEQUENCE S;\nDROP EXCEPTION E;\nDROP DOMAIN D;\n"
     "CREATE TABLE T (B INTEGER);\n",
     L::Tables,
     {"CREATE TABLE T(B INTEGER)"}},
    {"RevokesInScriptOrder",
     "CREATE TABLE T (A INTEGER, B INTEGER);\n"
     "CREATE ROLE R;\n"
     "GRANT SELECT, INSERT, DELETE ON T TO U GRANTED BY SYSDBA;\n"
     "GRANT UPDATE (A, B) ON T TO U;\n"
     "GRANT R TO U;\n"
     "GRANT R TO U2;\n"
     "REVOKE INSERT ON T FROM U;\n"
     "REVOKE UPDATE (A) ON T FROM U;\n"
     "REVOKE R FROM U;\n"
     "GRANT INSERT ON T TO U;\n",
     L::Grants,
     {"GRANT DELETE, INSERT, SELECT ON TABLE T TO U", "GRANT R TO U2",
      "GRANT UPDATE (B) ON TABLE T TO U"}},
    // The server then holds both privileges without the option, as one grant.
    {"AGrantOptionRevokedThenAPrivilegeGranted",
     "CREATE TABLE T (A INTEGER);\n"
     "GRANT SELECT ON T TO U WITH GRANT OPTION;\n"
     "REVOKE GRANT OPTION FOR SELECT ON T FROM U;\n"
     "GRANT INSERT ON T TO U;\n",
     L::Grants,
     {"GRANT INSERT, SELECT ON TABLE T TO U"}},
    // The server keeps a privilege once, with the grant option when it was
    // ever granted with it, in either order.
    {"APrivilegeWithAndWithoutTheGrantOption",
     "CREATE TABLE T (A INTEGER, B INTEGER);\n"
     "GRANT SELECT ON T TO U;\n"
     "GRANT SELECT, INSERT ON T TO U WITH GRANT OPTION;\n"
     "GRANT DELETE ON T TO U2 WITH GRANT OPTION;\n"
     "GRANT DELETE ON T TO U2;\n"
     "GRANT UPDATE (A) ON T TO U3;\n"
     "GRANT UPDATE (A, B) ON T TO U3 WITH GRANT OPTION;\n"
     "GRANT UPDATE (A) ON T TO U3;\n",
     L::Grants,
     {"GRANT DELETE ON TABLE T TO U2 WITH GRANT OPTION",
      "GRANT INSERT, SELECT ON TABLE T TO U WITH GRANT OPTION",
      "GRANT UPDATE (A, B) ON TABLE T TO U3 WITH GRANT OPTION"}},
    {"AGrantOptionRevokedFromSomePrivileges",
     "CREATE TABLE T (A INTEGER, B INTEGER);\n"
     "GRANT SELECT, INSERT ON T TO U WITH GRANT OPTION;\n"
     "GRANT DELETE ON T TO U;\n"
     "REVOKE GRANT OPTION FOR SELECT ON T FROM U;\n"
     "GRANT UPDATE (A, B) ON T TO U3 WITH GRANT OPTION;\n"
     "REVOKE GRANT OPTION FOR UPDATE (A) ON T FROM U3;\n",
     L::Grants,
     {"GRANT DELETE, SELECT ON TABLE T TO U", "GRANT INSERT ON TABLE T TO U WITH GRANT OPTION",
      "GRANT UPDATE (A) ON TABLE T TO U3", "GRANT UPDATE (B) ON TABLE T TO U3 WITH GRANT OPTION"}},
    // Lists of roles and grantees, and REVOKE ALL ON ALL, as the server
    // keeps them.
    {"GranteeListsAndRevokeAllOnAll",
     "CREATE TABLE T (A INTEGER, B INTEGER);\n"
     "CREATE ROLE R1;\nCREATE ROLE R2;\n"
     "GRANT SELECT, INSERT ON T TO U, U2 WITH GRANT OPTION;\n"
     "GRANT UPDATE (A) ON T TO U;\n"
     "GRANT R1, R2 TO U, U2;\n"
     "GRANT CREATE TABLE TO U;\n"
     "GRANT SELECT ON T TO ROLE R1;\n"
     "GRANT INSERT ON T TO ROLE R2;\n"
     "REVOKE ALL ON ALL FROM U;\n"
     "REVOKE R1, R2 FROM U2;\n"
     "REVOKE INSERT ON T FROM U2, ROLE R2;\n",
     L::Grants,
     {"GRANT SELECT ON TABLE T TO R1", "GRANT SELECT ON TABLE T TO U2 WITH GRANT OPTION"}},
    {"DdlPrivileges",
     "GRANT CREATE TABLE TO USER U1;\n"
     "GRANT ALTER ANY, DROP ANY PROCEDURE TO U2 WITH GRANT OPTION;\n"
     "GRANT CREATE CHARACTER SET TO U3 GRANTED BY SYSDBA;\n"
     "REVOKE DROP ANY PROCEDURE FROM U2;\n"
     "REVOKE CREATE CHARACTER SET FROM U3;\n",
     L::Grants,
     {"GRANT ALTER ANY PROCEDURE TO U2 WITH GRANT OPTION", "GRANT CREATE TABLE TO U1"}},
    {"BodiesAfterEmptyCreates",
     "SET TERM ^ ;\n"
     "CREATE OR ALTER FUNCTION F (X INTEGER) RETURNS INTEGER AS BEGIN END^\n"
     "CREATE OR ALTER PROCEDURE P AS BEGIN END^\n"
     "ALTER FUNCTION F (X INTEGER) RETURNS INTEGER AS BEGIN RETURN X; END^\n"
     "ALTER PROCEDURE P AS BEGIN EXIT; END^\n"
     "SET TERM ; ^\n",
     L::Procedures,
     {"CREATE FUNCTION F(X INTEGER)\r\n RETURNS INTEGER\r\n AS\r\nBEGIN RETURN X; END",
      "CREATE PROCEDURE P AS\r\nBEGIN EXIT; END"}},
    {"AlteredViews",
     "CREATE TABLE T (A INTEGER, B INTEGER);\n"
     "CREATE VIEW V AS SELECT A FROM T;\n"
     "ALTER VIEW V AS SELECT B FROM T;\n"
     "CREATE OR ALTER VIEW W (X) AS SELECT A FROM T;\n"
     "CREATE OR ALTER VIEW W (Y) AS SELECT B FROM T;\n",
     L::Views,
     {"CREATE VIEW V\r\n AS \r\nSELECT B FROM T",
      "CREATE VIEW W(\r\nY)\r\n AS \r\nSELECT B FROM T"}},
    {"ACollationDroppedAfterItsLastUse",
     "CREATE COLLATION C1 FOR WIN1252 FROM WIN_PTBR CASE INSENSITIVE;\n"
     "CREATE COLLATION C2 FOR WIN1252 FROM WIN_PTBR;\n"
     "DROP COLLATION C1;\n",
     L::Collations,
     {"CREATE COLLATION C2 FOR WIN1252 FROM WIN_PTBR"}},
    {"AnIdentityRestarted",
     "CREATE TABLE T (ID INTEGER GENERATED BY DEFAULT AS IDENTITY, B INTEGER);\n"
     "ALTER TABLE T ALTER COLUMN ID RESTART WITH 10, ALTER ID RESTART;\n",
     L::Tables,
     {"CREATE TABLE T(ID INTEGER GENERATED BY DEFAULT AS IDENTITY,\r\nB INTEGER)"}},
    {"SequenceValues",
     "CREATE SEQUENCE S;\n"
     "ALTER SEQUENCE S RESTART WITH 9 INCREMENT BY 3;\n",
     L::Generators,
     {"CREATE GENERATOR S INCREMENT BY 3"}},
};

// The instantiation prefix names this suite Forms/ScriptState. The plain TEST cases below that
// also say ScriptState therefore form a separate suite and do not use this fixture or its
// parameter.
struct ScriptState : ::testing::TestWithParam<StateCase> {};

TEST_P(ScriptState, TheStructureAfterAllStatements) {
    const StateCase& c = GetParam();
    // Grants are regrouped by grant option while the script runs. In
    // AGrantOptionRevokedFromSomePrivileges U holds SELECT and INSERT with the option and DELETE
    // without it. Revoking the option for SELECT moves SELECT over to DELETE, so the result is one
    // grant of DELETE, SELECT and another of INSERT WITH GRANT OPTION. Columns split the same way:
    // UPDATE (A, B) ends as A without the option and B with it.
    Parsed p(c.script);
    // Checked before the texts, since a statement that was not applied explains a wrong text.
    // EXPECT lets both failures show in one run.
    EXPECT_EQ(Errors(p.parser), std::vector<std::string>{});
    // The vectors must match in full, so a leftover object fails as surely as a missing one. In
    // RevokesInScriptOrder U loses INSERT by a REVOKE and gets it back from the last GRANT, which
    // joins the DELETE and SELECT still held into one grant. Revoking UPDATE on A leaves UPDATE
    // (B), and the role R stays with U2 alone.
    EXPECT_EQ(p.Texts(c.kind), c.texts);
}

// The row's name becomes the test's name. GoogleTest accepts letters, digits and underscores there
// and wants the names unique within the suite, so a new row needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Forms, ScriptState, ::testing::ValuesIn(kStateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rename is kept for the comparer: the column keeps its rows.
TEST(ScriptState, ARenamedColumnRemembersItsFirstName) {
    // T goes from A to B to C, and the first name A has to survive the second rename, not be
    // replaced by B. U goes from X to Y and back to X, so in the end nothing was renamed and no
    // earlier name may remain.
    Parsed p(
        "CREATE TABLE T (A INTEGER);\n"
        "ALTER TABLE T ALTER A TO B;\n"
        "ALTER TABLE T ALTER B TO C;\n"
        "CREATE TABLE U (X INTEGER);\n"
        "ALTER TABLE U ALTER X TO Y;\n"
        "ALTER TABLE U ALTER Y TO X;\n");
    EXPECT_EQ(Errors(p.parser), std::vector<std::string>{});
    // dynamic_cast gives null for a null pointer and for an object of another class, so the ASSERT
    // below covers both.
    auto* t = dynamic_cast<TTblData*>(p.List(L::Tables).Find("T"));
    auto* u = dynamic_cast<TTblData*>(p.List(L::Tables).Find("U"));
    ASSERT_TRUE(t && u);
    EXPECT_EQ(t->Field(0)->ObjName, "C");
    EXPECT_EQ(t->Field(0)->Rare().RenamedFrom, "A");
    // An empty string stands for a column that still has its first name. If X were kept here, the
    // column would count as renamed from X to X.
    EXPECT_EQ(u->Field(0)->Rare().RenamedFrom, "");
}

// A quoted name is a name, whatever word it spells.
TEST(ScriptState, QuotedWordsAsTypesAreDomains) {
    // Both words also have a meaning in the column grammar, as in ALTER B TYPE and COMPUTED BY.
    // The quotes have to make the reader take them as domain names, so B is a column of domain
    // COMPUTED with NOT NULL after it, not the start of a computed column.
    Parsed p(
        "CREATE DOMAIN \"TYPE\" AS INTEGER;\n"
        "CREATE DOMAIN \"COMPUTED\" AS INTEGER;\n"
        "CREATE TABLE T (A \"TYPE\", B \"COMPUTED\" NOT NULL);\n");
    EXPECT_EQ(Errors(p.parser), std::vector<std::string>{});
    auto* t = dynamic_cast<TTblData*>(p.List(L::Tables).Find("T"));
    ASSERT_NE(t, nullptr);
    // ASSERT and not EXPECT, because the lines below index both columns.
    ASSERT_EQ(t->FieldCount(), 2u);
    EXPECT_EQ(t->Field(0)->DomainName, "TYPE");
    EXPECT_EQ(t->Field(1)->DomainName, "COMPUTED");
    EXPECT_FALSE(t->Field(1)->IsComputed());
}

TEST(ScriptState, EveryDescriptionReachesItsObject) {
    // The package is read under the usual terminator because its text holds no inner semicolon.
    // The function's RETURN 1; does, so it needs SET TERM, and the terminator is set back before
    // the COMMENT statements, which end in semicolons.
    Parsed p(
        "CREATE TABLE T (A INTEGER);\n"
        "CREATE VIEW V AS SELECT A FROM T;\n"
        "CREATE PACKAGE PK AS BEGIN END;\n"
        "SET TERM ^ ;\n"
        "CREATE FUNCTION F RETURNS INTEGER AS BEGIN RETURN 1; END^\n"
        "SET TERM ; ^\n"
        "COMMENT ON COLUMN V.A IS 'view column';\n"
        "COMMENT ON PACKAGE PK IS 'package';\n"
        "COMMENT ON FUNCTION F IS 'function';\n");
    EXPECT_EQ(Errors(p.parser), std::vector<std::string>{});
    auto* v = dynamic_cast<TViwData*>(p.List(L::Views).Find("V"));
    ASSERT_NE(v, nullptr);
    // The view is written without a column list, yet COMMENT ON COLUMN V.A needs a column object
    // to hold the text. The count is asserted before that object is indexed.
    ASSERT_EQ(v->Columns.size(), 1u);
    EXPECT_EQ(v->Columns[0]->GetDescription(), "view column");
    // The view still names no column list.
    EXPECT_EQ(v->CreateSQL(), "CREATE VIEW V\r\n AS \r\nSELECT A FROM T");
    EXPECT_EQ(p.List(L::Packages).Find("PK")->GetDescription(), "package");
    // A function is looked up among the procedures, the list both kinds share.
    EXPECT_EQ(p.List(L::Procedures).Find("F")->GetDescription(), "function");
}

// What the reader cannot apply is an error at the statement's place.
struct Unapplied {
    const char* name;
    const char* script;
    // The place is the token where the reader noticed the problem, which is not the same for each
    // statement. DROP TABLE NOPE; gives column 16, the semicolon, because the drop is tried after
    // the statement is read. ALTER TABLE NOPE gives column 13, the name itself, because the table
    // is needed before its actions can be read.
    std::string error;  // line:column text, the line counted after SET SQL DIALECT
};

void PrintTo(const Unapplied& c, std::ostream* os) {
    *os << c.name;
}

const Unapplied kUnapplied[] = {
    {"DropOfAnUnknownTable", "DROP TABLE NOPE;",
     "2:16 DROP of an object the script does not create: NOPE"},
    {"AlterOfAnUnknownTable", "ALTER TABLE NOPE ADD C INTEGER;",
     "2:13 ALTER TABLE of a table the script does not create: NOPE"},
    {"CommentOnAnUnknownTable", "COMMENT ON TABLE NOPE IS 'x';",
     "2:29 COMMENT ON an object the script does not create: NOPE"},
    {"AnUnknownKindOfDdlPrivilege", "GRANT CREATE THING TO U;",
     "2:14 Unknown kind of object of a DDL privilege: THING"},
    {"ARevokeOfNothing", "CREATE TABLE T (A INTEGER);\nREVOKE SELECT ON T FROM U;",
     "3:26 REVOKE of a privilege the script does not grant: GRANT SELECT ON TABLE T TO U"},
    {"ACollationClauseUnknown", "CREATE COLLATION C FOR WIN1252 FROM WIN_PTBR SPACE;",
     "2:46 CREATE COLLATION clause not supported: SPACE"},
    {"ACollationTwice",
     "CREATE COLLATION C FOR WIN1252 FROM WIN_PTBR;\nCREATE COLLATION C FOR WIN1252;",
     "3:18 Duplicate CREATE: C was created before"},
    {"AnAlterTriggerAlone", "ALTER TRIGGER NOT_READ INACTIVE;",
     "2:15 ALTER TRIGGER of a trigger the script does not create: NOT_READ"},
    {"ADescribeOfNothing", "DESCRIBE TABLE NOPE 'x';",
     "2:21 DESCRIBE of an object the script does not create: NOPE"},
    {"ARestartOfAColumnWithoutIdentity",
     "CREATE TABLE T (B INTEGER);\nALTER TABLE T ALTER B RESTART;",
     "3:23 ALTER COLUMN clause not supported: RESTART"},
    {"AGrantOnAll", "GRANT SELECT ON ALL TO U;",
     "2:21 GRANT ... ON ALL is not supported: privileges are granted on one object"},
    {"ARevokeOfTheGrantOptionOnAll", "REVOKE GRANT OPTION FOR ALL ON ALL FROM U;",
     "2:42 REVOKE GRANT OPTION FOR ... ON ALL is not supported: U"},
    {"ARenameOfADomainInUse",
     "CREATE DOMAIN D AS INTEGER;\nCREATE TABLE T (A D);\nALTER DOMAIN D TO D2;",
     "4:19 ALTER DOMAIN TO of a domain in use: D"},
    {"ARenameOfADomainToATakenName",
     "CREATE DOMAIN D AS INTEGER;\nCREATE DOMAIN D2 AS INTEGER;\nALTER DOMAIN D TO D2;",
     "4:19 Duplicate CREATE: D2 was created before"},
};

// A fixture of its own, since a parameterized suite takes one parameter type and these rows carry
// an error where the others carry texts.
struct UnappliedStatement : ::testing::TestWithParam<Unapplied> {};

TEST_P(UnappliedStatement, IsAnErrorAtItsPlace) {
    Parsed p(GetParam().script);
    const std::vector<std::string> errors = Errors(p.parser);
    // front() on an empty vector is undefined, so the test has to stop here when the script was
    // accepted.
    ASSERT_FALSE(errors.empty());
    // Later errors are left out of the comparison: one statement that fails may lead to more
    // messages, and the rows do not fix those.
    EXPECT_EQ(errors.front(), GetParam().error);
}

// These names follow the same GoogleTest rules as those of the state cases, but need to be unique
// only among themselves.
INSTANTIATE_TEST_SUITE_P(Statements, UnappliedStatement, ::testing::ValuesIn(kUnapplied),
                         [](const auto& info) { return std::string(info.param.name); });

// CREATE TABLE's own constraint elements log as elements; a column's
// constraint and one that ALTER TABLE adds log by their kind.
TEST(ScriptState, ConstraintsAndGrantsAreLogged) {
    // The three tables take three paths: P has its key on the column, Q has its constraints as
    // elements of CREATE TABLE, and C gets them from ALTER TABLE. The log writes them all as ALTER
    // TABLE ... ADD, and leaves out the CONSTRAINT part where the script gave no name. Key and key
    // with a capital K differ by path, so the case of the prefix matters.
    Parsed p(
        "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY);\n"
        "CREATE TABLE Q (ID INTEGER NOT NULL, CODE INTEGER, PRIMARY KEY (ID),\n"
        "  CONSTRAINT UQ_Q UNIQUE (CODE));\n"
        "CREATE TABLE C (ID INTEGER NOT NULL, P_ID INTEGER);\n"
        "ALTER TABLE C ADD CONSTRAINT PK_C PRIMARY KEY (ID);\n"
        "ALTER TABLE C ADD CONSTRAINT FK_C FOREIGN KEY (P_ID) REFERENCES P (ID);\n"
        "GRANT SELECT ON C TO U;\n");
    // Each line is searched for by itself, so the log may hold other lines in between and the
    // order is not checked. The search compares a std::string with a C string, which goes by
    // content, and the streamed line tells which one is missing.
    for (const char* line : {
             "Primary key: ALTER TABLE P ADD PRIMARY KEY (ID)",
             "Primary Key: ALTER TABLE Q ADD PRIMARY KEY (ID)",
             "Constraint: ALTER TABLE Q ADD CONSTRAINT UQ_Q UNIQUE (CODE)",
             "Primary key: ALTER TABLE C ADD CONSTRAINT PK_C PRIMARY KEY (ID)",
             "Foreign key 2: ALTER TABLE C ADD CONSTRAINT FK_C FOREIGN KEY (P_ID) REFERENCES P "
             "(ID)",
             "Grant: GRANT SELECT ON TABLE C TO U",
         })
        EXPECT_NE(std::find(p.logs.begin(), p.logs.end(), line), p.logs.end()) << line;
}

}  // namespace
