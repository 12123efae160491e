// Real scripts pass through the statement loop without an error: the
// example employee database's script and the synthetic point-of-sale
// schemas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "schema/model/DBStructure.h"
#include "schema/model/DependObj.h"
#include "schema/objects/CtrData.h"
#include "tests/schema/parse/ParserTestSupport.h"
#include "tests/support/ExampleScripts.h"
#include "tests/support/ScratchFolder.h"

namespace {

using namespace parsetest;

const char* const kEmployeeScript =
    "/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz";

using testsupport::ReadGzip;

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Parses a file as the reference script is parsed: Firebird 3.0 keywords.
struct FileParse {
    TIbParser parser;
    std::vector<Event> events;
    std::map<std::pair<TDbObject, TDbOperation>, int> counts;

    explicit FileParse(const std::string& path, TObjs* objs = nullptr) {
        parser.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
        parser.OnErrorMessage = [](TObject*, const std::string&) {};
        CollectEvents(parser, events);
        parser.ScriptName = path;
        parser.ParseFile(path, objs);
        for (const auto& e : events)
            ++counts[{e.kind, e.operation}];
    }
    int Count(TDbObject kind, TDbOperation op) const {
        auto it = counts.find({kind, op});
        return it == counts.end() ? 0 : it->second;
    }
};

TEST(Fixtures, EmployeeScript) {
    const std::string text = ReadGzip(kEmployeeScript);
    ASSERT_FALSE(text.empty()) << "missing " << kEmployeeScript << " (firebird3.0-examples)";
    testsupport::ScratchFolder folder("qv-parse");
    WriteFile(folder / "employee.sql", text);
    FileParse parse(folder / "employee.sql");
    EXPECT_EQ(Errors(parse.parser), std::vector<std::string>{});
    using K = TDbObject;
    using O = TDbOperation;
    EXPECT_EQ(parse.Count(K::dboDomain, O::odbCreate), 15);
    EXPECT_EQ(parse.Count(K::dboTable, O::odbCreate), 10);
    EXPECT_EQ(parse.Count(K::dboProcedure, O::odbCreate), 10);
    // 4 CREATE TRIGGER; 6 ALTER TRIGGER of triggers the structure does not
    // hold alter what the database holds.
    EXPECT_EQ(parse.Count(K::dboTrigger, O::odbCreate), 4);
    EXPECT_EQ(parse.Count(K::dboTrigger, O::odbAlter), 6);
    EXPECT_EQ(parse.Count(K::dboException, O::odbCreate), 5);
    EXPECT_EQ(parse.Count(K::dboGenerator, O::odbCreate), 2);
    EXPECT_EQ(parse.Count(K::dboView, O::odbCreate), 1);
    EXPECT_EQ(parse.Count(K::dboGenerator, O::odbAlter), 3);  // SET GENERATOR
    EXPECT_EQ(parse.parser.ConnectionOptions.DatabaseName, "employee.fdb");
    EXPECT_EQ(parse.parser.IBServerOptions.SQLDialect, 3);
    EXPECT_EQ(parse.parser.Terminator, ";");
    // Every statement of the script ends in a reported statement with its
    // terminator: the body of the last procedure is whole.
    const auto last = std::find_if(parse.events.rbegin(), parse.events.rend(), [](const Event& e) {
        return e.kind == TDbObject::dboProcedure;
    });
    ASSERT_NE(last, parse.events.rend());
    EXPECT_EQ(last->sql.substr(last->sql.size() - 3), "END");
}

// Read into a structure: every object of the script is there, linked.
TEST(Fixtures, EmployeeScriptFillsTheStructure) {
    const std::string text = ReadGzip(kEmployeeScript);
    ASSERT_FALSE(text.empty()) << "missing " << kEmployeeScript << " (firebird3.0-examples)";
    testsupport::ScratchFolder folder("qv-parse");
    WriteFile(folder / "employee.sql", text);
    TDBStructure structure;
    structure.SetDatabaseType(TDatabaseType::dbInterBase);
    FileParse parse(folder / "employee.sql", structure.Objs());
    EXPECT_EQ(Errors(parse.parser), std::vector<std::string>{});
    TObjs& objs = *structure.Objs();
    ExpectEmployeeObjects(objs);
    TDbObj* employee = objs.FindTable("EMPLOYEE");
    ASSERT_NE(employee, nullptr);
    EXPECT_EQ(employee->Parts().size(), 11u);
    EXPECT_FALSE(employee->UseIn.empty());
}

TEST(Fixtures, SyntheticSchemas) {
    testsupport::ScratchFolder folder("qv-parse");
    for (const char* seed : {"1", "7"}) {
        const std::string path = folder / (std::string("schema") + seed + ".sql");
        const std::string command = testsupport::GenSchemaCommand(
            std::string("--tables 120 --seed ") + seed + " -o '" + path + "' 2>/dev/null");
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        FileParse parse(path);
        EXPECT_EQ(Errors(parse.parser), std::vector<std::string>{}) << seed;
        EXPECT_EQ(parse.Count(TDbObject::dboTable, TDbOperation::odbCreate), 120) << seed;
        // SET NAMES UTF8 is the set of the script's texts, not the database's.
        EXPECT_EQ(parse.parser.IBServerOptions.DBCharSet(), "");
        EXPECT_EQ(parse.parser.Terminator, ";");
    }
}

}  // namespace
