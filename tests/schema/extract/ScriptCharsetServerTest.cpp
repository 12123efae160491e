// A reference script's character set on the real server: its texts are read
// in the set its SET NAMES declares (the database's when it declares none)
// and reach the database as the database holds them; a character the
// database's set cannot hold stops the reading with the object named.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/schema/extract/ScriptMaster.h"
#include "tests/support/IsqlScript.h"

namespace dbc {
namespace {

struct ScriptCharset : ScriptMaster {};

// Accented texts of every kind that keeps one: a default and a check of a
// domain and of a column, an exception's message, a procedure's literal, a
// description. `a` ... `f` are the accented words in the script's set.
std::string AccentedScript(const std::string& names, const std::vector<std::string>& w) {
    return (names.empty() ? std::string() : "SET NAMES " + names + ";\n") + "/* " + w[0] +
           " */\n"
           "CREATE DOMAIN D_NOME AS VARCHAR(20) DEFAULT '" +
           w[1] + "' CHECK (VALUE <> '" + w[2] +
           "');\n"
           "CREATE TABLE T (ID INTEGER, NOME VARCHAR(20) DEFAULT '" +
           w[3] + "', C D_NOME,\n  CONSTRAINT CK_T CHECK (NOME <> '" + w[2] +
           "'));\n"
           "CREATE EXCEPTION E_ACAO '" +
           w[4] +
           "';\n"
           "SET TERM ^ ;\n"
           "CREATE PROCEDURE P RETURNS (R VARCHAR(20)) AS\nBEGIN\n  R = '" +
           w[5] +
           "';\n  SUSPEND;\nEND^\n"
           "SET TERM ; ^\n"
           "COMMENT ON TABLE T IS '" +
           w[0] + "';\n";
}

const std::vector<std::string> kUtf8Words = {"Tabela de pre\xC3\xA7os",
                                             "Jo\xC3\xA3o",
                                             "\xC3\x82ngela",
                                             "Situa\xC3\xA7\xC3\xA3o",
                                             "A\xC3\xA7\xC3\xA3o inv\xC3\xA1lida",
                                             "Pre\xC3\xA7o \xE2\x82\xAC"};
const std::vector<std::string> kWin1252Words = {
    "Tabela de pre\xE7os",    "Jo\xE3o",      "\xC2ngela", "Situa\xE7\xE3o",
    "A\xE7\xE3o inv\xE1lida", "Pre\xE7o \x80"};

TEST_F(ScriptCharset, AccentedTextsOfAUtf8ScriptReachAWin1252Database) {
    Create();
    Load("CREATE TABLE T (ID INTEGER);", "WIN1252");
    const std::string master = Write("master.sql", AccentedScript("UTF8", kUtf8Words));
    {
        auto s = Compare(master);
        ASSERT_EQ(s->failure, "");
        ASSERT_FALSE(s->c->Changes().empty());
        EXPECT_TRUE(s->c->exec.ExecuteScript()) << s->c->Script();
        EXPECT_EQ(s->c->errors, std::vector<std::string>{});
    }
    // The database holds the words in its own set.
    const std::string ddl = testsupport::ExtractDdl(database->Name());
    for (const std::string& word : kWin1252Words)
        EXPECT_NE(ddl.find(word), std::string::npos) << word << "\n" << ddl;
    ExpectNoChanges(master);
    // Without SET NAMES the script is read in the database's set.
    ExpectNoChanges(Write("plain.sql", AccentedScript("", kWin1252Words)));
}

TEST_F(ScriptCharset, AWin1252ScriptReachesAUtf8Database) {
    Create("UTF8");
    Load(AccentedScript("", kUtf8Words), "UTF8");
    ExpectNoChanges(Write("master.sql", AccentedScript("WIN1252", kWin1252Words)));
}

TEST_F(ScriptCharset, ACharacterTheDatabaseCannotHoldNamesItsObjectAndChangesNothing) {
    Create();
    Load("CREATE TABLE T (ID INTEGER);", "WIN1252");
    const std::string master = Write("master.sql",
                                     "SET NAMES UTF8;\nCREATE TABLE T (ID INTEGER);\n"
                                     "CREATE EXCEPTION E_GREGO 'alfa \xCE\xB1';\n"
                                     "CREATE TABLE T2 (ID INTEGER);\n");
    auto s = Compare(master);
    EXPECT_NE(s->failure.find("Character (bytes CE B1) cannot be held in the database's "
                              "character set WIN1252: exception E_GREGO"),
              std::string::npos)
        << s->failure;
    EXPECT_EQ(s->c->Changes(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::ExtractDdl(database->Name()).find("T2"), std::string::npos);
}

// A Firebird 3 database of no character set, read and changed through a
// connection of none, keeps '?' for every character of its structure's
// texts that is not ASCII: such a character is an error naming its object
// and nothing changes; a script of ASCII texts updates it.
TEST_F(ScriptCharset, ADatabaseOfNoCharacterSetTakesOnlyAsciiTexts) {
    Create("NONE");
    Load("CREATE TABLE T (ID INTEGER);", "NONE");
    {
        auto s = Compare(Write("master.sql", AccentedScript("", kWin1252Words)));
        EXPECT_NE(s->failure.find("Character (bytes E3) cannot be held in the database's "
                                  "character set NONE: domain D_NOME"),
                  std::string::npos)
            << s->failure;
        EXPECT_EQ(s->c->Changes(), std::vector<std::string>{});
    }
    const std::string master =
        Write("ascii.sql", AccentedScript("", {"Tabela de precos", "Joao", "Angela", "Situacao",
                                               "Acao invalida", "Preco"}));
    {
        auto s = Compare(master);
        ASSERT_EQ(s->failure, "");
        EXPECT_TRUE(s->c->exec.ExecuteScript()) << s->c->Script();
        EXPECT_EQ(s->c->errors, std::vector<std::string>{});
    }
    ExpectNoChanges(master);
}

// The generator's script declares SET NAMES UTF8; the WIN1252 database
// holds the same schema as its WIN1252 form loads it.
TEST_F(ScriptCharset, TheGeneratedUtf8ScriptAgainstTheWin1252DatabaseLoadedFromIt) {
    Create();
    ASSERT_NO_FATAL_FAILURE(
        Load(testsupport::Generated("--tables 50 --seed 3 --charset WIN1252"), "WIN1252"));
    const std::string text = testsupport::Generated("--tables 50 --seed 3");
    ASSERT_NE(text.find("SET NAMES UTF8;"), std::string::npos);
    ExpectNoChanges(Write("master.sql", text));
}

// isql -x names the database's set on string columns and parameters; the
// database read live names none.
TEST_F(ScriptCharset, ADumpNamingTheDefaultSetChangesNothing) {
    Create();
    Load(
        "CREATE DOMAIN D_T AS VARCHAR(10);\n"
        "CREATE TABLE T (A VARCHAR(10), B CHAR(2) CHARACTER SET UTF8, C D_T,\n"
        "  D BLOB SUB_TYPE TEXT);\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P (X VARCHAR(10), Y CHAR(1) CHARACTER SET ASCII)\n"
        "RETURNS (Z VARCHAR(20)) AS BEGIN Z = X || Y; SUSPEND; END^\n"
        "SET TERM ; ^\n",
        "WIN1252");
    const testsupport::IsqlResult dump =
        testsupport::RunIsqlArgs({"-x", "-ch", "WIN1252", database->Name()});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Output;
    ASSERT_NE(dump.Output.find("CHARACTER SET WIN1252"), std::string::npos) << dump.Output;
    ExpectNoChanges(Write("dump.sql", dump.Output));
}

// isql -x of a database loaded from the generator's script in either
// encoding, connected in the database's set, read as the master of that
// database. The dump names no set: it is read in the database's.
struct DumpCase {
    std::string scriptCharSet, databaseCharSet;
};

void PrintTo(const DumpCase& c, std::ostream* os) {
    *os << c.scriptCharSet << " script, " << c.databaseCharSet << " database";
}

class IsqlDumps : public ScriptCharset, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(IsqlDumps, ADumpAgainstItsOwnDatabaseChangesNothing) {
    const DumpCase& c = GetParam();
    Create(c.databaseCharSet);
    std::string text = testsupport::AsIsqlDumpsIt(
        testsupport::Generated("--tables 250 --seed 1 --charset " + c.scriptCharSet));
    // The generator gives its WIN1252 collation to columns of the default
    // set too, which a UTF8 column cannot take: in a UTF8 database it stays
    // only where the line names WIN1252.
    if (c.databaseCharSet != "WIN1252") {
        std::string kept, line;
        for (std::istringstream in(text); std::getline(in, line); kept += line + "\n") {
            const std::string collate = " COLLATE WIN_PTBR";
            const auto at = line.find(collate);
            if (at != std::string::npos && line.find("CHARACTER SET WIN1252") == std::string::npos)
                line.erase(at, collate.size());
        }
        text = kept;
    }
    ASSERT_NO_FATAL_FAILURE(Load(text, c.scriptCharSet));
    const testsupport::IsqlResult dump =
        testsupport::RunIsqlArgs({"-x", "-ch", c.databaseCharSet, database->Name()});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Output;
    ExpectNoChanges(Write("dump.sql", dump.Output));
}

INSTANTIATE_TEST_SUITE_P(ScriptCharset, IsqlDumps,
                         ::testing::Values(DumpCase{"WIN1252", "WIN1252"},
                                           DumpCase{"UTF8", "WIN1252"}, DumpCase{"UTF8", "UTF8"}),
                         [](const auto& info) {
                             return info.param.scriptCharSet + "ScriptInto" +
                                    info.param.databaseCharSet;
                         });

}  // namespace
}  // namespace dbc
