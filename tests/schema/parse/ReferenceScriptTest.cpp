// A synthetic reference script read into a structure: every object the
// generator says it wrote is there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "schema/model/DBStructure.h"
#include "schema/objects/CtrData.h"
#include "tests/schema/parse/ParserTestSupport.h"
#include "tests/support/ExampleScripts.h"
#include "tests/support/ScratchFolder.h"

namespace {

using namespace parsetest;
using L = TDbObj::TKindList;

// Counts the grants as read, before the structure merges those of one
// grantee and object.
class CountingParser : public TIbParser {
  public:
    int Grants = 0;

  protected:
    // Counts first and then calls the base, so the grants still reach the structure while the
    // number stays that of the grants read.
    void AddParsedGrant(TParsedGrant& Grant) override {
        ++Grants;
        TIbParser::AddParsedGrant(Grant);
    }
};

std::map<std::string, int> ReadSummary(const std::string& path) {
    std::map<std::string, int> out;
    std::ifstream in(path);
    std::string line;
    // A line is split at its last blank: in "primary keys   12" that leaves the name with trailing
    // blanks, which are then erased, and the number 12. Lines without a blank are skipped.
    while (std::getline(in, line)) {
        // "%-20s %d": the name may hold blanks.
        const auto at = line.find_last_of(' ');
        if (at == std::string::npos)
            continue;
        std::string name = line.substr(0, at);
        name.erase(name.find_last_not_of(' ') + 1);
        // Throws when the last word is no number, which fails the test. If a name came twice, the
        // later line would win.
        out[name] = std::stoi(line.substr(at + 1));
    }
    return out;
}

TEST(ReferenceScript, SyntheticSchemaCountsEqualTheGeneratorsSummary) {
    testsupport::ScratchFolder folder("qv-parse-ref");
    const std::string script = folder / "schema.sql";
    const std::string summaryPath = folder / "summary.txt";
    // The script goes to the file named by -o, and the summary is taken from the generator's error
    // output by the 2> redirection. The quotes keep paths with blanks in one piece.
    const std::string command =
        testsupport::GenSchemaCommand("--tables 250 -o '" + script + "' 2>'" + summaryPath + "'");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::map<std::string, int> summary = ReadSummary(summaryPath);
    // Shows that the summary was really read and that the requested size took effect, before
    // anything is compared with it. A name missing from the summary makes at throw.
    ASSERT_EQ(summary.at("tables"), 250);

    TDBStructure structure;
    structure.SetDatabaseType(TDatabaseType::dbInterBase);
    CountingParser parser;
    parser.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    std::vector<Event> events;
    CollectEvents(parser, events);
    ASSERT_TRUE(parser.ParseFile(script, structure.Objs()));
    EXPECT_EQ(Errors(parser), std::vector<std::string>{});

    TObjs& objs = *structure.Objs();
    std::map<int, int> constraints;
    for (TDbObj* obj : objs.Constraints().Items())
        ++constraints[static_cast<TCtrData*>(obj)->ConstraintType];
    // Counts the CREATE events by kind, a second way to the numbers that does not pass through the
    // structure. It is used for the views.
    std::map<TDbObject, int> created;
    for (const auto& e : events)
        if (e.operation == TDbOperation::odbCreate)
            ++created[e.kind];

    // The counts are cast because the summary holds signed numbers. EXPECT is used throughout, so
    // one run shows all the kinds that differ.
    EXPECT_EQ(int(objs.Tables().Count()), summary.at("tables"));
    EXPECT_EQ(int(objs.Domains().Count()), summary.at("domains"));
    EXPECT_EQ(int(objs.Exceptions().Count()), summary.at("exceptions"));
    EXPECT_EQ(int(objs.Generators().Count()), summary.at("generators"));
    EXPECT_EQ(int(objs.Indices().Count()), summary.at("indices"));
    EXPECT_EQ(int(objs.Roles().Count()), summary.at("roles"));
    EXPECT_EQ(int(objs.Triggers().Count()), summary.at("triggers"));
    EXPECT_EQ(int(objs.Packages().Count()), summary.at("packages"));
    // The keys are the values of ConstraintType. A type that never occurred is read as 0 here,
    // since operator[] adds it.
    EXPECT_EQ(constraints[0], summary.at("primary keys"));
    EXPECT_EQ(constraints[1], summary.at("unique constraints"));
    EXPECT_EQ(constraints[2], summary.at("foreign keys"));
    EXPECT_EQ(constraints[3], summary.at("check constraints"));
    // Taken from the parser, because grants merged in the structure would give a smaller number.
    EXPECT_EQ(parser.Grants, summary.at("grants"));
    std::size_t columns = 0;
    // The parts of a table are its columns, so their sum over the tables is the number of columns.
    for (TDbObj* obj : objs.Tables().Items())
        columns += obj->Parts().size();
    EXPECT_EQ(int(columns), summary.at("columns"));
    EXPECT_EQ(int(objs.Views().Count()), summary.at("views"));
    // The Procedures list holds functions as well, so it is compared with the sum of both.
    EXPECT_EQ(int(objs.Procedures().Count()), summary.at("procedures") + summary.at("functions"));
    EXPECT_EQ(created[TDbObject::dboView], summary.at("views"));
    int described = 0;
    for (L kind : {L::Tables, L::Domains, L::Exceptions, L::Generators, L::Indices, L::Roles,
                   L::Triggers, L::Packages, L::Views, L::Procedures})
        for (TDbObj* obj : objs.List(kind).Items())
            described += !obj->GetDescription().empty();
    for (TDbObj* obj : objs.Tables().Items())
        for (TDbObj* field : obj->Parts())
            described += !field->GetDescription().empty();
    // Only an upper bound: described adds 1 for each described object of the listed kinds and each
    // described table column. Comments on anything else are not counted, and two comments on one
    // object count once.
    EXPECT_LE(described, summary.at("comments"));
}

}  // namespace
