// The metadata that the server itself writes out (isql -x) of the example
// employee database passes through the statement loop without an error.
#include <gtest/gtest.h>
#include <sys/wait.h>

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
#include "tests/support/TestSettings.h"

namespace {

using namespace parsetest;
namespace fs = std::filesystem;

using testsupport::ReadGzip;

// A folder the server may write into, removed afterwards.
class ServerFolder {
  public:
    ServerFolder() {
        std::string pattern = (fs::temp_directory_path() / "qv-parse-employee-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        fs::permissions(path_, fs::perms::all);
    }
    ~ServerFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// Runs isql with the arguments; the credentials travel in the environment,
// never on the command line.
int RunIsql(const std::string& arguments, std::string& output) {
    setenv("ISC_USER", "SYSDBA", 1);
    setenv("ISC_PASSWORD", testsupport::AdminPassword().c_str(), 1);
    FILE* pipe = popen(("isql-fb " + arguments + " 2>&1").c_str(), "r");
    unsetenv("ISC_PASSWORD");
    if (!pipe)
        return -1;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        output.append(buf, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EmployeeServer, ExtractedMetadataParses) {
    std::string text = ReadGzip("/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz");
    ASSERT_FALSE(text.empty());
    ServerFolder folder;
    const std::string database = "localhost:" + (folder.Path() / "employee.fdb").string();
    const std::string create = "create database 'employee.fdb';";
    const auto at = text.find(create);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, create.size(),
                 "CREATE DATABASE " + SingleQuoted(database) + " DEFAULT CHARACTER SET WIN1252;");
    const fs::path script = folder.Path() / "employee.sql";
    std::ofstream(script, std::ios::binary) << text;
    std::string output;
    ASSERT_EQ(RunIsql("-b -q -i '" + script.string() + "'", output), 0) << output;

    std::string metadata;
    ASSERT_EQ(RunIsql("-x '" + database + "'", metadata), 0) << metadata;
    const fs::path extracted = folder.Path() / "extracted.sql";
    std::ofstream(extracted, std::ios::binary) << metadata;
    std::string dropOutput;
    const fs::path drop = folder.Path() / "drop.sql";
    std::ofstream(drop, std::ios::binary)
        << "CONNECT " << SingleQuoted(database) << ";\nDROP DATABASE;\n";
    RunIsql("-q -i '" + drop.string() + "'", dropOutput);

    TIbParser parser;
    std::vector<Event> events;
    parser.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    CollectEvents(parser, events);
    parser.ScriptName = extracted.string();
    ASSERT_TRUE(parser.ParseFile(extracted.string(), nullptr));
    EXPECT_EQ(Errors(parser), std::vector<std::string>{});
    int tables = 0;
    int procedures = 0;
    for (const auto& e : events) {
        tables += e.kind == TDbObject::dboTable && e.operation == TDbOperation::odbCreate;
        procedures += e.kind == TDbObject::dboProcedure;
    }
    EXPECT_EQ(tables, 10);
    EXPECT_GE(procedures, 10);

    // Read into a structure, the server's own text gives every object.
    TDBStructure structure;
    structure.SetDatabaseType(TDatabaseType::dbInterBase);
    TIbParser reader;
    reader.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    reader.OnErrorMessage = [](TObject*, const std::string&) {};
    ASSERT_TRUE(reader.ParseFile(extracted.string(), structure.Objs()));
    EXPECT_EQ(Errors(reader), std::vector<std::string>{});
    TObjs& objs = *structure.Objs();
    EXPECT_EQ(objs.Tables().Count(), 10u);
    EXPECT_EQ(objs.Domains().Count(), 15u);
    EXPECT_EQ(objs.Exceptions().Count(), 5u);
    EXPECT_EQ(objs.Generators().Count(), 2u);
    EXPECT_EQ(objs.Triggers().Count(), 4u);
    EXPECT_EQ(objs.Indices().Count(), 12u);
    EXPECT_EQ(objs.Procedures().Count(), 10u);
    EXPECT_EQ(objs.Views().Count(), 1u);
    std::map<int, int> constraints;
    for (TDbObj* obj : objs.Constraints().Items())
        ++constraints[static_cast<TCtrData*>(obj)->ConstraintType];
    EXPECT_EQ(constraints, (std::map<int, int>{{0, 10}, {1, 2}, {2, 14}, {3, 14}}));
    EXPECT_FALSE(objs.Grants().Empty());
}

}  // namespace
