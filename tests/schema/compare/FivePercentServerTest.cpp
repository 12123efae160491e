// The generated point-of-sale database against a master that changes about
// 5 % of its objects: every statement of the change script comes from one of
// the master's changes, and only the new columns move.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "schema/extract/IBScriptExtract.h"
#include "tests/support/FivePercentMaster.h"
#include "tests/support/Isql.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/SchemaRoundTrip.h"
#include "tests/support/ScratchDatabase.h"

namespace dbc {
namespace {

// Whether `statement` names `name` as a whole word.
bool Names(const std::string& statement, const std::string& name) {
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (auto at = statement.find(name); at != std::string::npos;
         at = statement.find(name, at + 1)) {
        const bool before = at == 0 || !word(statement[at - 1]);
        const auto end = at + name.size();
        if (before && (end == statement.size() || !word(statement[end])))
            return true;
    }
    return false;
}

struct FivePercent : ::testing::Test {
    testsupport::ScratchDatabase database{"WIN1252", "pos.fdb"};

    std::vector<std::string> Changes(const std::string& master, std::string* script) {
        const std::string path = database.FolderPath() + "/master.sql";
        std::ofstream(path, std::ios::binary) << master;
        testsupport::ScriptSession s(database.Name(), path);
        EXPECT_EQ(s.c->Run(), "");
        *script = s.c->Script();
        return s.c->Changes();
    }
};

TEST_F(FivePercent, EveryStatementComesFromAChangeOfTheMaster) {
    const std::string generated = testsupport::Generated("--tables 250 --seed 1 --charset WIN1252");
    ASSERT_FALSE(generated.empty());
    {
        const auto run = testsupport::RunIsqlScript(database.Name(), generated);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
    }
    std::string script;
    EXPECT_EQ(Changes(generated, &script), std::vector<std::string>{}) << script;

    const testsupport::FivePercentMaster edited = testsupport::MakeFivePercentMaster(generated);
    ASSERT_GT(edited.names.size(), 20u);
    const std::vector<std::string> changes = Changes(edited.text, &script);
    EXPECT_FALSE(changes.empty());
    for (const std::string& statement : changes) {
        bool explained = false;
        for (const std::string& name : edited.names)
            explained = explained || Names(statement, name);
        EXPECT_TRUE(explained) << statement;
        // Only the new columns change their place.
        if (statement.find(" POSITION ") != std::string::npos) {
            EXPECT_TRUE(Names(statement, "BENCH_NOTA")) << statement;
        }
    }
}

}  // namespace
}  // namespace dbc
