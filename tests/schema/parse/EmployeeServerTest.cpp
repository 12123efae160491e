// The metadata that the server itself writes out (isql -x) of the example
// employee database passes through the statement loop without an error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "schema/model/DBStructure.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CtrData.h"
#include "tests/schema/parse/ParserTestSupport.h"
#include "tests/support/ExampleScripts.h"
#include "tests/support/Isql.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestSettings.h"

namespace {

using namespace parsetest;
namespace fs = std::filesystem;

using testsupport::ReadGzip;

// Takes the example script through a round trip: it is loaded into a scratch database, extracted
// again by isql, and the extracted text is parsed twice. The first pass has no container and is
// judged by the events it reports; the second fills a structure and is judged by its objects and
// grants. The database is dropped before either pass, since the parser needs only the extracted
// file.
TEST(EmployeeServer, ExtractedMetadataParses) {
    std::string text = ReadGzip("/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz");
    ASSERT_FALSE(text.empty());
    testsupport::ScratchDatabaseFolder folder;
    const std::string database = "localhost:" + (fs::path(folder.Path()) / "employee.fdb").string();
    const std::string create = "create database 'employee.fdb';";
    const auto at = text.find(create);
    // The replacement needs this exact statement in the script; if its spelling differs, the test
    // stops before anything is loaded.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, create.size(),
                 "CREATE DATABASE " + SingleQuoted(database) + " DEFAULT CHARACTER SET WIN1252;");
    const fs::path script = fs::path(folder.Path()) / "employee.sql";
    std::ofstream(script, std::ios::binary) << text;
    const testsupport::IsqlRun load = testsupport::RunIsql(script.string());
    ASSERT_EQ(load.exitCode, 0) << load.output;

    const testsupport::IsqlRun extract = testsupport::RunAsAdmin({"isql-fb", "-x", database});
    ASSERT_EQ(extract.exitCode, 0) << extract.output;
    const std::string& metadata = extract.output;
    const fs::path extracted = fs::path(folder.Path()) / "extracted.sql";
    std::ofstream(extracted, std::ios::binary) << metadata;
    const fs::path drop = fs::path(folder.Path()) / "drop.sql";
    std::ofstream(drop, std::ios::binary)
        << "CONNECT " << SingleQuoted(database) << ";\nDROP DATABASE;\n";
    // The exit code is not checked, so a failed drop does not fail the test.
    testsupport::RunIsql(drop.string(), {}, false);

    TIbParser parser;
    std::vector<Event> events;
    parser.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    // Has to be connected before ParseFile, or the events of the parse would be missed.
    CollectEvents(parser, events);
    parser.ScriptName = extracted.string();
    ASSERT_TRUE(parser.ParseFile(extracted.string(), nullptr));
    EXPECT_EQ(Errors(parser), std::vector<std::string>{});
    int tables = 0;
    int procedures = 0;
    for (const auto& e : events) {
        // Each condition adds 0 or 1. Tables count only when created, while procedures count for
        // any operation, so one that is created and then altered counts twice; that is why the
        // second check is a lower bound.
        tables += e.kind == TDbObject::dboTable && e.operation == TDbOperation::odbCreate;
        procedures += e.kind == TDbObject::dboProcedure;
    }
    EXPECT_EQ(tables, 10);
    EXPECT_GE(procedures, 10);

    // Read into a structure, the server's own text gives every object.
    TDBStructure structure;
    structure.SetDatabaseType(TDatabaseType::dbInterBase);
    // A new parser, so that messages and settings left by the first pass cannot affect this one.
    TIbParser reader;
    reader.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    reader.OnErrorMessage = [](TObject*, const std::string&) {};
    ASSERT_TRUE(reader.ParseFile(extracted.string(), structure.Objs()));
    EXPECT_EQ(Errors(reader), std::vector<std::string>{});
    TObjs& objs = *structure.Objs();
    ExpectEmployeeObjects(objs);
    EXPECT_FALSE(objs.Grants().Empty());
}

}  // namespace
