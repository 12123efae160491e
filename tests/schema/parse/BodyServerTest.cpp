// The server is the oracle: after a script is loaded into the test server,
// what RDB$DEPENDENCIES holds for its procedures, functions, triggers, views
// and packages equals what the body parser links for them. Character sets,
// collations and domains are left out on both sides (the server records the
// domains of routine parameters, which the statement parser reads, not the
// body parser); a parameter of a procedure counts as the procedure, a
// packaged routine as its package; a routine that calls itself records no
// link to itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "schema/model/DBStructure.h"
#include "schema/model/DependObj.h"
#include "schema/parse/IbExParser.h"
#include "tests/schema/parse/BodyParserSupport.h"
#include "tests/support/ExampleScripts.h"
#include "tests/support/Isql.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestSettings.h"

namespace {

using namespace bodytest;
namespace fs = std::filesystem;
using DependencyMap = std::map<std::string, std::set<std::string>>;

// Builds two maps from the same script, each from an object's name to the set of names it uses,
// and compares them. One comes from running the script through isql and reading the dependency
// rows, the other from the UseOf links of a structure that TIbExParser fills. Uses are compared as
// strings, so both sides must spell them alike: NAME for a whole object, OWNER.PART for a column.
// The parse also yields the trigger tables, so it has to run before DropOwnTables is applied to
// either map.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the script into a new database and reads its dependency rows.
DependencyMap ServerDependencies(const testsupport::ScratchDatabaseFolder& folder,
                                 const std::string& script) {
    // The localhost: prefix makes isql attach through the server, so the server process creates
    // and opens the file and must be able to reach this folder.
    const std::string database = "localhost:" + (fs::path(folder.Path()) / "bodies.fdb").string();
    const fs::path create = fs::path(folder.Path()) / "create.sql";
    // The stream is a temporary that is closed at the end of the statement, so the text is on disk
    // before isql opens the file. The other scripts here rely on the same.
    std::ofstream(create, std::ios::binary) << "SET SQL DIALECT 3;\nCREATE DATABASE '" << database
                                            << "' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n";
    testsupport::IsqlRun run = testsupport::RunIsql(create.string());
    // The function returns a value, which rules out the ASSERT macros; a failed step is recorded
    // and the later steps still run.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Without a disk flush per commit the script loads in seconds.
    run = testsupport::RunAsAdmin({"gfix", "-write", "async", database});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const fs::path load = fs::path(folder.Path()) / "load.sql";
    std::ofstream(load, std::ios::binary) << "CONNECT '" << database << "';\n" << script;
    run = testsupport::RunIsql(load.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const fs::path query = fs::path(folder.Path()) / "query.sql";
    // A null in a concatenation makes the whole row null, so the two columns that may be null are
    // replaced by '-'. That also keeps each row at six words. The drop stands last in the same
    // script, after the rows have been read.
    std::ofstream(query, std::ios::binary)
        << "CONNECT '" << database << "';\nSET HEADING OFF;\n"
        << "SELECT TRIM(RDB$DEPENDENT_NAME) || ' ' || RDB$DEPENDENT_TYPE || ' ' || "
           "TRIM(RDB$DEPENDED_ON_NAME) || ' ' || RDB$DEPENDED_ON_TYPE || ' ' || "
           "COALESCE(TRIM(RDB$FIELD_NAME), '-') || ' ' || COALESCE(TRIM(RDB$PACKAGE_NAME), '-') "
           "FROM RDB$DEPENDENCIES WHERE RDB$DEPENDENT_TYPE IN (1, 2, 5, 15, 18, 19);\n"
        << "DROP DATABASE;\n";
    const testsupport::IsqlRun queried = testsupport::RunIsql(query.string(), {}, false);
    EXPECT_EQ(queried.exitCode, 0) << queried.output;
    const std::string& rows = queried.output;
    DependencyMap map;
    std::istringstream lines(rows);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string user, userType, used, usedType, field, package;
        // Blank lines and other output with fewer than six words are passed over. A row "P1 5 T1 0
        // ID -" gives user P1, used T1 and field ID, and ends up as "T1.ID" under P1.
        if (!(fields >> user >> userType >> used >> usedType >> field >> package))
            continue;
        // Triggers of check constraints are the constraints' own.
        if (user.rfind("CHECK_", 0) == 0 || user.rfind("RDB$", 0) == 0 ||
            used.rfind("RDB$", 0) == 0)
            continue;
        if (usedType == "9" || usedType == "11" || usedType == "17" || used == user)
            continue;
        // A row for routine F1 of package PKG is stored as plain PKG, whatever field it names.
        if (package != "-" && (usedType == "5" || usedType == "15"))
            used = package, field = "-";
        // Rows for two parameters of one procedure both shrink to the procedure's name, and the
        // set keeps it once.
        if (usedType == "5")
            field = "-";
        // The key is made only when a row survives the filters, so an object whose rows were all
        // skipped is absent from the map rather than present with an empty set.
        map[user].insert(field == "-" ? used : used + "." + field);
    }
    return map;
}

// A trigger's own table: the parser links it whatever the body does, so it
// is left out on both sides.
using TableMap = std::map<std::string, std::string>;

// Only the bare table name is erased; uses of its columns, such as "T.ID", stay and are still
// compared. The count test keeps operator[] from adding empty entries for triggers the map does
// not hold. A trigger that used nothing but its table keeps its key with an empty set.
void DropOwnTables(DependencyMap& map, const TableMap& tables) {
    for (const auto& [trigger, table] : tables)
        if (map.count(trigger))
            map[trigger].erase(table);
}

// Appends to both output arguments. The returned map holds copies of the names, so it stays valid
// after the local structure and its objects are gone.
DependencyMap ParsedDependencies(const fs::path& script, std::vector<std::string>& errors,
                                 TableMap& triggerTables) {
    TDBStructure structure;
    TIbExParser parser;
    parser.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    // The handler is silent because the errors are taken from Messages once the parse is over.
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.ParseFile(script.string(), structure.Objs());
    for (std::size_t i = 0; i < parser.Messages.Count(); ++i)
        if (parser.Messages.Items(i).Kind == TMsgManager::KindError)
            errors.push_back(std::to_string(parser.Messages.Items(i).Line) + " " +
                             parser.Messages.Items(i).Text);
    DependencyMap map;
    using L = TDbObj::TKindList;
    for (L list : {L::Procedures, L::Triggers, L::Views, L::Packages})
        for (TDbObj* obj : structure.Objs()->List(list).Items())
            for (const auto& link : obj->UseOf) {
                const TDbObj* used = link->DependObj;
                // Stands before the domain test, so a trigger whose links are all to domains is
                // still noted. Further links of the same trigger write the same value again.
                if (const auto* trigger = dynamic_cast<const TTrgData*>(obj);
                    trigger && trigger->TableObj)
                    triggerTables[obj->ObjName] = trigger->TableObj->ObjName;
                if (used->ObjType == TDbObject::dboDomain)
                    continue;
                // A column has its table as owner and gives "T.ID"; an object without an owner
                // gives its own name. This must match the spelling built from the server's rows.
                map[obj->ObjName].insert(used->OwnerObj()
                                             ? used->OwnerObj()->ObjName + "." + used->ObjName
                                             : used->ObjName);
            }
    return map;
}

TEST(BodyServer, SyntheticSchemaDependenciesAreThoseOfTheServer) {
    testsupport::ScratchDatabaseFolder folder;
    const fs::path script = fs::path(folder.Path()) / "schema.sql";
    const std::string command = testsupport::GenSchemaCommand("--tables 60 --seed 1 -o '" +
                                                              script.string() + "' 2>/dev/null");
    // Without the generated script there is nothing to compare, so the test stops here and shows
    // the command.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    DependencyMap server = ServerDependencies(folder, ReadFile(script));
    std::vector<std::string> errors;
    TableMap triggerTables;
    DependencyMap parsed = ParsedDependencies(script, errors, triggerTables);
    DropOwnTables(server, triggerTables);
    DropOwnTables(parsed, triggerTables);
    EXPECT_EQ(errors, std::vector<std::string>{});
    // Guards against an empty or nearly empty server map, with which the first loop below would
    // compare little or nothing.
    EXPECT_GT(server.size(), 200u);
    // An object the parser has no links for counts as an empty set, so it fails only if the server
    // does record uses for it.
    for (const auto& [user, uses] : server)
        EXPECT_EQ(parsed.count(user) ? parsed.at(user) : std::set<std::string>{}, uses) << user;
    // The reverse direction catches objects that only the parser links. An empty set passes, since
    // the server map has no key for an object without rows.
    for (const auto& [user, uses] : parsed)
        EXPECT_TRUE(uses.empty() || server.count(user)) << user;
}

TEST(BodyServer, EmployeeDependenciesAreThoseOfTheServer) {
    const std::string text = testsupport::EmployeeScript();
    ASSERT_FALSE(text.empty());
    testsupport::ScratchDatabaseFolder folder;
    const fs::path script = fs::path(folder.Path()) / "employee.sql";
    std::ofstream(script, std::ios::binary) << text;
    // The server gets the same text that was just written for the parser, so a difference between
    // the maps cannot come from the input.
    DependencyMap server = ServerDependencies(folder, text);
    std::vector<std::string> errors;
    TableMap triggerTables;
    DependencyMap parsed = ParsedDependencies(script, errors, triggerTables);
    DropOwnTables(server, triggerTables);
    DropOwnTables(parsed, triggerTables);
    EXPECT_EQ(errors, std::vector<std::string>{});
    // A lower bound on the objects with recorded uses, so that the comparison cannot pass on an
    // empty result.
    EXPECT_GE(server.size(), 14u);
    for (const auto& [user, uses] : server)
        EXPECT_EQ(parsed.count(user) ? parsed.at(user) : std::set<std::string>{}, uses) << user;
    for (const auto& [user, uses] : parsed)
        EXPECT_TRUE(uses.empty() || server.count(user)) << user;
}

}  // namespace
