#pragma once

// Helpers of the round-trip tests: the example scripts (the employee
// database, the synthetic point-of-sale schema), a live connection to a
// scratch database and one comparison of two structures with its changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "schema/compare/DBComparer.h"
#include "schema/connect/DBCConnectionIBX.h"
#include "schema/execute/IBSQLExec.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/extract/IBScriptExtract.h"
#include "schema/model/DBStructure.h"
#include "tests/support/ExampleScripts.h"
#include "tests/support/LiveRead.h"
#include "tests/support/TestSettings.h"

namespace testsupport {

// One comparison: master read by `master`, target read live.
struct Comparison {
    dbc::TDBStructure masterStructure, targetStructure;
    dbc::TDBComparer comparer;
    dbc::TIBSQLExec exec;
    std::vector<std::string> errors;

    Comparison(dbc::TCustomExtract& master, dbc::TIBDBExtract& target,
               dbc::TDBCCustomConnection& connection) {
        exec.SetDBCConnection(&connection);
        exec.OnErrorMessage = [this](dbc::TObject*, const std::string& t) { errors.push_back(t); };
        comparer.SetDatabaseType(dbc::TDatabaseType::dbInterBase);
        comparer.SetDBStructureMaster(&masterStructure);
        comparer.SetDBStructureTarget(&targetStructure);
        comparer.SetExtractorMaster(&master);
        comparer.SetExtractorTarget(&target);
        comparer.SetSQLExec(&exec);
    }

    // Extracts both sides and compares; the errors of either step, or empty.
    std::string Run() {
        std::string failure;
        if (!comparer.Extract())
            failure += "extract failed\n";
        if (!comparer.Compare())
            failure += "compare failed\n";
        for (std::size_t i = 0; i < comparer.Messages.Count(); ++i)
            if (comparer.Messages.Items(i).Kind == dbc::TMsgManager::KindError)
                failure += comparer.Messages.Items(i).Text + "\n";
        return failure;
    }

    // The rendered change script.
    std::string Script() {
        std::vector<std::string> lines;
        exec.GetScript(lines, false);
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    // The statements that change something: the header (SET, CONNECT) and
    // comments carry no operation.
    std::vector<std::string> Changes() {
        using dbc::TStatType;
        std::vector<std::string> changes;
        for (int i = 0; i < exec.Count(); ++i) {
            const dbc::TStatement& st = *exec.Statements(i);
            switch (st.StatType) {
                case TStatType::stConnect:
                case TStatType::stReconnect:
                case TStatType::stSet:
                case TStatType::stSetNames:
                case TStatType::st_Commit:
                case TStatType::stComment:
                    break;
                default:
                    // The header's SET SQL DIALECT is a plain statement.
                    if (!dbc::StatementText(st).starts_with("SET SQL DIALECT"))
                        changes.push_back(dbc::StatementText(st));
            }
        }
        return changes;
    }
};

// A master script compared with the live database, as the update window
// does it; the comparison stays open for a run of its script.
struct ScriptSession {
    ScriptSession(const std::string& database, const std::string& masterPath) : live(database) {
        target.SetDBCConnection(&live.connection);
        script.Name = "Master";
        script.SetScriptFileName(masterPath);
        c = std::make_unique<Comparison>(script, target, live.connection);
        // The parse follows the target's server version, as the update
        // window hands it over.
        c->masterStructure.Objs()->IBServerOptions.SQLServerVersion =
            dbc::TIBSQLServerVersionType::st_Firebird_30;
    }
    LiveSide live;
    // The structures outlive the extractors linked to them.
    std::unique_ptr<Comparison> c;
    dbc::TIBScriptExtract script;
    dbc::TIBDBExtract target;
};

// A script file as the master against a database read live, the script read
// for Firebird 3 as the update window hands it over; nothing to change.
inline void ExpectTheScriptChangesNothing(const std::string& scriptPath,
                                          const std::string& database) {
    ScriptSession session(database, scriptPath);
    EXPECT_EQ(session.c->Run(), "");
    EXPECT_EQ(session.c->Changes(), std::vector<std::string>{}) << session.c->Script();
}

}  // namespace testsupport
