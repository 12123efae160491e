/*
 * Runs the script extractor on small files in a scratch folder and checks what it returns, reports
 * and keeps. SetScriptFileName names the files, ExtractDatabase loads and parses them in that
 * order, and the outcome is a bool, with the reasons sent to the error handler and also kept in
 * Messages(). Most tests share a Fixture that sets the structure first and records errors and
 * parsed files. Server options have to be on the structure before the run, since the parser takes
 * them from there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "schema/extract/IBScriptExtract.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "schema/parse/IbParser.h"
#include "tests/support/ExampleScripts.h"
#include "tests/support/ScratchFolder.h"

using namespace dbc;

namespace {

using testsupport::ReadGzip;

// A script extractor on a structure, with scripts written into a folder of
// its own.
struct Fixture {
    // Both handlers capture this, so a Fixture has to stay where it was built; a copy's handlers
    // would still write into the first one's vectors.
    Fixture() : folder("script-extract") {
        x.Name = "Master";
        x.SetDBStructure(&structure);
        x.SetOnErrorMessage([this](TObject*, const std::string& t) { errors.push_back(t); });
        // The log carries other lines too, so just those with the prefix "Parse file: " count. The
        // prefix is 12 characters long, and substr(12) leaves the bare path.
        x.SetOnLogNextLine([this](TObject*, const std::string& t) {
            if (t.starts_with("Parse file: "))
                parsed.push_back(t.substr(12));
        });
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = folder.Path() + "/" + name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the path is handed to the extractor. Binary mode keeps the \r\n of a script as written.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Declared first and so destroyed last, after the extractor that reads from it.
    testsupport::ScratchFolder folder;
    TDBStructure structure;
    TIBScriptExtract x;
    std::vector<std::string> errors;
    std::vector<std::string> parsed;
};

TEST(ScriptExtract, AMissingFileFails) {
    Fixture f;
    const std::string path = f.Write("gone.sql", "CREATE GENERATOR G;\n");
    f.x.SetScriptFileName(path);
    // The name is resolved to a file while the file still exists. The removal comes after that, so
    // the run fails on loading it and not on an empty list, as it does for g below.
    ASSERT_EQ(f.x.ScriptFiles(), std::vector<std::string>{path});
    std::filesystem::remove(path);
    EXPECT_FALSE(f.x.ExtractDatabase());
    EXPECT_EQ(f.errors, std::vector<std::string>{"File not found: " + path});
    ASSERT_EQ(f.x.Messages().Count(), 1u);
    EXPECT_EQ(f.x.Messages().Items(0).Text, "File not found: " + path);

    // Named but never there: no file to read at all.
    Fixture g;
    g.x.SetScriptFileName(g.folder.Path() + "/never.sql");
    EXPECT_TRUE(g.x.ScriptFiles().empty());
    EXPECT_FALSE(g.x.ExtractDatabase());
    EXPECT_EQ(g.errors,
              std::vector<std::string>{"ScriptFileName(s) is empty. (TIBScriptExtract) Master"});
}

TEST(ScriptExtract, AParseErrorFailsWithItsPlace) {
    Fixture f;
    const std::string path = f.Write("bad.sql", "CREATE GENERATOR G;\r\n\r\n  FROBNICATE X;\r\n");
    f.x.SetScriptFileName(path);
    EXPECT_FALSE(f.x.ExtractDatabase());
    ASSERT_TRUE(f.x.Messages().HasErrors());
    const TMsgData& m = f.x.Messages().Items(0);
    EXPECT_EQ(m.Kind, TMsgManager::KindError);
    EXPECT_EQ(m.ScriptName, path);
    EXPECT_EQ(m.Line, 3);
    EXPECT_EQ(m.Column, 3);  // the token's column, as the parser records it
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_NE(f.errors[0].find("Line:3"), std::string::npos) << f.errors[0];
}

TEST(ScriptExtract, SeveralFilesIntoOneStructure) {
    Fixture f;
    const std::string a = f.Write("a b.sql", "CREATE GENERATOR G1;\n");
    const std::string b = f.Write("b.sql", "CREATE EXCEPTION E1 'x';\n");
    f.Write("c.txt", "not a script");
    // The list has two quoted names with two blanks between them, an empty pair of quotes, and a
    // last name with no closing quote and no file behind it. Just the first two are expected, in
    // the order given: b before a, not sorted.
    f.x.SetScriptFileName("\"" + b + "\"  \"" + a + "\" \"\" \"" + f.folder.Path() + "/open");
    EXPECT_EQ(f.x.ScriptFiles(), (std::vector<std::string>{b, a}));
    EXPECT_TRUE(f.x.ExtractDatabase());
    EXPECT_TRUE(f.errors.empty());
    EXPECT_EQ(f.parsed, (std::vector<std::string>{b, a}));

    // A mask takes every matching entry; one name in quotes keeps its blank.
    f.x.SetScriptFileName(f.folder.Path() + "/*.sql");
    std::vector<std::string> files = f.x.ScriptFiles();
    // A directory is read in no fixed order, so the result is sorted before the comparison; "a
    // b.sql" comes before "b.sql". The mask must leave out c.txt, which lies in the same folder.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{a, b}));
    f.x.SetScriptFileName("\"" + a + "\"");
    EXPECT_EQ(f.x.ScriptFiles(), std::vector<std::string>{a});
}

TEST(ScriptExtract, AnErrorInTheFirstFileKeepsTheRunFailed) {
    Fixture f;
    const std::string a = f.Write("a.sql", "BOGUS;\n");
    const std::string b = f.Write("b.sql", "CREATE GENERATOR G1;\n");
    f.x.SetScriptFileName("\"" + a + "\" \"" + b + "\"");
    // The second file parses well, yet its success must not overwrite the failure of the first.
    // The run also doesn't stop at the error: both files appear in parsed.
    EXPECT_FALSE(f.x.ExtractDatabase());
    EXPECT_EQ(f.parsed, (std::vector<std::string>{a, b}));
}

TEST(ScriptExtract, TheEmployeeScriptReadsWithoutError) {
    const std::string text =
        ReadGzip("/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz");
    ASSERT_FALSE(text.empty());
    Fixture f;
    f.structure.Objs()->IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    f.x.SetScriptFileName(f.Write("employee.sql", text));
    EXPECT_TRUE(f.x.ExtractDatabase());
    // The message after << is evaluated just when the check fails, and then errors has at least
    // one entry, so front() is valid here.
    EXPECT_TRUE(f.errors.empty()) << f.errors.front();
    EXPECT_FALSE(f.x.Messages().HasErrors());
}

// The update window hands the target's server version to the master's
// structure; the parse follows it.
TEST(ScriptExtract, TheParserReadsWithTheStructuresServerVersion) {
    Fixture f;
    f.x.SetScriptFileName(f.Write("a.sql", "CREATE GENERATOR G1;\n"));
    // Set after the file name but before the run; the values are then looked up on the parser's
    // own IBServerOptions, which shows that they were passed on.
    f.structure.Objs()->IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    f.structure.Objs()->IBServerOptions.SQLDialect = 1;
    ASSERT_TRUE(f.x.ExtractDatabase());
    auto* parser = dynamic_cast<TIbParser*>(f.x.Parser());
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->IBServerOptions.SQLServerVersion, TIBSQLServerVersionType::st_Firebird_30);
    EXPECT_EQ(parser->IBServerOptions.SQLDialect, 1);
    EXPECT_EQ(f.structure.Objs()->DatabaseType(), TDatabaseType::dbInterBase);
}

TEST(ScriptExtract, LoadHandlerAndExceptions) {
    Fixture f;
    const std::string a = f.Write("a.sql", "CREATE GENERATOR G1;\n");
    // The file does exist, so the failure can come from the handler alone. It is given an empty
    // vector to fill and reports through loaded whether it did.
    f.x.SetScriptFileName(a);
    // The handler replaces the existence check; not loaded is an error.
    f.x.OnLoadScript = [](TObject*, const std::string&, std::vector<std::string>& script,
                          bool& loaded) {
        EXPECT_TRUE(script.empty());
        loaded = false;
    };
    EXPECT_FALSE(f.x.ExtractDatabase());
    EXPECT_EQ(f.errors, std::vector<std::string>{"Script not load: " + a});

    // An exception on the way is a failed run with its text, not a throw.
    f.errors.clear();
    f.x.OnLoadScript = [](TObject*, const std::string&, std::vector<std::string>&, bool&) {
        throw std::runtime_error("disk on fire");
    };
    // Starts as true so that the false checked below has to come from the call; if the call threw,
    // the value would stay true.
    bool result = true;
    EXPECT_NO_THROW(result = f.x.ExtractDatabase());
    EXPECT_FALSE(result);
    EXPECT_EQ(f.errors, std::vector<std::string>{"disk on fire"});
    ASSERT_EQ(f.x.Messages().Count(), 1u);
    EXPECT_EQ(f.x.Messages().Items(0).Text, "disk on fire");
}

TEST(ScriptExtract, WithoutAStructure) {
    // Built without the Fixture, whose constructor would set a structure. There is no parser then,
    // but the error still has to reach both the handler and Messages().
    TIBScriptExtract x;
    x.Name = "Master";
    std::vector<std::string> errors;
    x.SetOnErrorMessage([&](TObject*, const std::string& t) { errors.push_back(t); });
    EXPECT_EQ(x.Parser(), nullptr);
    EXPECT_FALSE(x.ExtractDatabase());
    EXPECT_EQ(errors,
              std::vector<std::string>{"DBStructure not assigned. (TIBScriptExtract) Master"});
    EXPECT_EQ(x.Messages().Count(), 1u);
}

// A new structure brings a new parser: the last run's messages go with the
// old one.
TEST(ScriptExtract, ANewStructureReplacesTheParser) {
    Fixture f;
    f.x.SetScriptFileName(f.Write("a.sql", "BOGUS;\n"));
    EXPECT_FALSE(f.x.ExtractDatabase());
    EXPECT_TRUE(f.x.Messages().HasErrors());
    // It is the same structure as before, not another one: setting it again is enough to get a
    // fresh parser with no messages.
    f.x.SetDBStructure(&f.structure);
    EXPECT_NE(f.x.Parser(), nullptr);
    EXPECT_EQ(f.x.Messages().Count(), 0u);
}

}  // namespace
