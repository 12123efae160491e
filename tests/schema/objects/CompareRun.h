#pragma once

// Runs the object kinds' passes over a master and a target structure and
// renders the change script, as the comparer will.
#include <functional>
#include <memory>
#include <string>

#include "schema/execute/SQLExec.h"
#include "tests/schema/objects/IBObjs.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/TestCompareContext.h"

namespace kindtests {

using TBuild = std::function<void(dbc::TObjs&)>;

struct CompareRun {
    std::unique_ptr<dbc::TObjs> master = MakeIBObjs();
    std::unique_ptr<dbc::TObjs> target = MakeIBObjs();
    dbc::TSQLExec exec;
    std::unique_ptr<testsupport::TestCompareContext> context;

    CompareRun(const TBuild& buildMaster, const TBuild& buildTarget) {
        if (buildMaster)
            buildMaster(*master);
        if (buildTarget)
            buildTarget(*target);
        context = std::make_unique<testsupport::TestCompareContext>(*master, *target, exec);
        context->Prepare();
        context->RunPasses();
    }
    std::string Script() const { return testsupport::RenderScript(exec); }
};

// The script that creates a structure in an empty database.
inline std::string CreateScript(const TBuild& build) {
    return CompareRun(build, nullptr).Script();
}

}  // namespace kindtests
