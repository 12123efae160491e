// A database read live, written out as the whole-structure script, and that
// script run into a new database: reading the new one gives the same
// structure, so comparing the two makes no change.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "schema/extract/IBDBExtract.h"
#include "schema/model/DBStructure.h"
#include "tests/support/Isql.h"
#include "tests/support/SchemaRoundTrip.h"
#include "tests/support/ScratchDatabase.h"

namespace dbc {
namespace {

using testsupport::Comparison;
using testsupport::LiveSide;

struct WholeScriptRoundTrip : ::testing::Test {
    testsupport::ScratchDatabase original;
    // The copy is made by the script's own CREATE DATABASE.
    testsupport::ScratchDatabaseFolder copyFolder;
    std::string copy = copyFolder.Database("copy.fdb");

    // Loads `text` into the original database with isql.
    void Load(const std::string& text) {
        const std::string load = original.FolderPath() + "/load.sql";
        std::ofstream(load, std::ios::binary)
            << "SET NAMES WIN1252;\nCONNECT '" << original.Name() << "';\n"
            << text;
        const testsupport::IsqlRun run = testsupport::RunIsql(load);
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }

    // The original read live and written as the whole-structure script, its
    // header naming the copy.
    std::string WholeScript() {
        LiveSide live(original.Name());
        TDBStructure structure;
        TIBDBExtract x;
        std::vector<std::string> errors;
        x.SetDBCConnection(&live.connection);
        x.SetDBStructure(&structure);
        x.SetOnErrorMessage([&errors](TObject*, const std::string& t) { errors.push_back(t); });
        EXPECT_TRUE(x.ExtractDatabase());
        EXPECT_EQ(errors, std::vector<std::string>{});
        TObjs& objs = *structure.Objs();
        objs.ConnectionOptions.DatabaseName = copy;
        std::vector<std::string> lines;
        objs.WriteScript(lines);
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text + "COMMIT;\r\n";
    }

    // Runs the whole script, which creates the copy, and compares the
    // original (master) with the copy (target), both read live.
    void ExpectTheCopyEqualsTheOriginal() {
        const std::string script = WholeScript();
        ASSERT_NE(script.find("CREATE DATABASE '" + copy + "'"), std::string::npos) << script;
        const std::string path = copyFolder.Path() + "/whole.sql";
        std::ofstream(path, std::ios::binary) << script;
        const testsupport::IsqlRun run = testsupport::RunIsql(path);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(run.output.find("Statement failed"), std::string::npos) << run.output;

        LiveSide masterSide(original.Name()), targetSide(copy);
        TIBDBExtract master, target;
        master.SetDBCConnection(&masterSide.connection);
        target.SetDBCConnection(&targetSide.connection);
        Comparison c(master, target, targetSide.connection);
        EXPECT_EQ(c.Run(), "");
        EXPECT_EQ(c.Changes(), std::vector<std::string>{}) << c.Script();
    }

    // The whole script read back as the reference script of the original:
    // nothing to change.
    void ExpectTheScriptAsMasterChangesNothing() {
        const std::string path = copyFolder.Path() + "/whole.sql";
        std::ofstream(path, std::ios::binary) << WholeScript();
        testsupport::ExpectTheScriptChangesNothing(path, original.Name());
    }
};

// The collation is written before the domain and the column that use it.
// Run only on request: the test server crashed in its ICU library while ICU
// collations were made beside the other server tests.
TEST_F(WholeScriptRoundTrip, DISABLED_AUserCollationInUse) {
    const std::string text =
        "CREATE COLLATION C_PTBR FOR UTF8 FROM UNICODE CASE INSENSITIVE 'LOCALE=pt_BR';\n"
        "CREATE DOMAIN D_NAME AS VARCHAR(20) CHARACTER SET UTF8 COLLATE C_PTBR;\n"
        "CREATE TABLE T (A D_NAME, B VARCHAR(10) CHARACTER SET UTF8 COLLATE C_PTBR);\n"
        "COMMIT;\n";
    ASSERT_NO_FATAL_FAILURE(Load(text));
    ExpectTheCopyEqualsTheOriginal();
    ExpectTheScriptAsMasterChangesNothing();
}

// A collation of the database's own single-byte set, which the server
// builds without ICU.
TEST_F(WholeScriptRoundTrip, ASingleByteUserCollationInUse) {
    const std::string text =
        "CREATE COLLATION C_PTBR FOR WIN1252 FROM WIN_PTBR NO PAD CASE SENSITIVE;\n"
        "CREATE DOMAIN D_NAME AS VARCHAR(20) CHARACTER SET WIN1252 COLLATE C_PTBR;\n"
        "CREATE TABLE T (A D_NAME, B VARCHAR(10) COLLATE C_PTBR);\n"
        "COMMENT ON COLLATION C_PTBR IS 'ordem';\n"
        "COMMIT;\n";
    ASSERT_NO_FATAL_FAILURE(Load(text));
    ExpectTheCopyEqualsTheOriginal();
    ExpectTheScriptAsMasterChangesNothing();
}

TEST_F(WholeScriptRoundTrip, TheEmployeeScriptAsTheMaster) {
    const std::string text = testsupport::EmployeeScript();
    ASSERT_FALSE(text.empty());
    ASSERT_NO_FATAL_FAILURE(Load(text));
    ExpectTheScriptAsMasterChangesNothing();
}

TEST_F(WholeScriptRoundTrip, TheEmployeeDatabase) {
    const std::string text = testsupport::EmployeeScript();
    ASSERT_FALSE(text.empty());
    ASSERT_NO_FATAL_FAILURE(Load(text));
    ExpectTheCopyEqualsTheOriginal();
}

TEST_F(WholeScriptRoundTrip, TheGeneratedPointOfSaleDatabase) {
    const std::string text = testsupport::Generated("--tables 250 --seed 1 --charset WIN1252");
    ASSERT_FALSE(text.empty());
    ASSERT_NO_FATAL_FAILURE(Load(text));
    ExpectTheCopyEqualsTheOriginal();
}

}  // namespace
}  // namespace dbc
