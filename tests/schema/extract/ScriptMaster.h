/*
 * Gives server tests a scratch database and a way to compare script files with it. A test calls
 * Create, fills the database with Load, writes a reference script with Write and passes its path
 * to Compare or ExpectNoChanges. Each comparison runs inside the constructor of a ScriptSession,
 * which then holds the connection, both extractors and the result.
 */
#pragma once

// A reference script compared, as the master, with a scratch database of the
// real server loaded by isql.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "schema/extract/IBDBExtract.h"
#include "schema/extract/IBScriptExtract.h"
#include "schema/model/DBStructure.h"
#include "tests/support/Isql.h"
#include "tests/support/SchemaRoundTrip.h"
#include "tests/support/ScratchDatabase.h"

namespace dbc {

using testsupport::Comparison;
using testsupport::LiveSide;

// One comparison of a script (master) with the scratch database (target).
struct ScriptSession {
    explicit ScriptSession(const std::string& database, const std::string& path) : live(database) {
        target.SetDBCConnection(&live.connection);
        script.Name = "Master";
        script.SetScriptFileName(path);
        // Made in the body because it needs script and target, which are declared after c and
        // don't exist until the body starts.
        c = std::make_unique<Comparison>(script, target, live.connection);
        // Has to come before Run, which parses the script: a file has no server to ask for its
        // version.
        c->masterStructure.Objs()->IBServerOptions.SQLServerVersion =
            TIBSQLServerVersionType::st_Firebird_30;
        failure = c->Run();
    }
    // Declared first, so the connection is opened before and closed after the members that use it.
    LiveSide live;
    std::unique_ptr<Comparison> c;
    TIBScriptExtract script;
    TIBDBExtract target;
    // Empty when the run succeeded.
    std::string failure;
};

struct ScriptMaster : ::testing::Test {
    std::unique_ptr<testsupport::ScratchDatabase> database;

    // Must be called first: the other methods dereference database, which is null until then.
    void Create(const std::string& charSet = "WIN1252") {
        database = std::make_unique<testsupport::ScratchDatabase>(charSet);
    }
    // Loads `text` with isql, whose connection takes the set of `names`.
    void Load(const std::string& text, const std::string& names) {
        const std::string load = database->FolderPath() + "/load.sql";
        std::ofstream(load, std::ios::binary)
            << "SET NAMES " << names << ";\nCONNECT '" << database->Name() << "';\n"
            << text << "\nCOMMIT;\n";
        const testsupport::IsqlRun run = testsupport::RunIsql(load);
        // A failed ASSERT leaves just this function; the calling test goes on unless it checks for
        // fatal failures itself.
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = database->FolderPath() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::unique_ptr<ScriptSession> Compare(const std::string& path) {
        return std::make_unique<ScriptSession>(database->Name(), path);
    }
    void ExpectNoChanges(const std::string& path) {
        auto s = Compare(path);
        EXPECT_EQ(s->failure, "");
        EXPECT_EQ(s->c->Changes(), std::vector<std::string>{}) << s->c->Script();
    }
};

}  // namespace dbc
