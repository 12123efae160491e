#pragma once

// Runs the real comparer over a master and a target structure built in
// memory and keeps the statements its passes wrote: the script's header and
// its closing reconnects are left out, so the kinds' tests see their own
// statements in order.
#include <functional>
#include <string>
#include <vector>

#include "schema/execute/SQLExec.h"
#include "tests/schema/objects/IBObjs.h"
#include "tests/support/InMemoryComparison.h"
#include "tests/support/IsqlScript.h"

namespace kindtests {

using TBuild = std::function<void(dbc::TObjs&)>;

struct CompareRun {
    testsupport::InMemoryComparison comparison;
    dbc::TSQLExec& exec = comparison.exec;
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;
    bool Ok = false;

    // `beforePasses` sees the comparer once both sides are matched and
    // marked, just before the passes run.
    CompareRun(const TBuild& buildMaster, const TBuild& buildTarget,
               const std::function<void(dbc::TDBComparer&)>& beforePasses = nullptr) {
        dbc::TObjs& master = comparison.Master();
        if (buildMaster)
            buildMaster(master);
        if (buildTarget)
            buildTarget(comparison.Target());
        // The comparer hands its own compare options to both sides: it takes
        // those the builders gave the master.
        comparison.comparer.IBServerOptions().IBCompareOptions().Assign(
            master.IBServerOptions.IBCompareOptions());
        if (beforePasses)
            comparison.comparer.OnBeforeCompare = [&](dbc::TObject*) {
                beforePasses(comparison.comparer);
            };
        Ok = comparison.Run();
        comparison.comparer.OnBeforeCompare = nullptr;  // it refers to this call's arguments
        for (std::size_t i = 0; i < comparison.comparer.Messages.Count(); ++i) {
            const auto& msg = comparison.comparer.Messages.Items(i);
            (msg.Kind == dbc::TMsgManager::KindError ? Errors : Warnings).push_back(msg.Text);
        }
        LeaveOutTheScriptFrame();
    }

    std::vector<dbc::TConversionNote>& ConversionNotes() {
        return comparison.comparer.ConversionNotes();
    }
    std::string Script() const { return testsupport::RenderScript(exec); }

  private:
    static bool InHeader(dbc::TStatType type) {
        using dbc::TStatType;
        return type == TStatType::stSetNames || type == TStatType::stSqlDialect ||
               type == TStatType::stConnect || type == TStatType::stSet;
    }

    void LeaveOutTheScriptFrame() {
        using dbc::TStatType;
        // The database's description comment opens the header.
        if (exec.Count() > 1 && exec.Statements(0)->StatType == TStatType::stComment &&
            InHeader(exec.Statements(1)->StatType))
            exec.Delete(0);
        while (exec.Count() > 0 && InHeader(exec.Statements(0)->StatType))
            exec.Delete(0);
        while (exec.Count() > 0 &&
               (exec.Statements(exec.Count() - 1)->StatType == TStatType::stReconnect ||
                exec.Statements(exec.Count() - 1)->StatType == TStatType::st_Commit))
            exec.Delete(exec.Count() - 1);
    }
};

// The script that creates a structure in an empty database.
inline std::string CreateScript(const TBuild& build) {
    return CompareRun(build, nullptr).Script();
}

}  // namespace kindtests
