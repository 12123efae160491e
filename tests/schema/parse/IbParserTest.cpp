/*
 * Feeds short SQL scripts to the parser and compares what comes out: the reported statements, the
 * errors with their positions, and the options, descriptions and grants left behind. Most tests go
 * through ScriptParse, whose parser fills a structure's container and appends an event per
 * reported statement. Grants are caught in an overridden hook instead, and the body and name tests
 * drive the tokenizer level through TokenParser. Two parameterized suites hold tables of broken
 * input; the second works without a container and calls SetSourceText and ParseStatements itself.
 * The error lists are compared whole and in order, so a lost or added follow-on error fails too.
 */
#include <gtest/gtest.h>

#include "schema/model/DBStructure.h"
#include "schema/model/StopFlag.h"
#include "schema/model/TextHelpers.h"
#include "tests/schema/parse/ParserTestSupport.h"

namespace {

using namespace parsetest;
using K = TDbObject;
using O = TDbOperation;
using S = TStatType;
using V = TIBSQLServerVersionType;

// A script parsed into a structure's container, with its statements.
struct ScriptParse {
    TDBStructure structure;
    TIbParser parser;
    // CollectEvents leaves a reference to this vector in the parser, so a ScriptParse must stay
    // where it was built. A copy's parser would still append to the vector of the first one.
    std::vector<Event> events;

    explicit ScriptParse(V version = V::st_Firebird_30) {
        parser.IBServerOptions.SQLServerVersion = version;
        // The handler swallows the texts; the tests read the same errors back from parser.Messages
        // through Errors.
        parser.OnErrorMessage = [](TObject*, const std::string&) {};
        CollectEvents(parser, events);
    }
    // Nothing is cleared here: a second call appends to the same events and works on the same
    // structure. Tests that parse twice rely on the objects of the first run still being there.
    void Parse(const std::string& text) { parser.ParseScript(TextToLines(text), structure.Objs()); }
};

TEST(IbParser, CommentsOnlyGiveNothing) {
    ScriptParse p;
    p.Parse("/* header */\n\n-- nothing here\n");
    EXPECT_TRUE(p.events.empty());
    // Counts messages of all kinds, where Errors would keep only those of KindError, so a mere
    // hint would fail this too.
    EXPECT_EQ(p.parser.Messages.Count(), 0u);
}

TEST(IbParser, ReportsEachStatementWithItsSourceText) {
    ScriptParse p;
    // Only the statements count here: the objects they name are not read.
    p.parser.StructureErrors = false;
    p.Parse(
        "SET SQL DIALECT 3;\n"
        "SET NAMES WIN1252;\n"
        "SET AUTODDL OFF;\n"
        "SET BLOBFILE 'b.lob';\n"
        "SET GENERATOR G1 TO -5;\n"
        "SET STATISTICS INDEX IX1;\n"
        "SET PLANONLY ON;\n"
        "INSERT INTO T1 (A) VALUES ('x;y') /* tail */ ;\n"
        "UPDATE T1 SET A = 1;\n"
        "DELETE FROM T1 WHERE A = 2;\n"
        "SELECT * FROM T1;\n"
        "COMMIT WORK;\n"
        "COMMIT;\n"
        "DROP TABLE T1;\n"
        "DROP SEQUENCE G1;\n"
        "DROP DOMAIN D1;\n"
        "REVOKE ALL ON T1 FROM R1;\n"
        "EXECUTE PROCEDURE P1;\n"
        "RECONNECT;\n");
    EXPECT_EQ(Errors(p.parser), std::vector<std::string>{});
    // Nineteen statements give sixteen events: the two COMMITs and EXECUTE PROCEDURE report none.
    // The text runs from the first word to the last token before the terminator, so the semicolon
    // inside 'x;y' stays while the tail comment and the blank before the ; are cut off.
    const std::vector<Event> expected = {
        {"SET SQL DIALECT 3", S::stSqlDialect, "3", K::dboUnknown, O::odbSet, ""},
        {"SET NAMES WIN1252", S::stSetNames, "WIN1252", K::dboUnknown, O::odbSet, ""},
        {"SET AUTODDL OFF", S::stSet, "", K::dboUnknown, O::odbSet, ""},
        {"SET BLOBFILE 'b.lob'", S::stSetBlobFile, "b.lob", K::dboUnknown, O::odbSet, ""},
        {"SET GENERATOR G1 TO -5", S::stStatement, "G1", K::dboGenerator, O::odbAlter, ""},
        {"SET STATISTICS INDEX IX1", S::stStatement, "IX1", K::dboIndex, O::odbSet, ""},
        {"SET PLANONLY ON", S::stSet, "", K::dboUnknown, O::odbSet, ""},
        {"INSERT INTO T1 (A) VALUES ('x;y')", S::stInsert, "T1", K::dboTable, O::odbInsert, ""},
        {"UPDATE T1 SET A = 1", S::stUpdate, "T1", K::dboTable, O::odbUpdate, ""},
        {"DELETE FROM T1 WHERE A = 2", S::stDelete, "T1", K::dboTable, O::odbDelete, ""},
        {"SELECT * FROM T1", S::stSelect, "", K::dboUnknown, O::odbUnknown, ""},
        {"DROP TABLE T1", S::stStatement, "T1", K::dboTable, O::odbDrop, ""},
        {"DROP SEQUENCE G1", S::stStatement, "G1", K::dboGenerator, O::odbDrop, ""},
        {"DROP DOMAIN D1", S::stStatement, "D1", K::dboDomain, O::odbDrop, ""},
        {"REVOKE ALL ON T1 FROM R1", S::stStatement, "", K::dboGrant, O::odbDrop, ""},
        {"RECONNECT", S::stReconnect, "", K::dboUnknown, O::odbUnknown, ""},
    };
    EXPECT_EQ(p.events, expected);
    // The SET statements also change state: AUTODDL switches a flag of the parser, and the dialect
    // reaches the options of the container that was passed to ParseScript.
    EXPECT_FALSE(p.parser.AutoDDL);
    EXPECT_EQ(p.structure.Objs()->IBServerOptions.SQLDialect, 3);
    // SET NAMES names the set of the script's texts, not the database's.
    EXPECT_EQ(p.structure.Objs()->IBServerOptions.DBCharSet(), "");
}

// Words that are no keywords for Firebird 3 still start and carry their
// statements.
TEST(IbParser, Firebird30IdentifierWordsStillParse) {
    ScriptParse p;
    p.parser.StructureErrors = false;
    p.Parse(
        "SET GENERATOR G1 TO 7;\n"
        "DECLARE EXTERNAL FUNCTION F1 INTEGER RETURNS INTEGER BY VALUE\n"
        "  ENTRY_POINT 'f1' MODULE_NAME 'm1';\n"
        "CREATE DESCENDING INDEX IX1 ON T1 COMPUTED BY (UPPER(A));\n"
        "CREATE DOMAIN D1 AS INTEGER;\n"
        "CREATE SEQUENCE S1;\n"
        "CREATE EXCEPTION E1 'x';\n"
        "CREATE ROLE R1;\n"
        "CREATE TABLE T2 (A TYPE OF COLUMN T1.A);\n"
        "COMMENT ON DOMAIN D1 IS 'd';\n"
        "COMMENT ON PROCEDURE PARAMETER P1.A IS 'p';\n"
        "COMMIT WORK;\n");
    EXPECT_EQ(Errors(p.parser), std::vector<std::string>{});
    // Eleven statements leave eight pairs, because both COMMENT ON statements and the COMMIT raise
    // no event. A SEQUENCE is reported as dboGenerator, the same kind as in SET GENERATOR.
    std::vector<std::pair<std::string, TDbObject>> named;
    for (const auto& e : p.events)
        named.emplace_back(e.name, e.kind);
    EXPECT_EQ(named, (std::vector<std::pair<std::string, TDbObject>>{{"G1", K::dboGenerator},
                                                                     {"F1", K::dboFunction},
                                                                     {"IX1", K::dboIndex},
                                                                     {"D1", K::dboDomain},
                                                                     {"S1", K::dboGenerator},
                                                                     {"E1", K::dboException},
                                                                     {"R1", K::dboRole},
                                                                     {"T2", K::dboTable}}));
}

TEST(IbParser, SetTermBlocksKeepTheirBodies) {
    ScriptParse p;
    // Each SET TERM is closed by the terminator in force before it, so the second ends with ^ and
    // the third with !!. The ; in the string and the ^ in the comment must not end the procedure.
    p.Parse(
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P1 AS\nBEGIN\n  X = ';';\n  /* ^ */ Y = 1;\nEND^\n"
        "SET TERM !! ^\n"
        "CREATE TRIGGER T1 FOR T BEFORE INSERT AS BEGIN X = 1; END !!\n"
        "SET TERM ; !!\n"
        "COMMIT;\n");
    EXPECT_EQ(Errors(p.parser), std::vector<std::string>{});
    // An ASSERT, because the lines below index the vector and would read past its end if an event
    // were missing.
    ASSERT_EQ(p.events.size(), 2u);
    // The script was split at \n, yet the reported text has CR LF between its lines, so expected
    // texts of several lines must be written with \r\n.
    EXPECT_EQ(p.events[0],
              (Event{"CREATE PROCEDURE P1 AS\r\nBEGIN\r\n  X = ';';\r\n  /* ^ */ Y = 1;\r\nEND",
                     S::stStatement, "P1", K::dboProcedure, O::odbCreate, ""}));
    EXPECT_EQ(p.events[1].sql, "CREATE TRIGGER T1 FOR T BEFORE INSERT AS BEGIN X = 1; END");
    EXPECT_EQ(p.parser.Terminator, ";");
}

TEST(IbParser, SetTermWithoutNewTerminatorIsAnErrorAndKeepsTheOld) {
    ScriptParse p;
    p.Parse("SET TERM ;\nCOMMIT;\n");
    // The error stands at the word TERM, column 5, not at the ; in column 10. The COMMIT after it
    // adds no second error, which shows that the ; still ends statements.
    EXPECT_EQ(Errors(p.parser),
              std::vector<std::string>{"1:5 SET TERM without a new terminator; \";\" stays."});
    EXPECT_EQ(p.parser.Terminator, ";");
}

TEST(IbParser, EachRunStartsWithTheDefaultTerminator) {
    ScriptParse p;
    // The first run leaves ^ in force. If the second began with it, the ; after COMMIT would not
    // end that statement.
    p.Parse("SET TERM ^ ;\n");
    EXPECT_EQ(p.parser.Terminator, "^");
    p.Parse("COMMIT;\n");
    EXPECT_EQ(Errors(p.parser), std::vector<std::string>{});
}

TEST(IbParser, CreateDatabaseFillsTheConnectionOptions) {
    ScriptParse p;
    p.Parse(
        "CREATE DATABASE 'localhost:/db/x.fdb' USER 'SYSDBA' PASSWORD 'secret' ROLE 'R1'\n"
        "  PAGE_SIZE = 8192 DEFAULT CHARACTER SET win1252 COLLATION WIN_PTBR;\n");
    EXPECT_EQ(Errors(p.parser), std::vector<std::string>{});
    // The options are checked in the container; the parser keeps ConnectionOptions of its own,
    // which the CONNECT test reads.
    const TObjs& objs = *p.structure.Objs();
    EXPECT_EQ(objs.ConnectionOptions.DatabaseName, "localhost:/db/x.fdb");
    EXPECT_EQ(objs.ConnectionOptions.UserName, "SYSDBA");
    EXPECT_EQ(objs.ConnectionOptions.Password, "secret");
    EXPECT_EQ(objs.ConnectionOptions.RoleName, "R1");
    EXPECT_EQ(objs.IBServerOptions.DatabaseOptions().PageSize, 8192);
    // The script writes win1252 in lower case, and the name arrives in upper case. Unlike SET
    // NAMES, the clause of CREATE DATABASE does set the character set of the database.
    EXPECT_EQ(objs.IBServerOptions.DBCharSet(), "WIN1252");
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0].type, S::stCreateDb);
    EXPECT_EQ(p.events[0].name, "localhost:/db/x.fdb");
}

TEST(IbParser, ConnectWithUnknownClauseIsAnError) {
    ScriptParse p;
    p.Parse("CONNECT 'x.fdb' FOO;\n");
    // FOO starts at column 17 and is reported as an unknown clause. The ; at column 20 is then met
    // where a statement is expected, which gives the second error. The database name read before
    // the error is kept.
    EXPECT_EQ(Errors(p.parser),
              (std::vector<std::string>{"1:17 Unknown token in DB-declaration.",
                                        "1:20 Missing/unknown: DDL-statement: <Terminator>"}));
    EXPECT_EQ(p.parser.ConnectionOptions.DatabaseName, "x.fdb");
}

struct BadStatement {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    std::string script;
    std::vector<std::string> errors;
};

class BadStatements : public ::testing::TestWithParam<BadStatement> {};

TEST_P(BadStatements, AreRecordedWithTheirPlace) {
    ScriptParse p;
    // Keeps errors about objects that the empty structure lacks out of the lists, leaving those of
    // the syntax.
    p.parser.StructureErrors = false;
    p.Parse(GetParam().script);
    EXPECT_EQ(Errors(p.parser), GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    IbParser, BadStatements,
    ::testing::Values(
        BadStatement{
            "UnknownWord",
            "FOO;\nCOMMIT;",
            {"1:1 Unknown statement: <Ident>", "1:4 Missing/unknown: DDL-statement: <Terminator>"}},
        BadStatement{"UnknownAlter",
                     "ALTER FOO BAR;",
                     {"1:7 Unknown ALTER statement.", "1:7 Unknown statement: <Ident>",
                      "1:11 Unknown statement: <Ident>",
                      "1:14 Missing/unknown: DDL-statement: <Terminator>"}},
        BadStatement{
            "UnknownCreate",
            "CREATE 1;",
            {"1:8 Unknown CREATE-statement", "1:8 Missing/unknown: DDL-statement: <Integer value>",
             "1:9 Missing/unknown: DDL-statement: <Terminator>"}},
        BadStatement{"AutoDdlWithoutOnOff",
                     "SET AUTODDL MAYBE;",
                     {"1:13 Missing: ON/OFF in \"SET AUTODDL...\""}},
        BadStatement{"UnknownDrop", "DROP THING X;", {"1:6 Unknown DROP statement"}},
        BadStatement{"BadDialect", "SET SQL DIALECT 7;", {"1:17 Invalid SQL dialect: 7"}},
        BadStatement{
            "InvalidCommentText", "COMMENT ON TABLE T IS 5;", {"1:23 Invalid comment text"}},
        BadStatement{"StatementAfterBadCharStillRead",
                     "COMMIT ! ;\nFOO;",
                     {"1:8 Invalid char in source text: \"!\".", "2:1 Unknown statement: <Ident>",
                      "2:4 Missing/unknown: DDL-statement: <Terminator>"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A table object of the tests: listed with the tables.
class TestTable : public TDbObj {
  public:
    // The container may be null: the ReadBody test needs just an object that can receive a Source.
    TestTable(TObjs* objs, const std::string& name) : TDbObj(objs) {
        ObjType = TDbObject::dboTable;
        ObjName = name;
    }
    TKindList KindList() const override { return TKindList::Tables; }
};

TEST(IbParser, DescriptionsReachTheirObjects) {
    ScriptParse p;
    // Declared with the base type because AddObject is handed the unique_ptr itself, not a
    // temporary converted from a derived one. The raw pointer is taken first, since the call may
    // empty the variable.
    std::unique_ptr<TDbObj> table = std::make_unique<TestTable>(p.structure.Objs(), "T1");
    TDbObj* t1 = table.get();
    ASSERT_TRUE(p.structure.Objs()->AddObject(table, true));
    p.Parse("COMMENT ON TABLE T1 IS 'first';\nDESCRIBE TABLE T1 'second';\n");
    EXPECT_EQ(Errors(p.parser), std::vector<std::string>{});
    EXPECT_EQ(t1->GetDescription(), "second");
    // Both statements set the description, the later one winning, but only DESCRIBE raises an
    // event.
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0], (Event{"DESCRIBE TABLE T1 'second'", S::stDescription, "T1", K::dboTable,
                                  O::odbDescription, ""}));
    // NULL clears a description; it is read back as an empty string.
    p.Parse("COMMENT ON TABLE T1 IS NULL;\n");
    EXPECT_EQ(t1->GetDescription(), "");
}

// Collects the grants instead of building grant objects.
class GrantParser : public TIbParser {
  public:
    std::vector<TParsedGrant> grants;

  protected:
    // The base method is not called, so a grant stays as it was parsed and the test can run
    // without a container.
    void AddParsedGrant(TParsedGrant& grant) override { grants.push_back(grant); }
};

TEST(IbParser, GrantForms) {
    GrantParser parser;
    parser.IBServerOptions.SQLServerVersion = V::st_Firebird_30;
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.ParseScript(
        TextToLines("GRANT ALL ON T1 TO R1;\n"
                    "GRANT SELECT, UPDATE (A, B) ON TABLE T1 TO PROCEDURE P1 WITH GRANT OPTION;\n"
                    "GRANT USAGE ON SEQUENCE G1 TO ROLE R1;\n"
                    "GRANT EXECUTE ON FUNCTION F1 TO PACKAGE K1;\n"
                    "GRANT R1 TO USER U1 WITH ADMIN OPTION;\n"
                    "GRANT SELECT ON IBE$LOG TO U1;\n"),
        nullptr);
    EXPECT_EQ(Errors(parser), std::vector<std::string>{});
    ASSERT_EQ(parser.grants.size(), 6u);
    const auto& all = parser.grants[0].Fields;
    EXPECT_EQ(all.Privileges.to_ulong(), 0b1011110u);  // INSERT UPDATE DELETE SELECT REFERENCES
    EXPECT_EQ(all.ObjectName, "T1");
    // R1 was written without a kind word, and such a grantee counts as a user, whatever its name
    // suggests.
    EXPECT_EQ(all.GranteeKind, K::dboUser);
    // The columns are UPDATE's; SELECT is on the whole table.
    const auto& cols = parser.grants[1].Fields;
    EXPECT_EQ(cols.Columns, std::vector<std::string>{});
    // 0b10000 is bit 4, SELECT. In ColumnPrivileges the 2 is the number of UPDATE in the same
    // counting, so a privilege limited to columns is absent from the bit set. The ALL above has
    // bits 1, 2, 3, 4 and 6.
    EXPECT_EQ(cols.Privileges.to_ulong(), 0b10000u);
    using ColumnPrivileges = std::vector<std::pair<int, std::vector<std::string>>>;
    EXPECT_EQ(parser.grants[1].ColumnPrivileges, (ColumnPrivileges{{2, {"A", "B"}}}));
    EXPECT_EQ(cols.ObjectKind, K::dboTable);
    EXPECT_EQ(cols.GranteeKind, K::dboProcedure);
    EXPECT_EQ(cols.GrantOption, 1);
    EXPECT_EQ(parser.grants[1].GrantCategory, TCmpObjType::coObjGrant);
    // USAGE is a numbered privilege and must be found as a bit, not by name in OtherPrivileges.
    EXPECT_EQ(parser.grants[2].OtherPrivileges, std::vector<std::string>{});
    EXPECT_TRUE(parser.grants[2].Fields.Privileges.test(43));  // USAGE
    EXPECT_EQ(parser.grants[2].Fields.ObjectKind, K::dboGenerator);
    EXPECT_EQ(parser.grants[2].Fields.GranteeKind, K::dboRole);
    EXPECT_EQ(parser.grants[3].Fields.GranteeKind, K::dboPackage);
    // When a role is granted, the role takes the place of the object, and WITH ADMIN OPTION sets
    // the same field as WITH GRANT OPTION.
    const auto& role = parser.grants[4].Fields;
    EXPECT_EQ(role.ObjectKind, K::dboRole);
    EXPECT_EQ(role.Grantee, "U1");
    EXPECT_EQ(role.GrantOption, 1);
    // Without a container nothing tells the IBE$ objects apart.
    EXPECT_EQ(parser.grants[5].Fields.ObjectName, "IBE$LOG");
}

TEST(IbParser, StopFlagEndsTheParseWithAnError) {
    ScriptParse p;
    StopFlag = true;
    p.Parse("COMMIT;\n");
    // The flag lives outside the parser, so it is reset before the check; left on, it would stop
    // the parses of later tests in the same process.
    StopFlag = false;
    EXPECT_EQ(Errors(p.parser),
              std::vector<std::string>{"1:1 Parse stopped before the end of the script."});
}

TEST(IbParser, ReadBodyStopsAtTheTerminatorInCode) {
    TokenParser parser;
    parser.SetTerminator("^");
    // The terminator appears in a string, a line comment and a block comment before it stands in
    // code; only the last one may end the body.
    parser.SetSourceText(" BEGIN x = '^'; -- ^\n /* ^ */ END ^ next");
    TestTable obj(nullptr, "P");
    // The body begins at BEGIN and ends at END: the blanks before and after it are not part of
    // Source.
    parser.ReadBody(&obj, -1);
    // The body's line breaks become CR LF, as a body read back from the
    // server has them.
    EXPECT_EQ(obj.Source, "BEGIN x = '^'; -- ^\r\n /* ^ */ END");
    // ReadBody stops on the terminator without stepping over it, so the caller has to do that.
    EXPECT_EQ(parser.TokenKind, tk::Terminator);
}

TEST(IbParser, NameTextQuotesInDialect3Only) {
    // Unquoted names are folded to upper case by the server, so Clientes needs quotes to keep its
    // letters and VALUE needs them as a keyword, while CLIENTES can stand bare. In dialect 1
    // double quotes mark strings, so nothing is quoted there.
    TokenParser parser(V::st_FireBird_15, 3);
    EXPECT_EQ(parser.NameText("Clientes"), "\"Clientes\"");
    EXPECT_EQ(parser.NameText("VALUE"), "\"VALUE\"");
    EXPECT_EQ(parser.NameText("CLIENTES"), "CLIENTES");
    parser.IBServerOptions.SQLDialect = 1;
    EXPECT_EQ(parser.NameText("Clientes"), "Clientes");
}

}  // namespace

namespace {

// Inputs that end inside a statement, a literal or a comment: the loop
// reaches the end of the source and says what is wrong.
struct EdgeInput {
    const char* name;
    // A std::string and not a char pointer, because one input holds zero bytes and is built with
    // an explicit length of 6.
    std::string script;
    std::vector<std::string> errors;
};

class EdgeInputs : public ::testing::TestWithParam<EdgeInput> {};

TEST_P(EdgeInputs, EndAtTheEndOfTheSourceWithTheirErrors) {
    TIbParser parser;
    parser.IBServerOptions.SQLServerVersion = V::st_Firebird_30;
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.SetSourceText(GetParam().script);
    parser.ParseStatements();
    // Shows that the loop ended by running out of source and did not give up earlier.
    EXPECT_TRUE(parser.AtEnd());
    EXPECT_EQ(Errors(parser), GetParam().errors);
}

// An error at the end of the source stands one column past the last character: INPUT has five, so
// column 6. An unterminated string is placed at its opening quote instead, column 8 in SELECT '.
// Missing parts are reported one after another without giving up: the GRANT input is 22 characters
// long and gives six errors, all at column 23, from the closing parenthesis to the terminator.
INSTANTIATE_TEST_SUITE_P(
    IbParser, EdgeInputs,
    ::testing::Values(
        EdgeInput{
            "SetTermAtEnd",
            "SET TERM",
            {"1:5 SET TERM without a new terminator; \";\" stays.", "1:9 Missing: <TERM> (<EOF>)"}},
        EdgeInput{"SetTermNewOnlyAtEnd", "SET TERM ^", {"1:11 Missing: <TERM> (<EOF>)"}},
        EdgeInput{"InputAtEnd", "INPUT", {"1:6 Missing: <String value> (<EOF>)"}},
        EdgeInput{"QuoteAtEnd", "SELECT '", {"1:8 Unterminated string: '"}},
        EdgeInput{"CommentStartAtEnd", "COMMIT; /", {"1:9 Missing/unknown: DDL-statement: </>"}},
        EdgeInput{"ByteStringAtEnd", "SELECT X'", {"1:9 Unterminated string: '"}},
        EdgeInput{"HexPrefixAtEnd", "SELECT 0x", {"1:8 Invalid number: 0x"}},
        EdgeInput{"IntroducerAlone", "SELECT _", {}},
        EdgeInput{"ConnectAtEnd", "CONNECT", {"1:8 Missing: <String value> (<EOF>)"}},
        EdgeInput{"GrantAtEnd",
                  "GRANT SELECT, UPDATE (",
                  {"1:23 Missing: <)> (<EOF>)", "1:23 Missing: ON (<EOF>)",
                   "1:23 Missing: <Ident> (<EOF>)", "1:23 Missing: TO (<EOF>)",
                   "1:23 Missing: <Ident> (<EOF>)", "1:23 Missing: <TERM> (<EOF>)"}},
        EdgeInput{"CommentOnAtEnd",
                  "COMMENT ON COLUMN T.",
                  {"1:21 Missing: <Ident> (<EOF>)", "1:21 Missing: IS (<EOF>)",
                   "1:21 Invalid comment text", "1:21 Missing: <TERM> (<EOF>)"}},
        EdgeInput{"DescribeAtEnd",
                  "DESCRIBE FIELD F",
                  {"1:17 Unknown DESCRIBE statement.", "1:17 Missing: <String value> (<EOF>)",
                   "1:17 Missing: <TERM> (<EOF>)"}},
        EdgeInput{"CreateOrAtEnd",
                  "CREATE OR",
                  {"1:10 Missing: ALTER (<EOF>)", "1:10 Unknown ALTER-statement"}},
        EdgeInput{
            "NulBytes",
            std::string("\0\0SET\0", 6),
            {"1:1 Invalid char in source text: \"#0\".", "1:2 Invalid char in source text: \"#0\".",
             "1:6 Invalid char in source text: \"#0\"."}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
