#pragma once

// One comparison by the real comparer of two structures of another server
// type, built in memory. No server of these types runs here: the script the
// comparer writes is the evidence, compared as text.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "schema/compare/DBComparer.h"
#include "schema/execute/SQLExec.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "schema/objects/TblData.h"
#include "tests/support/ListedObject.h"
#include "tests/support/StatementTexts.h"

namespace othertests {

class OtherServerComparison {
  public:
    explicit OtherServerComparison(dbc::TDatabaseType type) {
        for (dbc::TDBStructure* structure : {&master_, &target_})
            structure->SetDatabaseType(type);
        // No connect line in the script.
        Target().ConnectionOptions.UserName.clear();
        comparer.SetDatabaseType(type);
        comparer.SetDBStructureMaster(&master_);
        comparer.SetDBStructureTarget(&target_);
        exec.DatabaseType = type;
        comparer.SetSQLExec(&exec);
    }

    dbc::TObjs& Master() { return *master_.Objs(); }
    dbc::TObjs& Target() { return *target_.Objs(); }

    // A table listed in `objs`, its fields added by the caller.
    static dbc::TTblData& Table(dbc::TObjs& objs, const std::string& name,
                                const std::string& schema = {}) {
        dbc::TTblData* table = testsupport::AddListed<dbc::TTblData>(objs, [&](dbc::TTblData& t) {
            t.SetObjName(name);
            t.SetSchemaName(schema);
        });
        if (!table)
            throw std::runtime_error("table not listed: " + name);
        return *table;
    }

    // Runs the comparison; the messages on failure.
    std::string Run() {
        if (comparer.Compare())
            return {};
        std::string text;
        for (std::size_t i = 0; i < comparer.Messages.Count(); ++i)
            text += comparer.Messages.Items(i).Text + "\n";
        return text.empty() ? "compare failed" : text;
    }

    std::string Script() const { return testsupport::ScriptText(exec); }

    dbc::TDBComparer comparer;
    dbc::TSQLExec exec;

  private:
    dbc::TDBStructure master_, target_;
};

}  // namespace othertests
