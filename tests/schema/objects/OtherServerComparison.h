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
#include "schema/execute/Statement.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "schema/objects/TblData.h"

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
        auto owned = std::make_unique<dbc::TTblData>(&objs);
        dbc::TTblData* table = owned.get();
        table->SetObjName(name);
        table->SetSchemaName(schema);
        std::unique_ptr<dbc::TDbObj> base = std::move(owned);
        if (!objs.AddObject(base, true))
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

    // Each statement's lines joined by CR LF, then its terminator (a comment
    // has none and ends its line).
    std::string Script() const {
        std::string text;
        for (int i = 0; i < exec.Count(); ++i) {
            const dbc::TStatement& st = *exec.Statements(i);
            for (std::size_t l = 0; l < st.SQL.size(); ++l)
                text += (l ? "\r\n" : "") + st.SQL[l];
            text += st.Terminator.empty() ? std::string("\r\n") : st.Terminator;
        }
        return text;
    }

    dbc::TDBComparer comparer;
    dbc::TSQLExec exec;

  private:
    dbc::TDBStructure master_, target_;
};

}  // namespace othertests
