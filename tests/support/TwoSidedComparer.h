#pragma once

// The real comparer over two structures of one server type built in memory,
// driven pass by pass: the kinds' pass tests prepare it as Compare does
// (matching, texts, exists marks) and then call the passes they test with
// it as the context.
#include <string>
#include <vector>

#include "schema/compare/DBComparer.h"
#include "schema/execute/SQLExec.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "schema/objects/CompareContext.h"

namespace testsupport {

class TwoSidedComparer {
    // First, so that the references below find them made.
    dbc::TDBStructure master_, target_;

  public:
    explicit TwoSidedComparer(dbc::TDatabaseType type) {
        for (dbc::TDBStructure* structure : {&master_, &target_}) {
            structure->SetDatabaseType(type);
            structure->Objs()->SQLExec = &Exec;
        }
        comparer.SetDatabaseType(type);
        comparer.SetDBStructureMaster(&master_);
        comparer.SetDBStructureTarget(&target_);
        comparer.SetSQLExec(&Exec);
        comparer.OnLogNextLine = [this](dbc::TObject*, const std::string& t) { Log.push_back(t); };
        comparer.OnErrorMessage = [this](dbc::TObject*, const std::string& t) {
            Errors.push_back(t);
        };
        Exec.DatabaseType = type;
    }

    dbc::TDBComparer comparer;
    dbc::TSQLExec Exec;
    dbc::TObjs& Master = *master_.Objs();
    dbc::TObjs& Target = *target_.Objs();
    dbc::TIBComparerOptions& IB = comparer.IBServerOptions();
    dbc::TMSSQLServerOptions& MSSQL = comparer.MSSQLServerOptions();
    dbc::TMySQLServerOptions& MySQL = comparer.MySQLServerOptions();
    std::vector<dbc::TConversionNote>& Notes = comparer.ConversionNotes();
    std::vector<std::string> Errors;
    std::vector<std::string> Log;

    dbc::TDatabaseType DatabaseType() const { return Exec.DatabaseType; }

    // The target's structure, for a read of a live database into it.
    dbc::TDBStructure& TargetStructure() { return target_; }

    // Matches the sides, prepares their texts and marks what exists, as the
    // comparer does before its passes.
    void Prepare() { comparer.PrepareCompare(); }

    // Runs the comparer's pass of that name with `mask`; false when it has
    // none of that name.
    bool RunPass(const char* name, int mask = 0) {
        const dbc::TComparePass* pass = comparer.PassRegistry().Find(name);
        if (pass)
            (*pass)(comparer, mask);
        return pass != nullptr;
    }

    // The passes take the comparer as their context.
    operator dbc::TCompareContext&() { return comparer; }
};

}  // namespace testsupport
